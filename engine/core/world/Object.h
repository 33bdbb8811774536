#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Base of everything that lives in the world. Destruction is deferred to the end of the frame;
// handles (Ref) read as null from the moment it takes effect.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    virtual void setName(std::string name) { name_ = std::move(name); }
    // The name `first` + `second`, written in place: a name that fits the old one's buffer costs
    // no allocation (rows renamed as they scroll).
    void assignName(std::string_view first, std::string_view second = {}) {
        name_.assign(first);
        name_.append(second);
    }
    uint64_t instanceId() const { return id_; }

    // True once destroy() was asked for; the object still exists until the frame ends.
    bool isDestroyRequested() const { return destroyRequested_; }

    std::weak_ptr<void> lifetime() const { return alive_; }
    // "name (Type)", as the engine prints an object.
    virtual std::string toString() const;

protected:
    std::string name_;
    bool destroyRequested_ = false;
    friend class World;
    friend class GameObject;

private:
    uint64_t id_;
    std::shared_ptr<int> alive_;
};

// Non-owning handle that reads as null once its object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (p) life_ = p->lifetime();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool alive() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> life_;
};

}  // namespace engine
