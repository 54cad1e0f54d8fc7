#ifndef KAVREL_PROTECTED_MXFIO_WRITING_LAYOUTPROPERTIES_H
#define KAVREL_PROTECTED_MXFIO_WRITING_LAYOUTPROPERTIES_H

#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace MXFIO
{

/// The layout options of a pull creator. One record lives in the creator's
/// state; the option setters write it and every source handler reads it
/// through a const reference, so a change is seen at the next read. The
/// two rationals are kept as given: an option of that kind is set when it
/// is not 0/1.
struct LayoutProperties
{
    LayoutProperties(unsigned long long spareSpace, unsigned long long maximumSpace, unsigned long long runIn)
        : metadataSpareSpace(spareSpace), metadataMaximumSpace(maximumSpace), writeRIP(true),
          setIsRIPPresent(false), footerHasMetadata(true), metadataRepetitionPeriod(0),
          masterEditUnitsPerPartition(0), masterSecondsPerPartition(0, 1), metadataRepetitionCountdown(0),
          headerPartitionHasEssence(true), partitionMultiplexPeriod(0, 1), runInLength(runIn),
          runInKagAligned(false), serializationOrder(Metadata::PartitionMetadata::SERIALIZATIONORDER_KEY)
    {
    }

    unsigned long long metadataSpareSpace;
    unsigned long long metadataMaximumSpace;
    bool writeRIP;
    bool setIsRIPPresent;
    bool footerHasMetadata;
    unsigned int metadataRepetitionPeriod;
    unsigned int masterEditUnitsPerPartition;
    Templates::Rational<long long> masterSecondsPerPartition;
    unsigned int metadataRepetitionCountdown;
    bool headerPartitionHasEssence;
    Templates::Rational<long long> partitionMultiplexPeriod;
    unsigned long long runInLength;
    bool runInKagAligned;
    Metadata::PartitionMetadata::SerializationOrder serializationOrder;
};

/// An option held in a rational is set when its stored value is not 0/1.
inline bool isSet(Templates::Rational<long long> const& option)
{
    return !(option.num == 0 && option.den == 1);
}

} // namespace MXFIO
} // namespace Kavrel

#endif
