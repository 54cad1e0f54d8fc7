#ifndef KAVREL_TYPES_UNIVERSALLABEL_H
#define KAVREL_TYPES_UNIVERSALLABEL_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/IdentifierValue.h>
#include <Kavrel/Types/UID.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include <string>

namespace Kavrel
{
namespace KLV
{
class Value;
class Key;
}

namespace Types
{

/// A 16-byte SMPTE universal label. Text forms: dotted hexadecimal (0), OID
/// (2, 4), SMPTE URN (5, 6) and SMPTE grouped (7).
class KAVREL_API UniversalLabel : public IdentifierValue<UniversalLabel, UID, 16>
{
public:
    using IdentifierValue<UniversalLabel, UID, 16>::IdentifierValue;
    /// The key's 16 bytes.
    explicit UniversalLabel(KLV::Key const& key);
    ~UniversalLabel() override;
};

/// Bytewise equality and order, byte 0 first, as unsigned numbers.
KAVREL_API bool operator==(UniversalLabel const& a, UniversalLabel const& b);
KAVREL_API bool operator!=(UniversalLabel const& a, UniversalLabel const& b);
KAVREL_API bool operator<(UniversalLabel const& a, UniversalLabel const& b);

/// The number of leading bytes the labels share: the position of the first
/// byte that differs, 16 when they are equal.
KAVREL_API unsigned char compare(UniversalLabel const& lhs, UniversalLabel const& rhs);
/// True when the first count bytes are equal (count 0: true); count above
/// lhs.size() throws Exceptions::Assertion.
KAVREL_API bool compareN(UniversalLabel const& lhs, UniversalLabel const& rhs, unsigned char count);
/// True when a and b differ in no bit that mask has set: a mask byte 0x00
/// ignores that byte, 0xFF compares it whole.
KAVREL_API bool compareMasked(UniversalLabel const& a, UniversalLabel const& b, UniversalLabel const& mask);

/// Any local set: bytes 0-4 are 06 0E 2B 34 02 and byte 5 AND 0x87 is 0x03.
/// Unlike KLV::isMXFDefaultLocalSet, which asks for byte 5 = 0x53, this
/// accepts every tag and length width.
KAVREL_API bool isMXFDefaultLocalSet(UniversalLabel const& label);
KAVREL_API bool isStructuralMetadataSet(UniversalLabel const& label);
KAVREL_API bool isDescriptiveMetadataSet(UniversalLabel const& label);
/// Structural, descriptive, class 13 or class 14.
KAVREL_API bool isMetadataSet(UniversalLabel const& label);
KAVREL_API bool isIndexTableKlvSegment(UniversalLabel const& label);
KAVREL_API bool isFixedPack(UniversalLabel const& label);
KAVREL_API bool isEssence(UniversalLabel const& label);
/// The fill item with any version byte.
KAVREL_API bool isFillItem(UniversalLabel const& label);

} // namespace Types
} // namespace Kavrel

#endif
