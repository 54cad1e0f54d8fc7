/*
 * Defines UniversalLabel, a 16-byte identifier whose text forms come from a syntax table passed to
 * the shared identifier macro, and lets one be built from the bytes of a KLV::Key. The compare
 * functions work on the raw bytes for whole, prefix or masked matches. The classification
 * functions hand the label to the predicates in KeyPredicates.h.
 */
#include <Kavrel/Types/UniversalLabel.h>

#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/KeyPredicates.h>

#include "Exceptions/Raise.h"
#include "Types/IdentifierValue.h"

#include <cstring>

namespace Kavrel
{
namespace Types
{

namespace UniversalLabel_Private
{
// The OID form writes 1.3.53 for bytes 0 to 3 (06 0E 2B 34) and reads
// them back as those bytes.
unsigned char keyOIDInitialValues[] = {1, 3, 53};
unsigned char keyTypeInitialValues[] = {0x06, 0x0E, 0x2B, 0x34};
} // namespace UniversalLabel_Private

namespace
{
using UniversalLabel_Private::keyOIDInitialValues;
using UniversalLabel_Private::keyTypeInitialValues;

// Index of the last byte before each dot, which splits the 16 bytes into four groups of four.
unsigned char groupedSeparators[] = {3, 7, 11};

// The 13 is the length of the prefix without its terminator and must change along with the text.
Detail::IdentifierSyntax const universalLabelSyntax = {
    "UniversalLabel",
    {Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_OID,
     Detail::IDENTIFIER_FORM_NONE,
     Detail::IDENTIFIER_FORM_OID,
     Detail::IDENTIFIER_FORM_PREFIXED_GROUPED,
     Detail::IDENTIFIER_FORM_PREFIXED_GROUPED,
     Detail::IDENTIFIER_FORM_GROUPED},
    groupedSeparators, sizeof groupedSeparators, L'.',
    L"urn:smpte:ul:", 13,
    keyOIDInitialValues, sizeof keyOIDInitialValues, keyTypeInitialValues, sizeof keyTypeInitialValues};

} // namespace

KAVREL_IDENTIFIER_VALUE_DEFINITIONS(UniversalLabel, UID, 16, universalLabelSyntax)

UniversalLabel::UniversalLabel(KLV::Key const& key) : IdentifierValue(key.rawBuffer()) {}

// Returns the number of leading bytes the labels share, not an ordering: 16 means identical and 0
// means the first bytes differ. Labels that first differ at index 7 give 7.
unsigned char compare(UniversalLabel const& lhs, UniversalLabel const& rhs)
{
    unsigned short const size = lhs.serializedSize();
    unsigned char const* a = lhs.rawBuffer();
    unsigned char const* b = rhs.rawBuffer();
    unsigned short pos = 0;
    while (pos < size && a[pos] == b[pos])
        ++pos;
    KAVREL_ASSERT(pos <= lhs.size(), "pos <= lhs.size ()");
    return static_cast<unsigned char>(pos);
}

// True if the first count bytes agree; a count of 0 matches any pair. The count must not exceed
// the label size, or memcmp would read past the buffers.
bool compareN(UniversalLabel const& lhs, UniversalLabel const& rhs, unsigned char count)
{
    KAVREL_ASSERT(count <= lhs.size(), "count <= lhs.size ()");
    return std::memcmp(lhs.rawBuffer(), rhs.rawBuffer(), count) == 0;
}

bool compareMasked(UniversalLabel const& a, UniversalLabel const& b, UniversalLabel const& mask)
{
    unsigned short const size = a.size();
    unsigned char const* x = a.rawBuffer();
    unsigned char const* y = b.rawBuffer();
    unsigned char const* m = mask.rawBuffer();
    for (unsigned short i = 0; i < size; ++i)
    {
        // XOR leaves a 1 where the labels differ and the mask keeps the bits that matter. 02 and
        // 03 match under mask FE but not under FF.
        if (((x[i] ^ y[i]) & m[i]) != 0)
            return false;
    }
    return true;
}

bool isMXFDefaultLocalSet(UniversalLabel const& label)
{
    return KLV::isLocalSet_i(label);
}

bool isStructuralMetadataSet(UniversalLabel const& label)
{
    return KLV::isStructuralMetadataSet_i(label);
}

bool isDescriptiveMetadataSet(UniversalLabel const& label)
{
    return KLV::isDescriptiveMetadataSet_i(label);
}

bool isMetadataSet(UniversalLabel const& label)
{
    return KLV::isMetadataSet_i(label);
}

bool isIndexTableKlvSegment(UniversalLabel const& label)
{
    return KLV::isIndexTableKlvSegment_i(label);
}

bool isFixedPack(UniversalLabel const& label)
{
    return KLV::isFixedPack_i(label);
}

bool isEssence(UniversalLabel const& label)
{
    return KLV::isEssence_i(label);
}

bool isFillItem(UniversalLabel const& label)
{
    return KLV::isFillItem_i(label);
}

} // namespace Types
} // namespace Kavrel
