#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/GameRunner.h"

int main(int argc, char** argv) {
#ifdef M_MMAP_THRESHOLD
    // Decoded pictures (~0.5 MB each) come and go by the hundred while a stage loads; past glibc's
    // self-raising threshold they would stay in the heap as holes after their textures are made.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    return runGame(args, std::cout, std::cerr);
}
