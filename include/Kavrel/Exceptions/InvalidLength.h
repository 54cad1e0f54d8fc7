#ifndef KAVREL_EXCEPTIONS_INVALIDLENGTH_H
#define KAVREL_EXCEPTIONS_INVALIDLENGTH_H

#include <Kavrel/Exceptions/BaseException.h>

namespace Kavrel
{
namespace Exceptions
{

/// Thrown when a length disagrees with the data it measures. It carries a copy of the bytes
/// read so far, so that a caller can still see or keep them; readers of
/// enclosing structures prepend their own bytes and throw again.
class KAVREL_API InvalidLength : public BaseException
{
public:
    enum { ERROR_CODE = 39 };
    InvalidLength(unsigned char const* data, unsigned long long length, char const* message,
                  char const* file, int line);
    InvalidLength(unsigned char const* data, unsigned long long length, wchar_t const* message,
                  char const* file, int line);
    InvalidLength(char const* message, char const* file, int line);
    InvalidLength(wchar_t const* message, char const* file, int line);
    /// No message and no bytes, as every exception class can be built.
    InvalidLength(char const* file, int line);
    InvalidLength(InvalidLength const& other);
    InvalidLength& operator=(InvalidLength const& other);
    ~InvalidLength() override;

    int errorCode() const override;

    /// The first copied byte, or null when no bytes were given.
    unsigned char const* readData() const;
    unsigned long long readDataLength() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Exceptions
} // namespace Kavrel

#endif
