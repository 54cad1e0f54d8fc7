#ifndef KAVREL_PROTECTED_GENERICCONTAINER_OWNTRACKBUILDER_H
#define KAVREL_PROTECTED_GENERICCONTAINER_OWNTRACKBUILDER_H

#include <Kavrel/GenericContainer/MetadataBuilder.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>

namespace Kavrel
{
namespace GenericContainer
{

/// The metadata builder of the library's own analyzers: the track counts in
/// its own edit units and its duration is known before the first edit unit,
/// so nothing is left for finish() to update. In a container of several
/// elements the descriptor joins the package's multiple descriptor.
class OwnTrackBuilder : public MetadataBuilder
{
public:
    OwnTrackBuilder(Metadata::PartitionMetadata& metadata, Metadata::Structural::SourcePackage* package,
                    unsigned int trackNumber, unsigned int trackID, Templates::Rational<int> const& rate,
                    Templates::Rational<int> const& duration)
        : MetadataBuilder(metadata, package, dynamic_cast<Metadata::Structural::MultipleDescriptor*>(package->descriptor()),
                          trackNumber, trackID, Templates::Rational<int>(0), duration)
    {
        trackEditRate(rate);
    }
    Templates::Rational<int> unitRate() const override { return Templates::Rational<int>(0); }
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
