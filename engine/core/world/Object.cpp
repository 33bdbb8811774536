/*
 * Gives each object a unique id, counting up from 1, and the shared token whose release turns its
 * Ref handles null.
 */
#include "engine/core/world/Object.h"

#include <atomic>

#include "engine/core/world/TypeName.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : id_(nextId++), alive_(std::make_shared<int>(0)) {}
Object::~Object() = default;

std::string Object::toString() const { return name_ + " (" + demangle(typeid(*this).name()) + ")"; }

}  // namespace engine
