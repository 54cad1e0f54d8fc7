#ifndef KAVREL_PROTECTED_MXFIO_BODYSIZE_H
#define KAVREL_PROTECTED_MXFIO_BODYSIZE_H

// The body of a partition ends where the next partition begins.

#include <Kavrel/Exceptions/InvalidFormat.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/Packs/PartitionPack.h>

#include "MXFIO/HexText.h"

#include <string>

namespace Kavrel
{
namespace MXFIO
{

/// The bytes from partition's body start to next's pack. Exceptions::
/// InvalidFormat "Expected body absolute offset of last body partition
/// 0x<this>is higher than begin of footer/next partition (0x<next>)." when
/// the body would start after it.
inline unsigned long long bodyBytesBefore(Partition const& partition, Partition const& next)
{
    unsigned long long const body = partition.bodyAbsoluteOffset();
    unsigned long long const end = next.partitionAbsoluteOffset();
    if (body > end)
    {
        std::wstring message(L"Expected body absolute offset of last body partition 0x");
        message += hexText(partition.partitionPack().thisPartition());
        message += L"is higher than begin of footer/next partition (0x";
        message += hexText(next.partitionPack().thisPartition());
        message += L").";
        throw Exceptions::InvalidFormat(message.c_str(), __FILE__, __LINE__);
    }
    return end - body;
}

} // namespace MXFIO
} // namespace Kavrel

#endif
