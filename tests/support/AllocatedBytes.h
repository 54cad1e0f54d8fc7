#ifndef KAVREL_TESTS_SUPPORT_ALLOCATEDBYTES_H
#define KAVREL_TESTS_SUPPORT_ALLOCATEDBYTES_H

// The bytes the C library has handed out and not taken back, for tests that
// show a call allocates nothing: the sanitizer runtime's count under the
// address sanitizer (which replaces malloc), mallinfo2 otherwise.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KAVREL_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVREL_TEST_ASAN 1
#endif
#endif

#if defined(KAVREL_TEST_ASAN)
// The sanitizer runtime's count; its header is not installed everywhere.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace TestSupport
{

inline std::size_t allocatedBytes()
{
#if defined(KAVREL_TEST_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 const info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace TestSupport

#endif
