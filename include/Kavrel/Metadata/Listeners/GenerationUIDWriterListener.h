#ifndef KAVREL_METADATA_LISTENERS_GENERATIONUIDWRITERLISTENER_H
#define KAVREL_METADATA_LISTENERS_GENERATIONUIDWRITERLISTENER_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Listeners/CommitableListener.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
class Identification;
}
namespace Listeners
{

/// Stamps a generation: records the sets created or modified in one
/// partition metadata (the first whose event it hears; events of another
/// throw Exceptions::Assertion), and on commit()
/// writes the ThisGenerationUID of the current generation's identification
/// into their GenerationUID. The first commit with changes after
/// construction or reset() starts a generation: a new identification with a
/// fresh ThisGenerationUID, appended to the Preface's identifications and
/// named by the Preface's GenerationUID. Registered with replay, the first
/// commit stamps every set. It borrows the metadata and the identification,
/// which the metadata owns; it owns only its records.
///
/// Sets whose class has no GenerationUID (identifications, sets of classes
/// the dictionary lacks, DMS-1 sets) are passed over. Everything that can
/// be refused is checked before anything is stamped; when a stamp is
/// refused all the same (another listener throws), the stamps of that
/// commit are taken back. The stamps' events reach every other listener;
/// this one ignores its own.
class KAVREL_API GenerationUIDWriterListener : public CommitableListener
{
    KAVREL_ALLOCATION_OPERATORS
public:
    GenerationUIDWriterListener();
    ~GenerationUIDWriterListener() override;
    GenerationUIDWriterListener(GenerationUIDWriterListener const&) = delete;
    GenerationUIDWriterListener& operator=(GenerationUIDWriterListener const&) = delete;

    void metadataSetKey(KLV::Key& key) override;
    void createdMetadataSet(MetadataSet* set) override;
    void removedMetadataSet(MetadataSet* set) override;
    void addedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                      Types::BaseType const& value) override;
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::SimpleDataType const& oldValue, Types::SimpleDataType const& newValue) override;
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::Collection const& oldValue, Types::Collection const& newValue) override;
    void updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                  Types::Collection const& collection, unsigned int index,
                                  Types::BaseType const* item) override;
    void removedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::BaseType const& value) override;

    /// Stamps the sets created or modified since the last successful commit
    /// (nothing happens without any). Failures, with the records kept for
    /// the next commit: findPreface's Exceptions::NotFound or
    /// Exceptions::Assertion when a generation must start without a Preface;
    /// the failures of creating the identification (which then is not
    /// made); Exceptions::Assertion for a set whose GenerationUID is not a
    /// simple value and for an identification of another metadata, both
    /// before anything is stamped. An identification made
    /// before a failure stays in the metadata as the current generation.
    void commit() override;
    /// Forgets the current generation: the next commit with changes starts
    /// a new one.
    void reset();
    /// Makes identification (null: none) the current generation; the next
    /// commits stamp its ThisGenerationUID and create no identification.
    void setIdentification(Structural::Identification* identification);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel

#endif
