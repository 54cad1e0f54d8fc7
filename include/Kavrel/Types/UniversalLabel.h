#ifndef KAVREL_TYPES_UNIVERSALLABEL_H
#define KAVREL_TYPES_UNIVERSALLABEL_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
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
class KAVREL_API UniversalLabel : public UID
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Copies 16 bytes.
    explicit UniversalLabel(unsigned char const* bytes);
    /// Reads exactly 16 bytes from value; what follows stays unread.
    explicit UniversalLabel(KLV::Value& value);
    /// Parses text in the given form; encoding 0 (dotted hexadecimal) is
    /// understood by every identifier.
    UniversalLabel(wchar_t const* text, StringRepresentationEncodingType encoding);
    /// The key's 16 bytes.
    explicit UniversalLabel(KLV::Key const& key);
    UniversalLabel(UniversalLabel const& other);
    UniversalLabel& operator=(UniversalLabel const& other);
    ~UniversalLabel() override;

    void accept(Visitors::Visitor& visitor) const override;
    void accept(Visitors::NonConstVisitor& visitor) override;
    unsigned char const* rawBuffer() const override;
    unsigned short serializedSize() const override;
    std::unique_ptr<SimpleDataType> clone() const override;
    unsigned char operator[](int position) const override;
    unsigned char& operator[](int position) override;
    unsigned short size() const override;
    std::wstring toString(StringRepresentationEncodingType encoding) const override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// Bytewise equality and order, byte 0 first, as unsigned numbers.
KAVREL_API bool operator==(UniversalLabel const& a, UniversalLabel const& b);
KAVREL_API bool operator!=(UniversalLabel const& a, UniversalLabel const& b);
KAVREL_API bool operator<(UniversalLabel const& a, UniversalLabel const& b);

/// The number of leading bytes the labels share: the position of the first
/// byte that differs, 16 when they are equal.
KAVREL_API unsigned char compare(UniversalLabel const& lhs, UniversalLabel const& rhs);
/// True when the first count bytes are equal (count 0: true); count above
/// lhs.size() throws Exceptions::Assertion "count <= lhs.size ()".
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
