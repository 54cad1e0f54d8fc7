/*
 * Gives each listener event a body that does nothing, so that a derived class overrides just the
 * events it needs. The class stays abstract, because commit() is still pure virtual from
 * CommitableListener. A handler whose signature differs from the one here is a new function, and
 * the event still ends in the empty body; writing override turns that slip into a compile error.
 */
#ifndef KAVREL_METADATA_LISTENERS_NULLCOMMITABLELISTENER_H
#define KAVREL_METADATA_LISTENERS_NULLCOMMITABLELISTENER_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Listeners/CommitableListener.h>
#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

/// A commitable listener that ignores every event: a base for commitable
/// listeners that want only some of them. commit() stays for the derived
/// class to give.
class KAVREL_API NullCommitableListener : public CommitableListener
{
    KAVREL_ALLOCATION_OPERATORS
public:
    NullCommitableListener();
    ~NullCommitableListener() override;

    // LastModifiedDateUpdaterListener inherits this handler and createdMetadataSet unchanged and
    // overrides the others.
    void metadataSetKey(KLV::Key& key) override;
    void createdMetadataSet(MetadataSet* set) override;
    void removedMetadataSet(MetadataSet* set) override;
    void addedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                      Types::BaseType const& value) override;
    // Declaring just one updatedElement overload in a derived class hides the other from calls
    // through the derived type; virtual calls through a base reference still reach both.
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::SimpleDataType const& oldValue, Types::SimpleDataType const& newValue) override;
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::Collection const& oldValue, Types::Collection const& newValue) override;
    void updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                  Types::Collection const& collection, unsigned int index,
                                  Types::BaseType const* item) override;
    void removedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::BaseType const& value) override;
};

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel

#endif
