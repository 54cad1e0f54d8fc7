#ifndef KAVREL_KLV_KEY_H
#define KAVREL_KLV_KEY_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include <string>

namespace Kavrel
{
namespace KLV
{

class Value;

/// Prefix of every group (set or pack) key: 06 0E 2B 34 02.
extern KAVREL_API unsigned char const groupKeyPattern[5];
/// Bytes 6-12 of the structural metadata sets: 01 01 0D 01 01 01 01.
extern KAVREL_API unsigned char const mxfStructuralKeyPattern[7];
/// Bytes 6-11 of the descriptive metadata sets: 01 01 0D 01 04 01.
extern KAVREL_API unsigned char const mxfDescriptiveKeyPattern[6];
/// Bytes 0-6 of class-13 and class-14 (private) keys: 06 0E 2B 34 01 01 01.
extern KAVREL_API unsigned char const mxfClass1314KeyPattern[7];
/// The index table segment key.
extern KAVREL_API unsigned char const INDEXTABLE_SEGMENT_KEY[16];
/// The fill item key; byte 7 (the registry version) is 01 at start-up and
/// set by fillItemKey(unsigned char).
extern KAVREL_API unsigned char FILL_ITEM_PACK_KEY[16];
/// Bytes 6-11 of generic-container sets and packs: 01 01 0D 01 03 01.
extern KAVREL_API unsigned char const mxfGroupsDictionaryGCApplicationsV1_byte6[6];
/// Bytes 0-11 of generic-container essence elements.
extern KAVREL_API unsigned char const mxfEssenceDictionaryGenericContainerV1Keys[12];
/// Bytes 0-10 of essence-container labels.
extern KAVREL_API unsigned char const mxfEssenceContainerLabels[11];

/// The 16-byte key of a KLV packet. Keys compare and order bytewise. The
/// bytes live in the object itself: a reader copies the key of every packet
/// and a set keeps its own, so a copy is 16 bytes moved and no allocation.
class KAVREL_API Key
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Copies 16 bytes.
    explicit Key(unsigned char const* bytes);
    /// Parses a text form: dotted hexadecimal (0), OID (2 and 4), SMPTE URN
    /// (6) or SMPTE grouped (7). Other forms throw Exceptions::InvalidFormat.
    Key(wchar_t const* text, Types::StringRepresentationEncodingType encoding);
    /// Reads exactly 16 bytes of the value; a shorter value throws
    /// Exceptions::InvalidLength.
    explicit Key(Value& value);
    Key(Key const& other) = default;
    Key& operator=(Key const& other) = default;
    ~Key() = default;

    unsigned char const* rawBuffer() const { return bytes_; }
    unsigned short size() const;
    unsigned short serializedSize() const;

    /// Positions 0 to 15; others throw Exceptions::Assertion.
    unsigned char operator[](int position) const;
    unsigned char& operator[](int position);

    std::wstring toString(Types::StringRepresentationEncodingType encoding) const;

    /// Width of the tag field of a local set's items (1, 2 or 4), from byte 5;
    /// 0 for a key that is not a local set.
    unsigned char localTagFieldLength() const;
    /// Width of the length field of a local set's items from byte 5 (0 means
    /// a BER length); 0 for a key that is not a local set.
    unsigned char lengthFieldLength() const;

    /// The text forms' parser and printer.
    class Impl;

private:
    unsigned char bytes_[16];
};

KAVREL_API bool operator==(Key const& a, Key const& b);
KAVREL_API bool operator!=(Key const& a, Key const& b);
/// Lexicographic order of the 16 bytes as unsigned numbers.
KAVREL_API bool operator<(Key const& a, Key const& b);

/// The process-wide fill-item key.
KAVREL_API Key const& fillItemKey();
/// Sets the registry version (byte 7) of FILL_ITEM_PACK_KEY and of the
/// process-wide fill-item key. Not locked: set it before writing starts.
KAVREL_API void fillItemKey(unsigned char version);

KAVREL_API bool isLocalSet(Key const& key);
/// A local set with 2-byte tags and 2-byte lengths (byte 5 is 0x53).
KAVREL_API bool isMXFDefaultLocalSet(Key const& key);
KAVREL_API bool isFixedPack(Key const& key);
KAVREL_API bool isStructuralMetadataSet(Key const& key);
KAVREL_API bool isDescriptiveMetadataSet(Key const& key);
KAVREL_API bool isClass13(Key const& key);
KAVREL_API bool isClass14(Key const& key);
KAVREL_API bool isMetadataSet(Key const& key);
KAVREL_API bool isIndexTableKlvSegment(Key const& key);
/// The fill key whatever its version byte.
KAVREL_API bool isFillItem(Key const& key);
KAVREL_API bool isEssence(Key const& key);

} // namespace KLV
} // namespace Kavrel

#endif
