#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace Engine
{
template <class Signature, std::size_t Capacity = 48> class SmallFunction;

// A move-only callable that keeps callables of up to Capacity bytes (captures included) inside
// itself, so storing one allocates nothing. A larger callable still works but is put on the heap.
// Moving or destroying it while it is being called is not allowed: move it out first, then call.
template <class R, class... Args, std::size_t Capacity> class SmallFunction<R(Args...), Capacity>
{
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}

    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, Args...>>>
    SmallFunction(F&& f)
    {
        // An empty function pointer or std::function makes an empty SmallFunction, never one that throws.
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value)
        {
            if (!f) return;
        }
        if constexpr (Fits<D>())
        {
            ::new (static_cast<void*>(_storage)) D(std::forward<F>(f));
            _invoke = [](void* s, Args&&... args) -> R
            { return (*static_cast<D*>(s))(std::forward<Args>(args)...); };
            _manage = [](void* self, void* other)
            {
                D* mine = static_cast<D*>(self);
                if (other) ::new (other) D(std::move(*mine));
                mine->~D();
            };
        }
        else
        {
            D* heap = new D(std::forward<F>(f));
            ::new (static_cast<void*>(_storage)) D*(heap);
            _invoke = [](void* s, Args&&... args) -> R
            { return (**static_cast<D**>(s))(std::forward<Args>(args)...); };
            _manage = [](void* self, void* other)
            {
                D** mine = static_cast<D**>(self);
                if (other)
                    ::new (other) D*(*mine);
                else
                    delete *mine;
            };
        }
    }

    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return _invoke != nullptr; }
    // Calling an empty one returns R() and does nothing else.
    R operator()(Args... args)
    {
        if (!_invoke)
        {
            if constexpr (!std::is_void_v<R>)
                return R();
            else
                return;
        }
        return _invoke(_storage, std::forward<Args>(args)...);
    }
    // Drops the callable; its captures are destroyed now.
    void Reset()
    {
        if (_manage) _manage(_storage, nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }

    // Whether a callable of type F is kept inside (no allocation).
    template <class F> static constexpr bool Fits()
    {
        return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

private:
    template <class T> struct IsStdFunction : std::false_type
    {
    };
    template <class S> struct IsStdFunction<std::function<S>> : std::true_type
    {
    };

    void MoveFrom(SmallFunction& o)
    {
        if (!o._manage) return;
        o._manage(o._storage, _storage);
        _invoke = o._invoke;
        _manage = o._manage;
        o._invoke = nullptr;
        o._manage = nullptr;
    }

    alignas(std::max_align_t) unsigned char _storage[Capacity];
    R (*_invoke)(void*, Args&&...) = nullptr;
    // Moves the callable into `other` (when not null), then destroys it in `self`.
    void (*_manage)(void* self, void* other) = nullptr;
};
} // namespace Engine
