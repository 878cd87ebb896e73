#pragma once
// The coroutine library types under one name. Standard libraries that predate <coroutine>
// (libc++ 13, which the browser build's toolchain ships) have the same types in
// <experimental/coroutine>; the compiler's coroutine support is the same either way.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif
