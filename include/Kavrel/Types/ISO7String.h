#ifndef KAVREL_TYPES_ISO7STRING_H
#define KAVREL_TYPES_ISO7STRING_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/StringValue.h>

namespace Kavrel
{
namespace Types
{

/// A string of 7-bit characters, byte values not checked: the wire form is the
/// text and its terminator. size() is the wire bytes less the terminator (0
/// without wire bytes); rawBuffer() is a zero byte when there are none.
class KAVREL_API ISO7String : public StringValue<ISO7String, char>
{
public:
    using StringValue<ISO7String, char>::StringValue;
    ~ISO7String() override;
};

/// The texts up to their first zero are equal.
KAVREL_API bool operator==(ISO7String const& a, ISO7String const& b);
/// The texts up to their first zero, bytes compared as unsigned.
KAVREL_API bool operator<(ISO7String const& a, ISO7String const& b);

} // namespace Types
} // namespace Kavrel

#endif
