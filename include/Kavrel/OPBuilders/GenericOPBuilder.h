#ifndef KAVREL_OPBUILDERS_GENERICOPBUILDER_H
#define KAVREL_OPBUILDERS_GENERICOPBUILDER_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/OPBuilders/MaterialPackageProxy.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Types
{
class ProductVersion;
class Timestamp;
class UMID32;
class UUID;
} // namespace Types
namespace Utils
{
class TimeCode;
}

namespace OPBuilders
{

/// Builds the header metadata of a file in one of the generic operational
/// patterns (OP1a to OP3c): Preface, Identification and ContentStorage at
/// construction, material packages with their timecode tracks on request,
/// and at update() the operational-pattern label and the Preface's
/// EssenceContainers. The file packages come from the generic-container
/// wrappers, made in metadata(); the client links material tracks to them
/// through the proxies and calls update() before a creator writes the first
/// partition (the creators copy the label and the essence containers from
/// the Preface), and again once the file durations are final.
///
/// Owns its proxies (they die with it) and shares the partition metadata,
/// which outlives it for every holder of a metadata() reference. The label:
/// byte 12 grows to 2 when a material track holds two clips and to 3 with a
/// sub-clip; byte 13 is 3 from the second material package on, else 2 when
/// the material tracks clip different file packages; byte 14 has bit 1 for
/// external essence, bit 2 for a non-stream file and bit 3 when a file
/// package holds two or more essence tracks. Used from one thread.
class KAVREL_API GenericOPBuilder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// productVersion and timestamp may be null (no ProductVersion and
    /// ToolkitVersion; the current date, taken once). Exceptions::Assertion for
    /// a null text, before anything is made; the failures of set creation (a
    /// dictionary without the structural classes) pass through.
    GenericOPBuilder(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary, wchar_t const* companyName,
                     wchar_t const* productName, wchar_t const* versionString, Types::UUID const& productUID,
                     Types::ProductVersion const* productVersion, Types::Timestamp const* timestamp,
                     bool externalEssence, bool nonStreamFile, WrappingContext const& context);
    ~GenericOPBuilder();
    GenericOPBuilder(GenericOPBuilder const&) = delete;
    GenericOPBuilder& operator=(GenericOPBuilder const&) = delete;

    /// A new material package with a generated UMID and a timecode track
    /// (TrackNumber timecodeTrackNumber, TrackID timecodeTrackID, at
    /// editRate, starting at startTimecode), appended to the ContentStorage.
    MaterialPackageProxy* createMaterialPackage(Utils::TimeCode const& startTimecode,
                                                Templates::Rational<int> const& editRate,
                                                unsigned int timecodeTrackNumber, unsigned int timecodeTrackID);
    /// The same with the PackageUID packageUID.
    MaterialPackageProxy* createMaterialPackage(Utils::TimeCode const& startTimecode,
                                                Templates::Rational<int> const& editRate,
                                                Types::UMID32 const& packageUID, unsigned int timecodeTrackNumber,
                                                unsigned int timecodeTrackID);

    /// Brings the label, the material durations and the Preface's
    /// OperationalPattern and EssenceContainers (ascending, no duplicates) up
    /// to date; may run any number of times, also again after a failure once
    /// the metadata is mended. Exceptions::InvalidFormat for a file package
    /// track that does not resolve or has no sequence or data definition,
    /// and for a file descriptor without essence container label; the
    /// failures of the proxies' clips pass through.
    void update();

    /// A new reference to the header metadata being built.
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata() const;
    /// The label as it stands; the ganged-package complexity and the
    /// external and multi-track bits show only after update().
    Types::UniversalLabel currentOP() const;
    /// Essence outside the file: label bit 1 and no essence containers, from
    /// the next update() on.
    void externalEssence(bool value);
    /// Leaves the multiple-wrappings label out of the EssenceContainers that
    /// update() writes.
    void suppressMultipleWrappingsUL(bool value);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
