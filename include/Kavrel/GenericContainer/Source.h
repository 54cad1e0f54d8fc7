#ifndef KAVREL_GENERICCONTAINER_SOURCE_H
#define KAVREL_GENERICCONTAINER_SOURCE_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/IndexTableGenerator.h>
#include <Kavrel/MXFIO/Writing/KLVSource.h>
#include <Kavrel/Templates/Rational.h>

#include <memory>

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
class UniversalLabel;
}

namespace GenericContainer
{

/// One wrapped essence container as the file writer pulls it: a KLV source
/// (frame-wrapped content packages or clip-wrapped elements) that also names
/// its file package, label, rate and index table generator. The writer takes
/// it over and destroys it. The interface holds no data.
///
/// Beside the contract of MXFIO::KLVSource the writer relies on this order:
/// on taking the source it asks indexTableGenerator() once (refusing a
/// source that answers null) and gives the generator the stream's SIDs and
/// strategies; once done() is true it calls finalize() once and next() no
/// more; isCBE() is asked whenever it lays out a partition.
class KAVREL_API Source : public MXFIO::KLVSource
{
public:
    ~Source() override;

    /// The stream is over: final durations of tracks, descriptors and time
    /// code go into the header metadata.
    virtual void finalize() = 0;
    /// The file package that describes this container.
    virtual Metadata::Structural::SourcePackage* sourcePackage() = 0;
    virtual Types::UniversalLabel const& essenceContainerUL() const = 0;
    /// The edit rate of the container's content packages.
    virtual Templates::Rational<int> const& packageRate() const = 0;
    /// Every edit unit of the container has the same byte size.
    virtual bool isCBE() const = 0;
    /// Replaces the producer of the container's index table segments; the
    /// source owns the new one.
    virtual void indexTableGenerator(std::unique_ptr<MXFIO::IndexTableGenerator> generator) = 0;
    /// The current producer, owned by the source; never null for a usable
    /// source.
    virtual MXFIO::IndexTableGenerator* indexTableGenerator() = 0;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
