#ifndef KAVREL_PLATFORM_BIGUINT_H
#define KAVREL_PLATFORM_BIGUINT_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Platform
{

/// Unsigned integer of any length, held as digits in a base from 2 to 256.
/// It exists to compare products that do not fit in 64 bits exactly; two
/// numbers take part in one operation only when their bases are equal.
class KAVREL_API BigUInt
{
    KAVREL_ALLOCATION_OPERATORS
public:
    class Impl;

    /// value in digits of the given base. A base outside 2 to 256 throws
    /// Exceptions::InvalidValue.
    BigUInt(unsigned long long value, unsigned short base);
    BigUInt(BigUInt const& other);
    BigUInt& operator=(BigUInt const& other);
    ~BigUInt();

    /// Multiplies by multiplier, which must have the same base
    /// (Exceptions::InvalidValue otherwise; this number is then unchanged).
    BigUInt& operator*=(BigUInt const& multiplier);

    // Comparisons of two numbers of the same base (Exceptions::InvalidValue
    // otherwise).
    bool operator<(BigUInt const& other) const;
    bool operator<=(BigUInt const& other) const;
    bool operator>(BigUInt const& other) const;
    bool operator>=(BigUInt const& other) const;
    bool operator==(BigUInt const& other) const;
    bool operator!=(BigUInt const& other) const;

    /// True and the number in out when it fits in 64 bits, else false.
    bool value(unsigned long long& out) const;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Platform
} // namespace Kavrel

#endif
