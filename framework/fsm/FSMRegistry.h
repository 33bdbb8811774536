#pragma once
#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/world/Component.h"
#include "engine/core/world/Object.h"
#include "engine/core/world/TypeName.h"

// Arguments handed to a state's enter and exit handlers.
using FSMArgs = std::map<std::string, std::any>;

// A state enumeration known by name: its values ascending, each with its name. The machine keys
// its tables by the integer values.
struct FSMStateType {
    using EnterExit = std::function<void(int state, const FSMArgs* args)>;
    std::string fullName;
    std::vector<std::pair<int, std::string>> values;  // ascending by value
    // The typed handler signature of enter and exit, void(E, const FSMArgs*).
    std::type_index enterExitSignature = typeid(void);
    // Wraps a bound typed handler (std::any of std::function<void(E, const FSMArgs*)>).
    std::function<EnterExit(const std::any&)> adapt;

    const std::string* nameOf(int value) const;
    bool contains(int value) const { return nameOf(value) != nullptr; }
};

// C++ has no reflection, so a controller class lists its handler methods here by name, and names
// its base class; a lookup searches from the class up through its bases, and the first class
// that declares the name wins. A name declared twice by one class is ambiguous and found by no
// lookup.
class FSMRegistry {
public:
    struct Method {
        std::type_index signature = typeid(void);
        std::string signatureName;
        // std::function<R(engine::Component*, Args...)>, the target already cast to the class.
        std::any call;
        // A std::any of std::function<R(Args...)> bound to a live target (a dead one is a no-op).
        std::function<std::any(engine::Component*)> bind;
        bool ambiguous = false;
    };
    struct Class {
        std::string fullName;
        std::string shortName;
        std::optional<std::type_index> base;
        // The component as this class, or null.
        std::function<engine::Component*(engine::Component*)> cast;
        std::map<std::string, Method> methods;
    };

    // Declares class C (with base B, or none when B is void) and answers it for method entries.
    template <class C, class B = void>
    static Class& declare();
    // Adds a handler method of C under `name`.
    template <class C, class R, class... Args>
    static void method(const std::string& name, R (C::*fn)(Args...));

    template <class E>
    static const FSMStateType& declareStates(std::vector<std::pair<E, std::string>> values);

    static const Class* findClass(std::type_index type);
    static const Class* findClass(const std::string& fullName);
    static const FSMStateType* findStates(const std::string& fullName);

    // The class of `target` as registered: its dynamic class, else the nearest registered one it
    // converts to.
    static const Class* classOf(const engine::Component* target);

    // The method found by searching from the target's class up; none when no class declares it,
    // or the declaring class declares it twice (logged).
    static const Method* GetMethodRecursive(const engine::Component* target, const std::string& name);

private:
    static std::map<std::type_index, Class>& classes();
    static std::map<std::string, FSMStateType>& states();
};

template <class C, class B>
FSMRegistry::Class& FSMRegistry::declare() {
    Class& c = classes()[std::type_index(typeid(C))];
    c.fullName = engine::typeName<C>();
    c.shortName = engine::shortTypeName(c.fullName);
    if constexpr (!std::is_void_v<B>) {
        static_assert(std::is_base_of_v<B, C>);
        c.base = std::type_index(typeid(B));
    }
    c.cast = [](engine::Component* comp) -> engine::Component* { return dynamic_cast<C*>(comp); };
    return c;
}

template <class C, class R, class... Args>
void FSMRegistry::method(const std::string& name, R (C::*fn)(Args...)) {
    Class& c = classes()[std::type_index(typeid(C))];
    auto [it, added] = c.methods.try_emplace(name);
    Method& m = it->second;
    if (!added) {
        m.ambiguous = true;
        return;
    }
    m.signature = std::type_index(typeid(R(Args...)));
    m.signatureName = engine::typeName<R(Args...)>();
    m.call = std::function<R(engine::Component*, Args...)>([fn](engine::Component* target, Args... args) -> R {
        return (static_cast<C*>(target)->*fn)(std::forward<Args>(args)...);
    });
    m.bind = [fn](engine::Component* target) -> std::any {
        engine::Ref<C> ref(dynamic_cast<C*>(target));
        return std::function<R(Args...)>([ref, fn](Args... args) -> R {
            if (C* c = ref.get()) return (c->*fn)(std::forward<Args>(args)...);
            if constexpr (!std::is_void_v<R>) return R{};
        });
    };
}

template <class E>
const FSMStateType& FSMRegistry::declareStates(std::vector<std::pair<E, std::string>> values) {
    static_assert(std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, int>,
                  "a state enumeration's values are ints");
    FSMStateType& t = states()[engine::typeName<E>()];
    t.fullName = engine::typeName<E>();
    t.values.clear();
    for (auto& [v, n] : values) t.values.emplace_back(static_cast<int>(v), std::move(n));
    std::stable_sort(t.values.begin(), t.values.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    t.enterExitSignature = std::type_index(typeid(void(E, const FSMArgs*)));
    t.adapt = [](const std::any& bound) -> FSMStateType::EnterExit {
        auto typed = std::any_cast<std::function<void(E, const FSMArgs*)>>(bound);
        return [typed](int state, const FSMArgs* args) { typed(static_cast<E>(state), args); };
    };
    return t;
}
