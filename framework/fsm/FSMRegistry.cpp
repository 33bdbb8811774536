/*
 * Keeps two tables, controller classes by type and state enumerations by name, and answers lookups
 * over them. A method lookup first settles which registered class stands for the target, then
 * walks the base links until a class declares the name. Both tables are std::map, so the pointers
 * handed out stay valid while further entries are added.
 */
#include "framework/fsm/FSMRegistry.h"

#include "engine/core/Log.h"

const std::string* FSMStateType::nameOf(int value) const {
    for (const auto& [v, n] : values)
        if (v == value) return &n;
    return nullptr;
}

std::map<std::type_index, FSMRegistry::Class>& FSMRegistry::classes() {
    // Built on the first call, so a declaration made during static initialisation finds the map
    // ready.
    static std::map<std::type_index, Class> c;
    return c;
}

std::map<std::string, FSMStateType>& FSMRegistry::states() {
    static std::map<std::string, FSMStateType> s;
    return s;
}

const FSMRegistry::Class* FSMRegistry::findClass(std::type_index type) {
    auto it = classes().find(type);
    return it == classes().end() ? nullptr : &it->second;
}

const FSMRegistry::Class* FSMRegistry::findClass(const std::string& fullName) {
    for (const auto& [type, c] : classes())
        if (c.fullName == fullName) return &c;
    return nullptr;
}

const FSMStateType* FSMRegistry::findStates(const std::string& fullName) {
    auto it = states().find(fullName);
    return it == states().end() ? nullptr : &it->second;
}

const FSMRegistry::Class* FSMRegistry::classOf(const engine::Component* target) {
    if (!target) return nullptr;
    if (const Class* exact = findClass(std::type_index(typeid(*target)))) return exact;
    // An unregistered subclass searches from the deepest registered class it is: the one that
    // no other matching class derives from.
    const Class* best = nullptr;
    auto* comp = const_cast<engine::Component*>(target);
    for (const auto& [type, c] : classes()) {
        if (!c.cast || !c.cast(comp)) continue;
        bool deeper = !best;
        // Walks the candidate's registered bases looking for the current best. With A and its
        // subclass B both matching, B replaces A because its chain reaches A, while A's chain
        // never reaches B, so map order does not matter.
        for (auto b = c.base; !deeper && b; b = findClass(*b) ? findClass(*b)->base : std::nullopt)
            if (findClass(*b) == best) deeper = true;
        if (deeper) best = &c;
    }
    return best;
}

const FSMRegistry::Method* FSMRegistry::GetMethodRecursive(const engine::Component* target, const std::string& name) {
    for (const Class* c = classOf(target); c; c = c->base ? findClass(*c->base) : nullptr) {
        auto it = c->methods.find(name);
        if (it == c->methods.end()) continue;
        // An ambiguous name ends the search here; a base's method of the same name is not used
        // instead.
        if (it->second.ambiguous) {
            engine::Log::error("CustomFSMManager: " + c->fullName + " declares " + name + " more than once; ignored");
            return nullptr;
        }
        return &it->second;
    }
    return nullptr;
}
