#ifndef KAVREL_TYPES_RATIONAL_H
#define KAVREL_TYPES_RATIONAL_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/InlinePimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Types/SimpleDataType.h>

#include <memory>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

/// The MXF rational: a signed 32-bit numerator and denominator, big-endian,
/// eight wire bytes kept as read or given. A denominator of 0 at
/// construction makes the value undefined. Values are reduced only by
/// normalize() and after arithmetic; comparisons are exact, as fractions.
class KAVREL_API Rational : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The next 8 bytes of value, not reduced.
    explicit Rational(KLV::Value& value);
    Rational(int numerator, int denominator);
    Rational(Templates::Rational<int> const& r);
    Rational(Rational const& other);
    Rational& operator=(Rational const& other);
    ~Rational() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    int numerator() const;
    int denominator() const;
    /// True when the denominator given or read at construction was 0.
    bool isUndefined() const;
    /// numerator / denominator; the numerator alone for an undefined value.
    double toDouble() const;
    /// The fraction in lowest terms; numerator / 1 for an undefined value.
    Templates::Rational<int> value() const;

    /// Reduces the stored value in place; an undefined value or a zero
    /// numerator stays as it is.
    void normalize();

    /// Exact 32-bit arithmetic (results that do not fit wrap), normalized
    /// afterwards. An undefined operand, or division by a zero numerator,
    /// throws Exceptions::InvalidFormat and changes nothing.
    Rational& operator+=(Rational const& r);
    Rational& operator-=(Rational const& r);
    Rational& operator*=(Rational const& r);
    Rational& operator/=(Rational const& r);

    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    Templates::InlinePimpl<Impl, 9, 1> impl_;
};

KAVREL_API Rational operator+(Rational a, Rational const& b);
KAVREL_API Rational operator-(Rational a, Rational const& b);
KAVREL_API Rational operator*(Rational a, Rational const& b);
KAVREL_API Rational operator/(Rational a, Rational const& b);

/// Equal as fractions: 1/2 equals 2/4, and x/0 equals x/1.
KAVREL_API bool operator==(Rational const& a, Rational const& b);
/// Exact order of value().
KAVREL_API bool operator<(Rational const& a, Rational const& b);

} // namespace Types
} // namespace Kavrel

#endif
