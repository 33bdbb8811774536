/*
 * Stores a callable of any matching type in a fixed buffer, or a pointer to it on the heap when it
 * does not fit. The buffer is raw bytes; ops_ points to the table of functions that know the real
 * type, and a null ops_ means empty. Calls, copies, moves and destruction go through that table,
 * so buf_ and ops_ must change together.
 */
#pragma once
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Size = 48>
class InlineFunction;

// A copyable callable like std::function, with room inside for captures of a few handles
// (a Ref is three words), so a callback made every beat or press needs no heap block.
// Larger callables still work; they go to the heap.
template <class R, class... Args, std::size_t Size>
class InlineFunction<R(Args...), Size> {
public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}

    // The constraint keeps this template from taking over copies and moves of InlineFunction
    // itself, and rejects callables that do not match the signature.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        // An empty std::function or a null pointer makes an empty callable, as with std::function.
        if constexpr (std::is_constructible_v<bool, const D&>)
            if (!static_cast<bool>(f)) return;
        // With 8-byte pointers and the default Size, a lambda capturing six pointers (48 bytes) is
        // stored inline; a seventh sends it to the heap.
        if constexpr (fitsInline<D>()) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
            ops_ = &inlineOps<D>;
        } else {
            *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
            ops_ = &heapOps<D>;
        }
    }

    InlineFunction(const InlineFunction& o) {
        if (o.ops_) o.ops_->copy(buf_, o.buf_);
        ops_ = o.ops_;
    }
    InlineFunction(InlineFunction&& o) noexcept {
        if (o.ops_) o.ops_->move(buf_, o.buf_);
        ops_ = o.ops_;
        // The table's move has already destroyed or handed over the source's callable, so the
        // source must become empty or its destructor would release it again.
        o.ops_ = nullptr;
    }
    InlineFunction& operator=(const InlineFunction& o) {
        if (this != &o) {
            // Copies first: if that throws, the old callable is still intact, and the move that
            // follows cannot throw.
            InlineFunction copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    InlineFunction& operator=(InlineFunction&& o) noexcept {
        // Without this test a self-move would destroy the callable before moving from it.
        if (this != &o) {
            reset();
            if (o.ops_) o.ops_->move(buf_, o.buf_);
            ops_ = o.ops_;
            o.ops_ = nullptr;
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction& operator=(F&& f) {
        return *this = InlineFunction(std::forward<F>(f));
    }
    ~InlineFunction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    bool operator==(std::nullptr_t) const noexcept { return ops_ == nullptr; }

    R operator()(Args... args) const {
        if (!ops_) throw std::bad_function_call();
        // The call is const but the stored callable may change its own captures, as a mutable
        // lambda does, hence the const_cast.
        return ops_->call(const_cast<unsigned char*>(buf_), std::forward<Args>(args)...);
    }

private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
        void (*destroy)(void*) noexcept;
    };

    template <class D>
    static constexpr bool fitsInline() {
        // The nothrow move is required because InlineFunction's own move is noexcept; a type that
        // may throw goes to the heap, where moving only passes a pointer.
        return sizeof(D) <= Size && alignof(D) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<D>;
    }

    template <class D>
    static constexpr Ops inlineOps{
        [](void* p, Args&&... a) -> R { return std::invoke(*static_cast<D*>(p), std::forward<Args>(a)...); },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* p) noexcept { static_cast<D*>(p)->~D(); },
    };

    // Here the buffer holds just a D*. Copying clones the object, while moving transfers ownership
    // of the same one.
    template <class D>
    static constexpr Ops heapOps{
        [](void* p, Args&&... a) -> R { return std::invoke(**static_cast<D**>(p), std::forward<Args>(a)...); },
        [](void* to, const void* from) { *static_cast<D**>(to) = new D(**static_cast<D* const*>(from)); },
        [](void* to, void* from) noexcept { *static_cast<D**>(to) = *static_cast<D**>(from); },
        [](void* p) noexcept { delete *static_cast<D**>(p); },
    };

    void reset() noexcept {
        if (ops_) ops_->destroy(buf_);
        ops_ = nullptr;
    }

    alignas(std::max_align_t) unsigned char buf_[Size];
    const Ops* ops_ = nullptr;
};

}  // namespace engine
