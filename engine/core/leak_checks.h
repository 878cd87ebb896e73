#pragma once
// BUNSTACK_LEAK_CHECKS is 1 in a build with AddressSanitizer's leak checker (clang's or GCC's
// flag), 0 otherwise, so code that talks to the checker (<sanitizer/lsan_interface.h>) is
// compiled only where it exists. Cost: none; it is a macro.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BUNSTACK_LEAK_CHECKS 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define BUNSTACK_LEAK_CHECKS 1
#endif
#ifndef BUNSTACK_LEAK_CHECKS
#define BUNSTACK_LEAK_CHECKS 0
#endif
