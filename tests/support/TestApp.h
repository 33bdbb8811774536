#pragma once
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"

namespace testing_support {

// A temporary folder removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The whole file ("" when it cannot be read), and how often `what` occurs in `text`.
std::string readFile(const std::string& path);
int countOf(const std::string& text, const std::string& what);

}  // namespace testing_support
