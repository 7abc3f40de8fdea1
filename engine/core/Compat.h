#pragma once

// The C++20 library parts the engine uses that an older standard library lacks (the web build's
// libc++ 13 has coroutines only as <experimental/coroutine> and no std::bit_cast). With a complete
// library (the desktop's) this header is only the two standard includes.

#include <bit>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std
{
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif

#if !defined(__cpp_lib_bit_cast)
namespace std
{
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
