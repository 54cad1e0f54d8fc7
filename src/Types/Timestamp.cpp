/*
 * Keeps a date and time as eight bytes in their serialized form, which the getters, rawBuffer()
 * and the comparisons all read directly. Values given as numbers or text go through checkFields()
 * first and store() second, so a rejected value is not written. Bytes read from a KLV::Value go
 * straight into the array without those checks. Time below a second is held in steps of 4
 * milliseconds, so that it fits in one byte.
 */
#include <Kavrel/Types/Timestamp.h>

#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Exceptions/Raise.h"

#include <cstring>
#include <cwchar>
#include <cwctype>

namespace Kavrel
{
namespace Types
{

class Timestamp::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Year in bytes 0 and 1, high byte first, then month, day, hour, minute, second and 4 ms
    // steps. For example, 2024-03-05 10:20:30 plus 400 ms is 07 E8 03 05 0A 14 1E 64.
    unsigned char bytes[8];
};

namespace
{

// Must agree with the length of Impl::bytes, the offsets used by store() and the literal 8 in the
// comparison operators.
unsigned int const SIZE = 8;

/// The range checks shared by the constructors and the parser, in the order
/// that decides which message a value with several bad fields reports.
void checkFields(unsigned int month, unsigned int day, unsigned int hour, unsigned int minute,
                 unsigned int second, unsigned int mSec4)
{
    // Only upper bounds are tested, so month 0 and day 0 pass, and so does day 31 in any month.
    // 249 is the last valid step, since 249 * 4 = 996 ms.
    KAVREL_ENFORCE(mSec4 < 250, Exceptions::InvalidValue, "mSec4 < 250",
                   "Invalid Time: Millisecond must be smaller than 250");
    KAVREL_ENFORCE(second < 60, Exceptions::InvalidValue, "second < 60",
                   "Invalid Time: Second must be smaller than 60");
    KAVREL_ENFORCE(minute < 60, Exceptions::InvalidValue, "minute < 60",
                   "Invalid Time: Minute must be smaller than 60");
    KAVREL_ENFORCE(hour < 24, Exceptions::InvalidValue, "hour < 24",
                   "Invalid Time: Hour must be smaller than 24");
    KAVREL_ENFORCE(day < 32, Exceptions::InvalidValue, "day < 32",
                   "Invalid Date: Day must be smaller than 32");
    KAVREL_ENFORCE(month < 13, Exceptions::InvalidValue, "month < 13",
                   "Invalid Date: Month must be smaller than 13");
}

// Does no checking itself: each field but the year is cut to one byte, so callers run
// checkFields() first.
void store(unsigned char* bytes, unsigned int year, unsigned int month, unsigned int day, unsigned int hour,
           unsigned int minute, unsigned int second, unsigned int mSec4)
{
    bytes[0] = (unsigned char)(year >> 8);
    bytes[1] = (unsigned char)year;
    bytes[2] = (unsigned char)month;
    bytes[3] = (unsigned char)day;
    bytes[4] = (unsigned char)hour;
    bytes[5] = (unsigned char)minute;
    bytes[6] = (unsigned char)second;
    bytes[7] = (unsigned char)mSec4;
}

bool isSeparator(wchar_t c)
{
    // wcschr also finds the terminating zero of its search string, so without the first test the
    // end of the text would count as a separator.
    return c != 0 && std::wcschr(L": .,;-/\\|", c) != 0;
}

/// Reads the number at the start of [begin, end) the way an unsigned 16-bit
/// stream extraction does: leading white space, then decimal digits up to
/// the first other character. A field without digits or above 65535 is
/// rejected rather than given a made-up value.
bool readNumber(wchar_t const* begin, wchar_t const* end, unsigned int& number)
{
    while (begin != end && std::iswspace(*begin))
        ++begin;
    if (begin == end || *begin < L'0' || *begin > L'9')
        return false;
    unsigned long value = 0;
    for (; begin != end && *begin >= L'0' && *begin <= L'9'; ++begin)
    {
        value = value * 10 + (unsigned long)(*begin - L'0');
        // Tested after each digit, so value never exceeds 65535 * 10 + 9 and cannot overflow,
        // however many digits follow.
        if (value > 0xFFFF)
            return false;
    }
    number = (unsigned int)value;
    return true;
}

} // namespace

Timestamp::Timestamp(KLV::Value& value) : impl_()
{
    value.readValue(impl_->bytes, SIZE);
}

Timestamp::Timestamp(unsigned short const& year, unsigned char const& month, unsigned char const& day,
                     unsigned char const& hour, unsigned char const& minute, unsigned char const& second,
                     unsigned short const& milliSecond)
{
    // Checked before the division so that the error speaks of the caller's milliseconds rather
    // than of 4 ms steps.
    KAVREL_ENFORCE(milliSecond < 1000, Exceptions::InvalidValue, "milliSecond < 1000",
                   "Invalid Time: Millisecond must be smaller than 1000");
    // The remainder is dropped: 999 becomes 249, which milliSecond() later returns as 996.
    unsigned int const mSec4 = milliSecond / 4u;
    checkFields(month, day, hour, minute, second, mSec4);
    store(impl_->bytes, year, month, day, hour, minute, second, mSec4);
}

// Differs from the constructor above only in the type of the last argument, which decides the
// unit: an unsigned char 100 means 400 ms, while an unsigned short 100 means 100 ms and is stored
// as 25.
Timestamp::Timestamp(unsigned short const& year, unsigned char const& month, unsigned char const& day,
                     unsigned char const& hour, unsigned char const& minute, unsigned char const& second,
                     unsigned char const& mSec4)
{
    checkFields(month, day, hour, minute, second, mSec4);
    store(impl_->bytes, year, month, day, hour, minute, second, mSec4);
}

Timestamp::Timestamp(Timestamp const& other) : SimpleDataType(other), impl_(other.impl_) {}

Timestamp& Timestamp::operator=(Timestamp const& other)
{
    if (this != &other)
        std::memcpy(impl_->bytes, other.impl_->bytes, SIZE);
    return *this;
}

Timestamp::~Timestamp() = default;

void Timestamp::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Timestamp::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned short Timestamp::year() const
{
    // The bytes are promoted to int before the shift, so the high byte is not lost: 07 E8 gives
    // 0x07E8, which is 2024.
    return (unsigned short)(impl_->bytes[0] << 8 | impl_->bytes[1]);
}

unsigned char Timestamp::month() const
{
    return impl_->bytes[2];
}

unsigned char Timestamp::day() const
{
    return impl_->bytes[3];
}

unsigned char Timestamp::hour() const
{
    return impl_->bytes[4];
}

unsigned char Timestamp::minute() const
{
    return impl_->bytes[5];
}

unsigned char Timestamp::second() const
{
    return impl_->bytes[6];
}

unsigned char Timestamp::mSec4() const
{
    return impl_->bytes[7];
}

// The result is a multiple of 4, and at most 996 for fields that passed checkFields().
unsigned short Timestamp::milliSecond() const
{
    return (unsigned short)(4u * impl_->bytes[7]);
}

// Expects seven numbers with one separator between each, in the order year, month, day, hour,
// minute, second, 4 ms steps. "2024-03-05 10:20:30.100" therefore sets 400 ms. Returns false for
// null or malformed text and leaves the old value in place; fields out of range are reported by
// checkFields() instead.
bool Timestamp::setFromString(wchar_t const* text)
{
    if (text == 0)
        return false;
    unsigned int fields[7];
    wchar_t const* rest = text;
    for (int i = 0; i < 6; ++i)
    {
        wchar_t const* separator = rest;
        while (*separator != 0 && !isSeparator(*separator))
            ++separator;
        // The first six fields must each be followed by a separator, so text that ends early is
        // rejected.
        if (*separator == 0)
            return false;
        // Two separators in a row leave an empty range, which readNumber() rejects, so "2024--03"
        // fails.
        if (!readNumber(rest, separator, fields[i]))
            return false;
        rest = separator + 1;
    }
    // The last field runs to the end of the text. Characters after its digits are ignored.
    if (!readNumber(rest, rest + std::wcslen(rest), fields[6]))
        return false;
    checkFields(fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]);
    store(impl_->bytes, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]);
    return true;
}

unsigned char const* Timestamp::rawBuffer() const
{
    return impl_->bytes;
}

unsigned short Timestamp::serializedSize() const
{
    return SIZE;
}

std::unique_ptr<SimpleDataType> Timestamp::clone() const
{
    return std::unique_ptr<SimpleDataType>(new Timestamp(*this));
}

bool operator==(Timestamp const& a, Timestamp const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 8) == 0;
}

bool operator<(Timestamp const& a, Timestamp const& b)
{
    // Byte order equals time order because the fields run from most to least significant and the
    // year is stored high byte first. 2023-12-31 (07 E7 0C 1F) sorts before 2024-01-01 (07 E8 01
    // 01) at the second byte.
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 8) < 0;
}

} // namespace Types
} // namespace Kavrel
