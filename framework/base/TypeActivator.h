#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/world/TypeName.h"

// Builds one instance of every registered concrete class deriving from a base. C++ cannot list a
// program's classes, so each class registers itself once, under its name, with the constructor
// arguments it is resolved with.
class TypeActivator {
public:
    template <class Base, class Derived, class... Args>
    static bool Register();

    // One new instance of each class registered for Base with these argument types, built with
    // the same arguments, in registration order.
    template <class Base, class... Args>
    static std::vector<std::unique_ptr<Base>> Resolve(Args... args);

private:
    template <class Base, class... Args>
    struct Entry {
        std::string name;
        std::function<std::unique_ptr<Base>(Args...)> make;
    };
    template <class Base, class... Args>
    static std::vector<Entry<Base, Args...>>& registry() {
        static std::vector<Entry<Base, Args...>> r;
        return r;
    }
};

template <class Base, class Derived, class... Args>
bool TypeActivator::Register() {
    static_assert(std::is_base_of_v<Base, Derived>, "registered class must derive from the base");
    static_assert(!std::is_abstract_v<Derived>, "only concrete classes can be built");
    static_assert(std::is_constructible_v<Derived, Args...>, "class cannot be built from these arguments");
    auto& r = registry<Base, Args...>();
    const std::string& name = engine::typeName<Derived>();
    for (auto& e : r)
        if (e.name == name) {
            engine::Log::warning("TypeActivator: " + name + " is already registered");
            return false;
        }
    r.push_back({name, [](Args... args) -> std::unique_ptr<Base> { return std::make_unique<Derived>(args...); }});
    return true;
}

template <class Base, class... Args>
std::vector<std::unique_ptr<Base>> TypeActivator::Resolve(Args... args) {
    std::vector<std::unique_ptr<Base>> out;
    for (auto& e : registry<Base, Args...>()) {
        try {
            if (auto p = e.make(args...)) out.push_back(std::move(p));
        } catch (const std::exception& ex) {
            engine::Log::error("TypeActivator: building " + e.name + " failed: " + ex.what());
        }
    }
    return out;
}
