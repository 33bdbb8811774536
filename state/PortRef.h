#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/world/Object.h"

// A weak handle to a partner seen only through an interface P. Scene references outlive their
// scenes here, so the handle reads as null once the partner is gone instead of dangling.
template <class P>
class PortRef {
public:
    PortRef() = default;
    PortRef(std::nullptr_t) {}
    // An engine object (component) that implements P.
    template <class T, class = std::enable_if_t<std::is_base_of_v<engine::Object, T> && std::is_convertible_v<T*, P*>>>
    PortRef(T* object) : port_(object) {
        if (object) life_ = object->lifetime();
    }
    // A partner owned elsewhere by a shared pointer (stand-ins).
    PortRef(const std::shared_ptr<P>& partner) : port_(partner.get()), life_(partner) {}

    P* get() const { return (port_ && !life_.expired()) ? port_ : nullptr; }
    P* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        port_ = nullptr;
        life_.reset();
    }

private:
    P* port_ = nullptr;
    std::weak_ptr<void> life_;
};
