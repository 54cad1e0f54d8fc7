#ifndef KAVREL_METADATA_LISTENERS_LASTMODIFIEDDATEUPDATERLISTENER_H
#define KAVREL_METADATA_LISTENERS_LASTMODIFIEDDATEUPDATERLISTENER_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Listeners/NullCommitableListener.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

/// Stamps the time: records the sets modified in one partition metadata
/// (the first whose event it hears; events of another throw
/// Exceptions::Assertion), and on commit() writes
/// the current date, one timestamp for the whole commit, into the
/// PackageModifiedDate of every package and the LastModifiedDate of the
/// Preface found at or above a modified set in the strong-reference tree: a
/// changed track stamps its package and, through the content storage, the
/// Preface. Registered with replay, the first commit stamps everything.
///
/// It keeps, from the first commit on, which sets hold a strong reference to
/// which InstanceUID, learnt from the events it hears, so that a commit
/// costs in proportion to the sets changed and their ancestors, not to the
/// size of the metadata. The climb visits each set once, so that a reference
/// cycle or duplicate InstanceUIDs (a damaged file) cannot make it go on for
/// ever. What it knows comes from the events alone: once removed from the
/// metadata it misses the references changed meanwhile, so a commit after
/// registering it again can leave out a package above a set linked in
/// while it was away; a new listener starts from what the metadata holds.
/// It borrows the metadata and owns only its records.
class KAVREL_API LastModifiedDateUpdaterListener : public NullCommitableListener
{
    KAVREL_ALLOCATION_OPERATORS
public:
    LastModifiedDateUpdaterListener();
    ~LastModifiedDateUpdaterListener() override;
    LastModifiedDateUpdaterListener(LastModifiedDateUpdaterListener const&) = delete;
    LastModifiedDateUpdaterListener& operator=(LastModifiedDateUpdaterListener const&) = delete;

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

    /// Stamps the packages and the Preface above the sets modified since the
    /// last successful commit (nothing happens without any). A refused stamp
    /// (another listener throws) passes through with the records kept; the
    /// stamps written before it stay.
    void commit() override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel

#endif
