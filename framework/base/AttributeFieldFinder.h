#pragma once
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

// Fields tagged with marker ("attribute") types. C++ has no field reflection, so a class
// registers each tagged field once with its name and member pointer; lookups then answer the
// tagged fields with a way to reach them on an object.
class AttributeFieldFinder {
public:
    enum FieldFlags : unsigned { Default = 0, Public = 1u << 0, NonPublic = 1u << 1 };

    struct FieldInfo {
        std::string name;
        std::type_index owner;
        std::type_index attribute;
        bool isPublic;
        std::function<void*(void*)> address;  // the field's address inside an owner object
        std::type_index fieldType;

        template <class F, class C>
        F* on(C& object) const {
            if (fieldType != std::type_index(typeid(F)) || owner != std::type_index(typeid(C))) return nullptr;
            return static_cast<F*>(address(&object));
        }
    };

    template <class Attr, class C, class F>
    static void Register(F C::*member, std::string name, bool isPublic = true);

    // The fields of C carrying exactly Attr, each once, in registration order. Flags 0 means the
    // public fields.
    template <class Attr, class C>
    static std::vector<FieldInfo> GetFieldsWithAttribute(unsigned flags = Default);

private:
    static std::vector<FieldInfo>& registry() {
        static std::vector<FieldInfo> r;
        return r;
    }
};

template <class Attr, class C, class F>
void AttributeFieldFinder::Register(F C::*member, std::string name, bool isPublic) {
    const std::type_index owner(typeid(C)), attr(typeid(Attr));
    for (auto& f : registry())
        if (f.owner == owner && f.attribute == attr && f.name == name) return;
    registry().push_back(FieldInfo{std::move(name), owner, attr, isPublic,
                                   [member](void* obj) -> void* { return &(static_cast<C*>(obj)->*member); },
                                   std::type_index(typeid(F))});
}

template <class Attr, class C>
std::vector<AttributeFieldFinder::FieldInfo> AttributeFieldFinder::GetFieldsWithAttribute(unsigned flags) {
    if (flags == Default) flags = Public;
    const std::type_index owner(typeid(C)), attr(typeid(Attr));
    std::vector<FieldInfo> out;
    for (auto& f : registry()) {
        if (f.owner != owner || f.attribute != attr) continue;
        if (f.isPublic ? !(flags & Public) : !(flags & NonPublic)) continue;
        out.push_back(f);
    }
    return out;
}
