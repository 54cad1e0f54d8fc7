#ifndef KAVREL_METADATA_LISTENERS_BASEMETADATAINDEXLISTENER_H
#define KAVREL_METADATA_LISTENERS_BASEMETADATAINDEXLISTENER_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Listeners/MetadataIndexListener.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

/// An index of the simple values whose property label isTarget accepts: an
/// ordered multimap from (label, value) to the set holding the value. It
/// borrows the labels (of the meta-dictionary), the values and the sets and
/// copies none of them; it relies on the elements reporting a value's
/// removal or replacement while the value still exists. Values of arrays and
/// batches, and elements without a meta element, are never indexed.
///
/// Keys order by label bytes, then value size, then value bytes; the value's
/// type takes no part, so two values of different types with the same size
/// and bytes are one key. Entries with equal keys keep their insertion
/// order. Insertion, removal and lookup are logarithmic in the entries.
class KAVREL_API BaseMetadataIndexListener : public MetadataIndexListener
{
    KAVREL_ALLOCATION_OPERATORS
public:
    BaseMetadataIndexListener();
    ~BaseMetadataIndexListener() override;
    BaseMetadataIndexListener(BaseMetadataIndexListener const&) = delete;
    BaseMetadataIndexListener& operator=(BaseMetadataIndexListener const&) = delete;

    /// Do nothing.
    void metadataSetKey(KLV::Key& key) override;
    void createdMetadataSet(MetadataSet* set) override;
    void removedMetadataSet(MetadataSet* set) override;
    /// Indexes (metaElement's label, value) -> set when metaElement is not
    /// null, isTarget accepts its label and value is a simple value.
    void addedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                      Types::BaseType const& value) override;
    /// For a target label: drops set's entry of oldValue, indexes newValue.
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::SimpleDataType const& oldValue, Types::SimpleDataType const& newValue) override;
    /// Do nothing: collections are not indexed.
    void updatedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::Collection const& oldValue, Types::Collection const& newValue) override;
    void updatedElementCollection(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                                  Types::Collection const& collection, unsigned int index,
                                  Types::BaseType const* item) override;
    /// For a target label: drops set's entry of value (only that set's:
    /// other sets holding the same value stay).
    void removedElement(MetadataSet& set, MetaMetadata::MetaElement const* metaElement, Element& element,
                        Types::BaseType const& value) override;

    /// The sets of the entries whose label equals label and whose value has
    /// value's size and bytes, in index order. Changes nothing.
    std::vector<MetadataSet*> find(Types::UniversalLabel const& label,
                                   Types::SimpleDataType const& value) const override;
    void clear() override;
    void forgetMetadataSet(MetadataSet const* set) override;

    /// Whether values of label are indexed.
    virtual bool isTarget(Types::UniversalLabel const& label) const = 0;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel

#endif
