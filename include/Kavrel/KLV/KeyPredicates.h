#ifndef KAVREL_KLV_KEYPREDICATES_H
#define KAVREL_KLV_KEYPREDICATES_H

// Key classification on any 16-byte identifier that offers rawBuffer():
// KLV::Key and Types::UniversalLabel share these tests.

#include <Kavrel/KLV/Key.h>

#include <cstring>

namespace Kavrel
{
namespace KLV
{

namespace Detail
{
inline bool bytesEqual(unsigned char const* bytes, unsigned char const* pattern, std::size_t count)
{
    return std::memcmp(bytes, pattern, count) == 0;
}
} // namespace Detail

/// Bytes 0-4 are 06 0E 2B 34 02 and byte 5 masked with 0x87 is 0x03.
template <class T>
bool isLocalSet_i(T const& key)
{
    unsigned char const* b = key.rawBuffer();
    return Detail::bytesEqual(b, groupKeyPattern, sizeof groupKeyPattern) && (b[5] & 0x87) == 0x03;
}

/// A group key whose byte 5 is 0x53: 2-byte tags and 2-byte lengths.
template <class T>
bool isDefaultLocalSet_i(T const& key)
{
    unsigned char const* b = key.rawBuffer();
    return Detail::bytesEqual(b, groupKeyPattern, sizeof groupKeyPattern) && b[5] == 0x53;
}

/// A group key whose byte 5 is 0x05.
template <class T>
bool isFixedPack_i(T const& key)
{
    unsigned char const* b = key.rawBuffer();
    return Detail::bytesEqual(b, groupKeyPattern, sizeof groupKeyPattern) && b[5] == 0x05;
}

template <class T>
bool isStructuralMetadataSet_i(T const& key)
{
    unsigned char const* b = key.rawBuffer();
    return isDefaultLocalSet_i(key) && b[15] == 0
        && Detail::bytesEqual(b + 6, mxfStructuralKeyPattern, sizeof mxfStructuralKeyPattern);
}

template <class T>
bool isDescriptiveMetadataSet_i(T const& key)
{
    return isLocalSet_i(key)
        && Detail::bytesEqual(key.rawBuffer() + 6, mxfDescriptiveKeyPattern, sizeof mxfDescriptiveKeyPattern);
}

template <class T>
bool isClass13MetadataSet_i(T const& key)
{
    unsigned char const* b = key.rawBuffer();
    return Detail::bytesEqual(b, mxfClass1314KeyPattern, sizeof mxfClass1314KeyPattern) && b[8] == 0x0D;
}

template <class T>
bool isClass14MetadataSet_i(T const& key)
{
    unsigned char const* b = key.rawBuffer();
    return Detail::bytesEqual(b, mxfClass1314KeyPattern, sizeof mxfClass1314KeyPattern) && b[8] == 0x0E;
}

template <class T>
bool isMetadataSet_i(T const& key)
{
    return isStructuralMetadataSet_i(key) || isDescriptiveMetadataSet_i(key) || isClass13MetadataSet_i(key)
        || isClass14MetadataSet_i(key);
}

template <class T>
bool isIndexTableKlvSegment_i(T const& key)
{
    return Detail::bytesEqual(key.rawBuffer(), INDEXTABLE_SEGMENT_KEY, sizeof INDEXTABLE_SEGMENT_KEY);
}

/// The fill key with any version byte (byte 7).
template <class T>
bool isFillItem_i(T const& key)
{
    unsigned char const* b = key.rawBuffer();
    return Detail::bytesEqual(b, FILL_ITEM_PACK_KEY, 7) && Detail::bytesEqual(b + 8, FILL_ITEM_PACK_KEY + 8, 8);
}

template <class T>
bool isEssenceDictionaryGenericContainerKey_i(T const& key)
{
    return Detail::bytesEqual(key.rawBuffer(), mxfEssenceDictionaryGenericContainerV1Keys,
                              sizeof mxfEssenceDictionaryGenericContainerV1Keys);
}

template <class T>
bool isGroupsDictionaryGenericContainerKey_i(T const& key)
{
    return (isLocalSet_i(key) || isFixedPack_i(key))
        && Detail::bytesEqual(key.rawBuffer() + 6, mxfGroupsDictionaryGCApplicationsV1_byte6,
                              sizeof mxfGroupsDictionaryGCApplicationsV1_byte6);
}

template <class T>
bool isEssence_i(T const& key)
{
    return isEssenceDictionaryGenericContainerKey_i(key) || isGroupsDictionaryGenericContainerKey_i(key);
}

/// Bytes 0-4 are 06 0E 2B 34 02 (a set or pack of any kind).
template <class T>
bool isSupportedGroupsCategory_i(T const& key)
{
    return Detail::bytesEqual(key.rawBuffer(), groupKeyPattern, sizeof groupKeyPattern);
}

} // namespace KLV
} // namespace Kavrel

#endif
