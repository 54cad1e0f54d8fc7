#include <Kavrel/Types/Rational.h>

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Exceptions/Raise.h"
#include "Types/ValueBytes.h"

#include <cstring>
#include <limits>

namespace Kavrel
{
namespace Types
{

class Rational::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    unsigned char bytes[8];
    bool undefined;
};

namespace
{

unsigned int const SIZE = 8;

// The arithmetic is that of 32-bit integers that wrap on overflow. It is done
// on 64-bit intermediates, where no product or quotient of 32-bit operands
// can overflow, and cut back to 32 bits (modulo 2^32) where a 32-bit result
// is stored; a divisor of magnitude 2^31 stays exact this way.
typedef long long Wide;

/// v modulo 2^32 as a signed 32-bit number, kept wide for the next step.
Wide wrap(Wide v)
{
    return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(v)));
}

/// gcd of the magnitudes, gcd(x, 0) = |x|; used only as a divisor, so the
/// 0 of gcd(0, 0), which only wrapped results can produce, becomes 1.
Wide divisor(Wide a, Wide b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    while (b != 0)
    {
        Wide const t = a % b;
        a = b;
        b = t;
    }
    return a == 0 ? 1 : a;
}

int numeratorOf(Rational::Impl const& impl)
{
    return static_cast<int>(ValueBytes::decodeUInt32(impl.bytes));
}

int denominatorOf(Rational::Impl const& impl)
{
    return static_cast<int>(ValueBytes::decodeUInt32(impl.bytes + 4));
}

void store(Rational::Impl& impl, Wide numerator, Wide denominator)
{
    ValueBytes::encodeUInt32(static_cast<unsigned int>(wrap(numerator)), impl.bytes);
    ValueBytes::encodeUInt32(static_cast<unsigned int>(wrap(denominator)), impl.bytes + 4);
}

void normalizeStored(Rational::Impl& impl)
{
    Wide numerator = numeratorOf(impl);
    Wide denominator = denominatorOf(impl);
    if (impl.undefined || numerator == 0)
        return;
    Wide const g = divisor(numerator, denominator);
    numerator /= g;
    denominator /= g;
    if (denominator < 0)
    {
        numerator = -numerator;
        denominator = -denominator;
        // -2^31 has no positive counterpart in 32 bits: the magnitude that
        // would wrap to the opposite sign becomes the largest one instead,
        // the nearest value of the right sign over this denominator (or
        // numerator).
        Wide const highest = std::numeric_limits<int>::max();
        if (numerator > highest || denominator > highest)
        {
            if (numerator > highest)
                numerator = highest;
            if (denominator > highest)
                denominator = highest;
            Wide const h = divisor(numerator, denominator);
            numerator /= h;
            denominator /= h;
        }
    }
    store(impl, numerator, denominator);
}

void checkOperands(Rational const& self, Rational const& r)
{
    KAVREL_ENFORCE(self.isUndefined() == false, Exceptions::InvalidFormat, "this -> isUndefined () == false",
                   "Operation with undefined value.");
    KAVREL_ENFORCE(r.isUndefined() == false, Exceptions::InvalidFormat, "r.isUndefined () == false",
                   "Operation with undefined value.");
}

/// Knuth's reduced sum (or difference) of p/q and r/s.
void addOrSubtract(Rational::Impl& impl, Rational const& other, bool subtract)
{
    Wide const p = numeratorOf(impl);
    Wide const q = denominatorOf(impl);
    Wide const r = other.numerator();
    Wide const s = other.denominator();
    Wide const g = divisor(q, s);
    Wide const a = wrap(q / g);
    Wide const b = wrap(s / g);
    Wide const pb = wrap(p * b);
    Wide const ra = wrap(r * a);
    Wide const t = wrap(subtract ? pb - ra : pb + ra);
    Wide const h = divisor(t, g);
    store(impl, t / h, wrap(s / h) * a);
    normalizeStored(impl);
}

} // namespace

Rational::Rational(KLV::Value& value) : impl_()
{
    value.readValue(impl_->bytes, SIZE);
    impl_->undefined = denominatorOf(*impl_) == 0;
}

Rational::Rational(int numerator, int denominator) : impl_()
{
    store(*impl_, numerator, denominator);
    impl_->undefined = denominator == 0;
}

Rational::Rational(Templates::Rational<int> const& r) : impl_()
{
    store(*impl_, r.num, r.den);
    impl_->undefined = r.den == 0;
}

Rational::Rational(Rational const& other) : SimpleDataType(other), impl_(other.impl_) {}

Rational& Rational::operator=(Rational const& other)
{
    if (this != &other)
        *impl_ = *other.impl_;
    return *this;
}

Rational::~Rational() = default;

void Rational::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Rational::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

int Rational::numerator() const
{
    return numeratorOf(*impl_);
}

int Rational::denominator() const
{
    return denominatorOf(*impl_);
}

bool Rational::isUndefined() const
{
    return impl_->undefined;
}

double Rational::toDouble() const
{
    // A denominator that wrapped to 0 in arithmetic is treated like an
    // undefined value rather than divided by.
    if (impl_->undefined || denominator() == 0)
        return numerator();
    return static_cast<double>(numerator()) / denominator();
}

Templates::Rational<int> Rational::value() const
{
    int const den = denominator();
    return Templates::Rational<int>(numerator(), den == 0 ? 1 : den);
}

void Rational::normalize()
{
    normalizeStored(*impl_);
}

Rational& Rational::operator+=(Rational const& r)
{
    checkOperands(*this, r);
    addOrSubtract(*impl_, r, false);
    return *this;
}

Rational& Rational::operator-=(Rational const& r)
{
    checkOperands(*this, r);
    addOrSubtract(*impl_, r, true);
    return *this;
}

Rational& Rational::operator*=(Rational const& other)
{
    checkOperands(*this, other);
    Wide const p = numerator();
    Wide const q = denominator();
    Wide const r = other.numerator();
    Wide const s = other.denominator();
    Wide const g = divisor(p, s);
    Wide const h = divisor(r, q);
    store(*impl_, wrap(r / h) * wrap(p / g), wrap(q / h) * wrap(s / g));
    normalizeStored(*impl_);
    return *this;
}

Rational& Rational::operator/=(Rational const& other)
{
    checkOperands(*this, other);
    Wide const r = other.numerator();
    KAVREL_ENFORCE(r != 0, Exceptions::InvalidFormat, "r_num != 0", "Division by 0.");
    Wide const p = numerator();
    if (p == 0)
        return *this;
    Wide const q = denominator();
    Wide const s = other.denominator();
    Wide const g = divisor(p, r);
    Wide const h = divisor(s, q);
    // A negative denominator is turned round by the normalization, which
    // keeps the sign where the negation does not fit.
    store(*impl_, wrap(p / g) * wrap(s / h), wrap(q / h) * wrap(r / g));
    normalizeStored(*impl_);
    return *this;
}

unsigned char const* Rational::rawBuffer() const
{
    return impl_->bytes;
}

unsigned short Rational::serializedSize() const
{
    return SIZE;
}

std::unique_ptr<SimpleDataType> Rational::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Rational(*this));
}

Rational operator+(Rational a, Rational const& b)
{
    a += b;
    return a;
}

Rational operator-(Rational a, Rational const& b)
{
    a -= b;
    return a;
}

Rational operator*(Rational a, Rational const& b)
{
    a *= b;
    return a;
}

Rational operator/(Rational a, Rational const& b)
{
    a /= b;
    return a;
}

bool operator==(Rational const& a, Rational const& b)
{
    Templates::Rational<int> const x = a.value();
    Templates::Rational<int> const y = b.value();
    return x.num == y.num && x.den == y.den;
}

bool operator<(Rational const& a, Rational const& b)
{
    return a.value() < b.value();
}

} // namespace Types
} // namespace Kavrel
