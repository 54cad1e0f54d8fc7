#include <Kavrel/Platform/BigUInt.h>

#include "Exceptions/Raise.h"
#include "Platform/BigUIntImpl.h"

#include <limits>

namespace Kavrel
{
namespace Platform
{

BigUInt::Impl::Impl(unsigned long long value, unsigned short base) : base_(base)
{
    KAVREL_ENFORCE(base >= BINARY && base <= HEXADECIMAL, Exceptions::InvalidValue,
                   "IS_INSIDE(Kavrel::Platform::Int16 (BINARY), base, Kavrel::Platform::Int16 (HEXADECIMAL))",
                   "Invalid base.");
    while (value > 0)
    {
        littleEndian_.push_back(static_cast<UInt8>(value % base));
        value /= base;
    }
}

BigUInt::Impl::~Impl() = default;

void BigUInt::Impl::addInt(unsigned long long value, unsigned long position)
{
    // A loop over the carries rather than recursion: the digit count is only
    // bounded by 65535.
    for (;;)
    {
        KAVREL_ASSERT(littleEndian_.size() >= position, "littleEndian_.size () >= iPos");
        if (position == littleEndian_.size())
            littleEndian_.push_back(0);
        else
            value += littleEndian_[position];
        KAVREL_ASSERT(littleEndian_.size() > position, "littleEndian_.size () > iPos");
        littleEndian_[position] = static_cast<UInt8>(value % base_);
        KAVREL_ASSERT((value % base_) == littleEndian_[position], "(value % base_) == littleEndian_ [iPos]");
        KAVREL_ASSERT(position < std::numeric_limits<UInt16>::max(),
                      "iPos < std::numeric_limits <Kavrel::Platform::UInt16> ::max ()");
        value /= base_;
        if (value == 0)
            return;
        ++position;
    }
}

int BigUInt::Impl::compare(Impl const& other) const
{
    std::size_t position = littleEndian_.size() > other.littleEndian_.size() ? littleEndian_.size()
                                                                               : other.littleEndian_.size();
    while (position > 0)
    {
        --position;
        unsigned mine = position < littleEndian_.size() ? littleEndian_[position] : 0;
        unsigned theirs = position < other.littleEndian_.size() ? other.littleEndian_[position] : 0;
        if (mine != theirs)
            return mine < theirs ? -1 : 1;
    }
    return 0;
}

namespace
{

void requireSameBase(BigUInt::Impl const& self, BigUInt::Impl const& compar)
{
    KAVREL_ENFORCE(self.base_ == compar.base_, Exceptions::InvalidValue, "base_ == compar.base_",
                   "The two objects, must have the same base.");
}

} // namespace

BigUInt::BigUInt(unsigned long long value, unsigned short base) : impl_(new Impl(value, base)) {}

BigUInt::BigUInt(BigUInt const& other) = default;

BigUInt& BigUInt::operator=(BigUInt const& other) = default;

BigUInt::~BigUInt() = default;

BigUInt& BigUInt::operator*=(BigUInt const& multiplier)
{
    KAVREL_ENFORCE(impl_->base_ == multiplier.impl_->base_, Exceptions::InvalidValue,
                   "base_ == multiplier.base_", "The two objects, must have the same base.");
    std::vector<UInt8> const& a = impl_->littleEndian_;
    std::vector<UInt8> const& b = multiplier.impl_->littleEndian_;
    Impl result(0, impl_->base_);
    if (!a.empty() && !b.empty())
    {
        result.littleEndian_.reserve(a.size() + b.size());
        for (std::size_t i = 0; i < b.size(); ++i)
            for (std::size_t j = 0; j < a.size(); ++j)
                result.addInt(static_cast<unsigned long long>(b[i]) * a[j], static_cast<unsigned long>(i + j));
    }
    // Swap only once the product is complete, so a failure leaves this unchanged.
    impl_->littleEndian_.swap(result.littleEndian_);
    return *this;
}

bool BigUInt::operator<(BigUInt const& other) const
{
    requireSameBase(*impl_, *other.impl_);
    return impl_->compare(*other.impl_) < 0;
}

bool BigUInt::operator<=(BigUInt const& other) const
{
    requireSameBase(*impl_, *other.impl_);
    return impl_->compare(*other.impl_) <= 0;
}

bool BigUInt::operator>(BigUInt const& other) const
{
    requireSameBase(*impl_, *other.impl_);
    return impl_->compare(*other.impl_) > 0;
}

bool BigUInt::operator>=(BigUInt const& other) const
{
    requireSameBase(*impl_, *other.impl_);
    return impl_->compare(*other.impl_) >= 0;
}

bool BigUInt::operator==(BigUInt const& other) const
{
    requireSameBase(*impl_, *other.impl_);
    return impl_->compare(*other.impl_) == 0;
}

bool BigUInt::operator!=(BigUInt const& other) const
{
    requireSameBase(*impl_, *other.impl_);
    return impl_->compare(*other.impl_) != 0;
}

bool BigUInt::value(unsigned long long& out) const
{
    unsigned long long const max = std::numeric_limits<unsigned long long>::max();
    out = 0;
    unsigned long long power = 1;
    std::vector<UInt8> const& digits = impl_->littleEndian_;
    for (std::size_t position = 0; position < digits.size(); ++position)
    {
        if (position > 0)
        {
            if (power > max / impl_->base_)
                return false;
            power *= impl_->base_;
        }
        unsigned long long digit = digits[position];
        if (digit != 0 && power > max / digit)
            return false;
        unsigned long long term = digit * power;
        if (out > max - term)
            return false;
        out += term;
    }
    return true;
}

} // namespace Platform
} // namespace Kavrel
