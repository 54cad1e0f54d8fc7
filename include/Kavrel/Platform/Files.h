#ifndef KAVREL_PLATFORM_FILES_H
#define KAVREL_PLATFORM_FILES_H

#include <Kavrel/Export.h>

#include <cstdio>

namespace Kavrel
{
namespace Platform
{

/// Opens a buffered stream; null on failure (errno tells why). A path that
/// does not convert to UTF-8 exactly is refused with Exceptions::IOError
/// rather than opening some other file.
KAVREL_API std::FILE* fopen(wchar_t const* path, wchar_t const* mode);
KAVREL_API bool fileSeek(std::FILE* stream, long long offset);
KAVREL_API long long getFileSize(std::FILE* stream);
KAVREL_API long long getFileSize(int descriptor);
KAVREL_API int open(wchar_t const* path, bool unused, bool readOnly);
KAVREL_API unsigned int read(int descriptor, unsigned char* buffer, unsigned int size);
KAVREL_API bool fileSeek(int descriptor, long long offset);
KAVREL_API int close(int descriptor);
KAVREL_API bool unlink(wchar_t const* path);
KAVREL_API void copyFile(wchar_t const* from, wchar_t const* to);

} // namespace Platform
} // namespace Kavrel

#endif
