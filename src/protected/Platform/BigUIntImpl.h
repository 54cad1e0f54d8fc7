#ifndef KAVREL_PROTECTED_PLATFORM_BIGUINTIMPL_H
#define KAVREL_PROTECTED_PLATFORM_BIGUINTIMPL_H

#include <Kavrel/Platform/BigUInt.h>
#include <Kavrel/Platform/Types.h>

#include <vector>

namespace Kavrel
{
namespace Platform
{

class BigUInt::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    enum
    {
        BINARY = 2,
        HEXADECIMAL = 256 // the largest base whose digits fit in a byte
    };

    /// Throws Exceptions::InvalidValue for a base outside 2 to 256.
    Impl(unsigned long long value, unsigned short base);
    virtual ~Impl();

    /// Adds value * base^position. A position beyond the digits throws
    /// Exceptions::Assertion; so does a carry that would need more than
    /// 65535 digit positions.
    void addInt(unsigned long long value, unsigned long position);

    /// -1, 0 or 1; the bases must be equal.
    int compare(Impl const& other) const;

    UInt16 base_;
    std::vector<UInt8> littleEndian_; // least significant first; zero has none
};

} // namespace Platform
} // namespace Kavrel

#endif
