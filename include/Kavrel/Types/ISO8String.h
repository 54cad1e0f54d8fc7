#ifndef KAVREL_TYPES_ISO8STRING_H
#define KAVREL_TYPES_ISO8STRING_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/StringValue.h>

namespace Kavrel
{
namespace Types
{

/// A string of 8-bit characters, byte values not checked: the wire form is the
/// text and its terminator. size() is the wire bytes less the terminator (0
/// without wire bytes); rawBuffer() is a zero byte when there are none.
class KAVREL_API ISO8String : public StringValue<ISO8String, char>
{
public:
    using StringValue<ISO8String, char>::StringValue;
    ~ISO8String() override;
};

/// The texts up to their first zero are equal.
KAVREL_API bool operator==(ISO8String const& a, ISO8String const& b);
/// The texts up to their first zero, bytes compared as unsigned.
KAVREL_API bool operator<(ISO8String const& a, ISO8String const& b);

} // namespace Types
} // namespace Kavrel

#endif
