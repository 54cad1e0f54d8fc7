#ifndef KAVREL_PLATFORM_FILES_H
#define KAVREL_PLATFORM_FILES_H

#include <Kavrel/Export.h>

#include <cstdio>

namespace Kavrel
{
namespace Platform
{

// Paths and modes are wide text handed to the system as UTF-8. A path with a
// character that is no Unicode scalar value (a surrogate, or above 0x10FFFF)
// names no file exactly: fopen, open and copyFile refuse it with
// Exceptions::IOError, unlink returns false, rather than reach another file.

/// Opens a buffered stream with the system's mode letters ("rb", "wb",
/// "r+b", ...); null on failure (errno tells why).
KAVREL_API std::FILE* fopen(wchar_t const* path, wchar_t const* mode);
/// Moves to an absolute 64-bit offset; true on success.
KAVREL_API bool fileSeek(std::FILE* stream, long long offset);
/// The size of the stream's file (Exceptions::IOError on failure).
KAVREL_API long long getFileSize(std::FILE* stream);
KAVREL_API long long getFileSize(int descriptor);
/// Opens an existing file read-only or read-write; the second argument is
/// not used. Exceptions::IOError on failure.
KAVREL_API int open(wchar_t const* path, bool unused, bool readOnly);
/// Up to size bytes; 0 at the end of the file; Exceptions::IOError on failure.
KAVREL_API unsigned int read(int descriptor, unsigned char* buffer, unsigned int size);
/// True when the system reports a position that is not negative.
KAVREL_API bool fileSeek(int descriptor, long long offset);
KAVREL_API int close(int descriptor);
/// Removes the file; true on success.
KAVREL_API bool unlink(wchar_t const* path);
/// Copies a file, creating or emptying the target; Exceptions::IOError when
/// a file cannot be opened, read or written, or both paths name one file.
KAVREL_API void copyFile(wchar_t const* from, wchar_t const* to);

} // namespace Platform
} // namespace Kavrel

#endif
