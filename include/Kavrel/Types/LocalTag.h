#ifndef KAVREL_TYPES_LOCALTAG_H
#define KAVREL_TYPES_LOCALTAG_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/IdentifierValue.h>
#include <Kavrel/Types/SimpleDataType.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include <string>

namespace Kavrel
{
namespace KLV
{
class Value;
}

namespace Types
{

/// The 2-byte tag of an item of a local set, most significant byte first.
/// Text forms: dotted hexadecimal (0) and plain "0x" hexadecimal (1, 4).
class KAVREL_API LocalTag : public IdentifierValue<LocalTag, SimpleDataType, 2>
{
public:
    using IdentifierValue<LocalTag, SimpleDataType, 2>::IdentifierValue;
    ~LocalTag() override;

    /// True for the tags 0x0100 to 0x7FFF; false for 0x0000 to 0x00FF and for
    /// the dynamic tags 0x8000 to 0xFFFF.
    bool isStaticLocalTag() const;
};

/// Bytewise equality and order, byte 0 first, as unsigned numbers.
KAVREL_API bool operator==(LocalTag const& a, LocalTag const& b);
KAVREL_API bool operator!=(LocalTag const& a, LocalTag const& b);
KAVREL_API bool operator<(LocalTag const& a, LocalTag const& b);

} // namespace Types
} // namespace Kavrel

#endif
