#ifndef KAVREL_TYPES_TIMESTAMP_H
#define KAVREL_TYPES_TIMESTAMP_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/InlinePimpl.h>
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

/// The MXF date and time: year (16-bit big-endian), month, day, hour, minute,
/// second and milliseconds divided by 4, eight wire bytes in all. Values read
/// from a file keep whatever bytes they had; the checking constructors and
/// setFromString enforce upper bounds only (month 0 and day 0 are valid).
class KAVREL_API Timestamp : public SimpleDataType
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The next 8 bytes of value, unchecked.
    explicit Timestamp(KLV::Value& value);
    /// milliSecond below 1000, stored as milliSecond / 4. A field above its
    /// range (month 12, day 31, hour 23, minute and second 59) throws
    /// Exceptions::InvalidValue.
    Timestamp(unsigned short const& year, unsigned char const& month, unsigned char const& day,
              unsigned char const& hour, unsigned char const& minute, unsigned char const& second,
              unsigned short const& milliSecond);
    /// mSec4 (quarter milliseconds) below 250, stored as given; the fields
    /// are refused as by the other constructor.
    Timestamp(unsigned short const& year, unsigned char const& month, unsigned char const& day,
              unsigned char const& hour, unsigned char const& minute, unsigned char const& second,
              unsigned char const& mSec4);
    Timestamp(Timestamp const& other);
    Timestamp& operator=(Timestamp const& other);
    ~Timestamp() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;

    unsigned short year() const;
    unsigned char month() const;
    unsigned char day() const;
    unsigned char hour() const;
    unsigned char minute() const;
    unsigned char second() const;
    unsigned char mSec4() const;
    /// 4 x mSec4.
    unsigned short milliSecond() const;

    /// Parses "year month day hour minute second mSec4", the fields separated
    /// by any of ": .,;-/\|". False, and the value unchanged, when the text
    /// has fewer than six separators or a field that is not a number of at
    /// most 16 bits; a field out of range throws Exceptions::InvalidValue,
    /// also leaving the value unchanged.
    bool setFromString(wchar_t const* text);

    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;

    class Impl;

private:
    Templates::InlinePimpl<Impl, 8, 1> impl_;
};

/// All eight bytes equal.
KAVREL_API bool operator==(Timestamp const& a, Timestamp const& b);
/// Bytewise order of the eight bytes, which is time order.
KAVREL_API bool operator<(Timestamp const& a, Timestamp const& b);

} // namespace Types
} // namespace Kavrel

#endif
