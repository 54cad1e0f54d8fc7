#ifndef KAVREL_GENERICCONTAINER_S436M_S436MMETADATACOLLECTOR_H
#define KAVREL_GENERICCONTAINER_S436M_S436MMETADATACOLLECTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <cstdint>

namespace Kavrel
{
namespace Metadata
{
class PartitionMetadata;
namespace Structural
{
class FileDescriptor;
class SourcePackage;
} // namespace Structural
} // namespace Metadata

namespace GenericContainer
{
namespace S436M
{

class S436MBaseAnalyzer;

/// The header metadata of one SMPTE 436M element: a timeline track of data
/// with a sequence and one source clip in the file package, and the
/// analyzer's descriptor (sample rate, essence container, linked track) as
/// the package's descriptor or as the last sub-descriptor of its multiple
/// descriptor. It counts the edit units delivered and writes them as the
/// final durations.
///
/// Borrows the metadata, the package and the analyzer, which must outlive
/// it; the sets it creates belong to the metadata, and destroying the
/// collector leaves them there.
class KAVREL_API S436MMetadataCollector
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Stores everything but descriptor, which is not kept: the collector
    /// makes its own through the analyzer. duration is in seconds, -1/1 when
    /// unknown.
    S436MMetadataCollector(Metadata::PartitionMetadata& metadata, Metadata::Structural::SourcePackage* sourcePackage,
                           Metadata::Structural::FileDescriptor* descriptor, std::uint32_t trackNumber,
                           std::uint32_t trackID, Types::UniversalLabel const& label, S436MBaseAnalyzer& analyzer,
                           Templates::Rational<int> const& preChargeDuration,
                           Templates::Rational<int> const& duration);
    ~S436MMetadataCollector();
    S436MMetadataCollector(S436MMetadataCollector const&) = delete;
    S436MMetadataCollector& operator=(S436MMetadataCollector const&) = delete;

    /// Creates the track (origin and start position the count so far, the
    /// duration in edit units of editRate, -1 when unknown) and the descriptor,
    /// then lets the analyzer customize the descriptor; does nothing once a
    /// track exists. Exceptions::Assertion without a package, and when the
    /// package has a descriptor that is no multiple descriptor (the new
    /// track stays).
    void createDescriptors(Templates::Rational<int> const& editRate);
    /// Counts one edit unit. Exceptions::Assertion without a package.
    void incrementPositionCounter();
    /// Sets the sequence, source clip and container durations to the count and
    /// lets the analyzer customize the descriptor again; only the first call
    /// does anything, and nothing without a package or a track.
    /// Exceptions::Assertion when the sequence is missing, empty or does not
    /// end with a source clip.
    void finish();

private:
    class Impl;
    Templates::Pimpl<Impl> impl_;
};

} // namespace S436M
} // namespace GenericContainer
} // namespace Kavrel

#endif
