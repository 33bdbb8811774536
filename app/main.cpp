#include "engine/core/Engine.h"
int main() { engine::App app; app.runFor(0.1); return 0; }
