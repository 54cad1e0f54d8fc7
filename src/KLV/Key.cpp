/*
 * Holds a 16-byte key by value and gives it text conversion, checked byte access, ordering and
 * classification. For most text forms a temporary Impl does the work with the shared label
 * converters, and the bytes are copied between it and the key; dotted hexadecimal bypasses the
 * Impl's own conversion methods. The field length methods decode byte 5 of local set keys. The
 * fill item key is state shared by the whole program, and its version byte can be changed at run
 * time.
 */
#include <Kavrel/KLV/Key.h>

#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/KLV/FixedLengthIdentificationType.h>
#include <Kavrel/KLV/KeyPredicates.h>
#include <Kavrel/KLV/Value.h>

#include "Exceptions/Raise.h"

#include <cstring>
#include <cwchar>

namespace Kavrel
{
namespace KLV
{

unsigned char const groupKeyPattern[5] = {0x06, 0x0E, 0x2B, 0x34, 0x02};
unsigned char const mxfStructuralKeyPattern[7] = {0x01, 0x01, 0x0D, 0x01, 0x01, 0x01, 0x01};
unsigned char const mxfDescriptiveKeyPattern[6] = {0x01, 0x01, 0x0D, 0x01, 0x04, 0x01};
unsigned char const mxfClass1314KeyPattern[7] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01};
unsigned char const INDEXTABLE_SEGMENT_KEY[16] = {0x06, 0x0E, 0x2B, 0x34, 0x02, 0x53, 0x01, 0x01,
                                                  0x0D, 0x01, 0x02, 0x01, 0x01, 0x10, 0x01, 0x00};
// Not const, unlike the tables around it, because fillItemKey(version) overwrites byte 7.
unsigned char FILL_ITEM_PACK_KEY[16] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x01,
                                        0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00};
unsigned char const mxfGroupsDictionaryGCApplicationsV1_byte6[6] = {0x01, 0x01, 0x0D, 0x01, 0x03, 0x01};
unsigned char const mxfEssenceDictionaryGenericContainerV1Keys[12] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02,
                                                                      0x01, 0x01, 0x0D, 0x01, 0x03, 0x01};
unsigned char const mxfEssenceContainerLabels[11] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01,
                                                     0x01, 0x01, 0x0D, 0x01, 0x03};

namespace
{

// The OID of a key starts with the arcs 1.3.53.2 (53, not the 0x34 = 52 of
// the key's fourth byte); a parsed key gets the five group bytes in front.
unsigned char keyOIDInitialValues[4] = {1, 3, 53, 2};
unsigned char keyTypeInitialValues[5] = {0x06, 0x0E, 0x2B, 0x34, 0x02};
// Printing leaves out the first five bytes, the same five that keyTypeInitialValues puts back on
// parsing. The two must change together.
unsigned short const KEY_OID_FIRST_POSITION = 5;

// Separators follow bytes 3, 7 and 11, which gives four groups of four bytes.
unsigned char groupedSeparatorPositions[3] = {3, 7, 11};
wchar_t const* const SMPTE_URN_PREFIX = L"urn:smpte:ul:";
// Must stay equal to the length of SMPTE_URN_PREFIX, since parsing skips this many characters.
std::size_t const SMPTE_URN_PREFIX_LENGTH = 13;

wchar_t const HEX_DIGITS[] = L"0123456789abcdef";

} // namespace

// Lives only for the length of one text conversion; a Key keeps plain bytes and no Impl. Dotted
// hexadecimal is handled by Key itself, so both conversion methods here assert that they are not
// asked for it.
class Key::Impl : public FixedLengthIdentificationType<16>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() {}
    explicit Impl(unsigned char const* bytes) : FixedLengthIdentificationType<16>(bytes) {}

    unsigned char* bytes() { return label_; }
    unsigned char const* bytes() const { return label_; }

    void initializeFromString(wchar_t const* text, Types::StringRepresentationEncodingType stringEncodingKind) override
    {
        KAVREL_ASSERT(stringEncodingKind != Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL,
                      "stringEncodingKind != Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL");
        switch (stringEncodingKind)
        {
        case Types::STRING_REPRESENTATION_OID:
        case Types::STRING_REPRESENTATION_DEFAULT:
            // The default form is the OID, here and in toStringSpecificImpl, so text written with
            // the default encoding is also read as an OID.
            loadFromStringOID(text, label_, 16, keyOIDInitialValues, sizeof keyOIDInitialValues, keyTypeInitialValues,
                              sizeof keyTypeInitialValues);
            return;
        case Types::STRING_REPRESENTATION_SMPTE_URN:
            // The prefix is skipped, not compared. A null text goes on to the
            // grouped parser, whose argument check refuses it.
            if (text != 0 && std::wcslen(text) < SMPTE_URN_PREFIX_LENGTH)
                KAVREL_THROW(Exceptions::InvalidLength, "Not enough data");
            loadGrouped(text == 0 ? text : text + SMPTE_URN_PREFIX_LENGTH);
            return;
        case Types::STRING_REPRESENTATION_SMPTE_GROUPED:
            loadGrouped(text);
            return;
        default:
            KAVREL_THROW(Exceptions::InvalidFormat,
                         "Don't know how to initialize Key in the given string representation format");
        }
    }

    std::wstring toStringSpecificImpl(Types::StringRepresentationEncodingType stringEncodingKind) const override
    {
        KAVREL_ASSERT(stringEncodingKind != Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL,
                      "stringEncodingKind != Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL");
        switch (stringEncodingKind)
        {
        case Types::STRING_REPRESENTATION_OID:
        case Types::STRING_REPRESENTATION_DEFAULT:
            return toStringOID(label_, keyOIDInitialValues, sizeof keyOIDInitialValues, KEY_OID_FIRST_POSITION, 16);
        case Types::STRING_REPRESENTATION_SMPTE_URN:
            return SMPTE_URN_PREFIX + grouped();
        case Types::STRING_REPRESENTATION_SMPTE_GROUPED:
            return grouped();
        default:
            KAVREL_THROW(Exceptions::InvalidFormat,
                         "Don't know how to represent Key in the given string representation format");
        }
    }

private:
    std::wstring grouped() const
    {
        return toStringRFC4122(label_, 16, groupedSeparatorPositions, sizeof groupedSeparatorPositions, L'.');
    }

    void loadGrouped(wchar_t const* text)
    {
        loadFromStringRFC4122(text, label_, 16, groupedSeparatorPositions, sizeof groupedSeparatorPositions);
    }
};

// bytes must point to at least 16 readable bytes. They are copied, so the caller's buffer may go
// away afterwards.
Key::Key(unsigned char const* bytes)
{
    std::memcpy(bytes_, bytes, 16);
}

// Parses into a temporary and copies the result only once parsing has succeeded. Dotted
// hexadecimal goes directly to the base class's init, which wants exactly 47 characters.
Key::Key(wchar_t const* text, Types::StringRepresentationEncodingType encoding)
{
    Impl parsed;
    if (encoding == Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        FixedLengthIdentificationTypeBase::init(text, parsed.bytes(), 16);
    else
        parsed.initializeFromString(text, encoding);
    std::memcpy(bytes_, parsed.bytes(), 16);
}

Key::Key(Value& value)
{
    value.readValue(bytes_, 16);
}

unsigned short Key::size() const
{
    return 16;
}

unsigned short Key::serializedSize() const
{
    return 16;
}

namespace
{

// Valid positions are 0 to 15. The position is signed, so a negative index is caught here instead
// of turning into a huge one.
void checkPosition(int position)
{
    if (position < 0 || position >= 16)
        throw Exceptions::Assertion("position < this -> size ()", __FILE__, __LINE__);
}

} // namespace

unsigned char Key::operator[](int position) const
{
    checkPosition(position);
    return bytes_[position];
}

// Gives write access to the stored byte itself, so an assignment through the result changes the
// key in place.
unsigned char& Key::operator[](int position)
{
    checkPosition(position);
    return bytes_[position];
}

std::wstring Key::toString(Types::StringRepresentationEncodingType encoding) const
{
    if (encoding != Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
        return Impl(bytes_).toStringSpecificImpl(encoding);
    unsigned char const* b = bytes_;
    std::wstring out;
    // 16 pairs of digits and 15 dots make 47 characters, the length that init expects when it
    // reads this form back.
    out.reserve(47);
    for (int i = 0; i < 16; ++i)
    {
        if (i != 0)
            out += L'.';
        out += HEX_DIGITS[b[i] >> 4];
        out += HEX_DIGITS[b[i] & 0x0F];
    }
    return out;
}

// Returns the size in bytes of the tag field in a local set's items, or 0 when the key is not a
// local set. The size is coded in bits 3 and 4 of byte 5: 0x53 & 0x18 is 0x10, which means 2
// bytes.
unsigned char Key::localTagFieldLength() const
{
    if (!isLocalSet_i(*this))
        return 0;
    switch (bytes_[5] & 0x18)
    {
    case 0x18:
        return 4;
    case 0x10:
        return 2;
    // Reached for both 0x00 and 0x08.
    default:
        return 1;
    }
}

// Returns the size in bytes of the length field in a local set's items, taken from the top three
// bits of byte 5: 0x53 & 0xE0 is 0x40, and 0x40 >> 5 is 2. A result of 0 means either that the key
// is not a local set or that these bits are all clear.
unsigned char Key::lengthFieldLength() const
{
    if (!isLocalSet_i(*this))
        return 0;
    unsigned char const code = bytes_[5] & 0xE0;
    // The shift alone would turn 0x60 into 3, but this code stands for four bytes.
    if (code == 0x60)
        return 4;
    return static_cast<unsigned char>(code >> 5);
}

// All 16 bytes count, including byte 7, so fill item keys of different versions are not equal.
bool operator==(Key const& a, Key const& b)
{
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 16) == 0;
}

bool operator!=(Key const& a, Key const& b)
{
    return !(a == b);
}

// The first differing byte decides. Two keys of which neither is less are equal under operator==,
// so the two operators agree in sorted containers.
bool operator<(Key const& a, Key const& b)
{
    // memcmp compares as unsigned char, which is the order keys have.
    return std::memcmp(a.rawBuffer(), b.rawBuffer(), 16) < 0;
}

namespace
{
// Starts as a copy of the array, not a view of it; a later change has to be made in both.
Key theFillItemKey(FILL_ITEM_PACK_KEY);
}

// Returns the shared object, so a reference kept by a caller shows a version set later.
Key const& fillItemKey()
{
    return theFillItemKey;
}

// Writes the version to the array and to the key built from it, so that the two stay alike. No
// lock is taken: set the version before other threads use the key.
void fillItemKey(unsigned char version)
{
    FILL_ITEM_PACK_KEY[7] = version;
    theFillItemKey[7] = version;
}

// This function and those after it only forward to the matching _i predicate, so a change to a
// test belongs there. The field length methods above call isLocalSet_i directly and follow the
// same test.
bool isLocalSet(Key const& key)
{
    return isLocalSet_i(key);
}

bool isMXFDefaultLocalSet(Key const& key)
{
    return isDefaultLocalSet_i(key);
}

bool isFixedPack(Key const& key)
{
    return isFixedPack_i(key);
}

bool isStructuralMetadataSet(Key const& key)
{
    return isStructuralMetadataSet_i(key);
}

bool isDescriptiveMetadataSet(Key const& key)
{
    return isDescriptiveMetadataSet_i(key);
}

bool isClass13(Key const& key)
{
    return isClass13MetadataSet_i(key);
}

bool isClass14(Key const& key)
{
    return isClass14MetadataSet_i(key);
}

bool isMetadataSet(Key const& key)
{
    return isMetadataSet_i(key);
}

bool isIndexTableKlvSegment(Key const& key)
{
    return isIndexTableKlvSegment_i(key);
}

bool isFillItem(Key const& key)
{
    return isFillItem_i(key);
}

bool isEssence(Key const& key)
{
    return isEssence_i(key);
}

} // namespace KLV
} // namespace Kavrel
