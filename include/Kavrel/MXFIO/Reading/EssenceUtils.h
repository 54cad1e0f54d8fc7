#ifndef KAVREL_MXFIO_READING_ESSENCEUTILS_H
#define KAVREL_MXFIO_READING_ESSENCEUTILS_H

// What the reading side shares about essence containers: track numbers and
// the element keys that carry them, and the stream offsets of a container
// (positions counted over the concatenated bodies of its partitions, the
// measure of BodyOffset). The partition functions return partitions the
// reader owns and move its source.

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>

namespace Kavrel
{
namespace Types
{
class UInt32;
class UniversalLabel;
} // namespace Types

namespace MXFIO
{

class Partition;
class Reader;
class Reader2;

/// The generic-container element key of a track number (06 0E 2B 34 01 02
/// 01 01 0D 01 03 01 and the four bytes), or the system-item form (02 05 in
/// bytes 4 and 5) when the item type, the first byte, is 04h.
KAVREL_API KLV::Key trackNumber2Key(Types::UInt32 const& trackNumber);
/// Key bytes 12 to 15, most significant first; the rest is not examined.
KAVREL_API unsigned int key2TrackNumber(KLV::Key const& key);
/// True for the picture, sound and data data definitions.
KAVREL_API bool isDataDefinitionEssence(Types::UniversalLabel const& dataDefinition);

/// The partition of bodySID whose body holds streamOffset, searched back
/// from the footer (openEnded: from the last partition loaded, and no upper
/// bound when that one holds the container); null when none does. With a
/// RIP the search bisects the RIP's partitions of bodySID, reading O(log n)
/// of them. Exceptions::InvalidFormat when there is no footer partition to
/// start from.
KAVREL_API Partition* partitionContainingRelativeOffset(Reader2& reader, unsigned int bodySID,
                                                        unsigned long long streamOffset, bool openEnded);
/// The same searched forward from the header; null at the first partition
/// of bodySID with an empty body. Exceptions::InvalidFormat without a
/// header partition.
KAVREL_API Partition* partitionContainingRelativeOffset(Reader& reader, unsigned int bodySID,
                                                        unsigned long long streamOffset);

/// The stream offset one past the container's last byte, from its last
/// body partition. Exceptions::InvalidFormat when no partition has the
/// BodySID, when its body starts beyond the next partition, and for an
/// empty source.
KAVREL_API unsigned long long containerSize(Reader2& reader, unsigned int bodySID, bool openEnded);
/// The sum of the body sizes of the partitions of bodySID, 0 without any.
/// Exceptions::InvalidFormat for a body starting beyond the next partition
/// or the end of the file, and for an empty source.
KAVREL_API unsigned long long containerSize(Reader& reader, unsigned int bodySID);

} // namespace MXFIO
} // namespace Kavrel

#endif
