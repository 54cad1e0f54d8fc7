#ifndef KAVREL_TYPES_UTF16STRING_H
#define KAVREL_TYPES_UTF16STRING_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/StringValue.h>

namespace Kavrel
{
namespace Types
{

/// Text as 16-bit big-endian units, stored as the low 16 bits of each
/// character and a zero unit. An odd count of bytes to read throws
/// Exceptions::InvalidLength before anything is read. No byte-order mark is
/// interpreted and no surrogate pair combined, but stringLength() counts a
/// high surrogate and the unit after it as one character. size() counts wire
/// bytes; rawBuffer() is null when there are none. The text is decoded on the
/// first value(), which is not safe to race with another first call.
class KAVREL_API UTF16String : public StringValue<UTF16String, wchar_t>
{
public:
    using StringValue<UTF16String, wchar_t>::StringValue;
    ~UTF16String() override;
};

/// Same wire bytes.
KAVREL_API bool operator==(UTF16String const& a, UTF16String const& b);
/// Wire bytes compared unsigned over the shorter length; then the shorter first.
KAVREL_API bool operator<(UTF16String const& a, UTF16String const& b);

} // namespace Types
} // namespace Kavrel

#endif
