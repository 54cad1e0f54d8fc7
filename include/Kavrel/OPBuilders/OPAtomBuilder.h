#ifndef KAVREL_OPBUILDERS_OPATOMBUILDER_H
#define KAVREL_OPBUILDERS_OPATOMBUILDER_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/OPBuilders/MaterialPackageProxy.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class SourcePackage;
}
} // namespace Metadata
namespace Types
{
class ProductVersion;
class Timestamp;
class UUID;
} // namespace Types
namespace Utils
{
class TimeCode;
}

namespace OPBuilders
{

/// Builds the header metadata of one OP-Atom file: the Preface,
/// Identification and ContentStorage, one material package with its
/// timecode track (TrackID 0), and the OP-Atom label and essence container
/// labels in the Preface. The file package comes from a generic-container
/// wrapper working on metadata(); the client links it through the proxy
/// that createMaterialPackage returns, names it with topLevelFilePackage and
/// calls update() before the creator writes the header partition, and again
/// once the durations are final. The several files of one clip are joined
/// by OPAtomAggregator.
///
/// Owns the material-package proxy (and through it the track proxies: their
/// pointers stay valid as long as the builder) and shares the partition
/// metadata: the sets outlive the builder for every holder of metadata().
/// Writes nothing to a file. Used from one thread at a time.
class KAVREL_API OPAtomBuilder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The Preface (LastModifiedDate the timestamp, or the current date taken
    /// once when it is null; ObjectModelVersion 1; Version the context's major
    /// and minor; an empty DMSchemes; OperationalPattern
    /// 06.0E.2B.34.04.01.01.02.0D.01.02.01.10.00.00.00), the Identification and
    /// the ContentStorage in a new partition metadata over dictionary.
    /// productVersion may be null (then neither ProductVersion nor
    /// ToolkitVersion is written). Exceptions::Assertion, before anything is
    /// made.
    OPAtomBuilder(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary, wchar_t const* companyName,
                  wchar_t const* productName, wchar_t const* versionString, Types::UUID const& productUID,
                  Types::ProductVersion const* productVersion, Types::Timestamp const* timestamp,
                  WrappingContext const& context);
    ~OPAtomBuilder();
    OPAtomBuilder(OPAtomBuilder const&) = delete;
    OPAtomBuilder& operator=(OPAtomBuilder const&) = delete;

    /// The one material package (new basic UMID, dated the builder's date) with
    /// its timecode track (TrackNumber 0, TrackID 0, named "Timecode", starting
    /// at startTimecode), appended to the ContentStorage. Material tracks added
    /// through the proxy are numbered 1, 2, ... Exceptions::Assertion on a
    /// second call, with the first package and proxy left as they are.
    MaterialPackageProxy* createMaterialPackage(Utils::TimeCode const& startTimecode,
                                                Templates::Rational<int> const& editRate);

    /// Makes package the Preface's PrimaryPackage; nothing is checked.
    void topLevelFilePackage(Metadata::Structural::SourcePackage const& package);

    /// Brings the material side and the Preface up to date: the proxies'
    /// durations, the qualifier of the label (byte 13: 01 when an essence track
    /// of the material package holds more than one clip, 02 when it has two or
    /// more essence tracks; the bits are never cleared), the OperationalPattern
    /// and the EssenceContainers labels of the file descriptors, ascending and
    /// without duplicates. May be called any number of times.
    /// Exceptions::Assertion when there is no material package (the proxy's
    /// update has run by then); the failures of the proxies' update and of the
    /// label collection (Exceptions::InvalidFormat) pass through.
    void update();

    /// A new reference to the builder's partition metadata.
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
