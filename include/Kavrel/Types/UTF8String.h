#ifndef KAVREL_TYPES_UTF8STRING_H
#define KAVREL_TYPES_UTF8STRING_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/StringValue.h>

namespace Kavrel
{
namespace Types
{

/// The UTF-8 character string type of MXF metadata. Its bytes are coded and
/// decoded as 16-bit big-endian units, as files written with it have them
/// (no UTF-8 coding takes place); a text is stored as the low 16 bits of each
/// character and a zero unit. Any count of bytes is read, also an odd one,
/// whose last byte is the high byte of a last unit whose low byte is 0.
/// stringLength() counts units; size() counts wire bytes; rawBuffer() is null
/// when there are none. The text is decoded on the first value(), which is
/// not safe to race with another first call.
class KAVREL_API UTF8String : public StringValue<UTF8String, wchar_t>
{
public:
    using StringValue<UTF8String, wchar_t>::StringValue;
    ~UTF8String() override;
};

/// Same wire bytes.
KAVREL_API bool operator==(UTF8String const& a, UTF8String const& b);
/// Wire bytes compared unsigned over the shorter length; then the shorter first.
KAVREL_API bool operator<(UTF8String const& a, UTF8String const& b);

} // namespace Types
} // namespace Kavrel

#endif
