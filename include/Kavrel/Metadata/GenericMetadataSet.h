#ifndef KAVREL_METADATA_GENERICMETADATASET_H
#define KAVREL_METADATA_GENERICMETADATASET_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/UUID.h>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}

namespace Metadata
{

class DarkMetadataSet;
class MetadataSet;
class PartitionDictionary;

/// One view over either a metadata set or a dark metadata set, so that the
/// sets of a partition can be put in one order of the client's choosing and
/// written. Borrows the set it wraps, which must outlive it. Clients may
/// derive from it and hold it through base pointers. Not copyable.
class KAVREL_API GenericMetadataSet
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// A view over set. Exceptions::Assertion for null.
    explicit GenericMetadataSet(MetadataSet const* metadataSet);
    /// A view over set. Exceptions::Assertion for null.
    explicit GenericMetadataSet(DarkMetadataSet const* darkMetadataSet);
    /// Frees the view only, never the set.
    virtual ~GenericMetadataSet();
    GenericMetadataSet(GenericMetadataSet const&) = delete;
    GenericMetadataSet& operator=(GenericMetadataSet const&) = delete;

    /// The set's InstanceUID; null for a dark set.
    virtual Types::UUID const* instanceUID() const;
    /// MetadataSet::serialize(sink, dictionary, withInvalid), or
    /// DarkMetadataSet::serialize(sink) (dictionary and flag unused), with
    /// their errors.
    virtual void serialize(DataIO::DataSink& sink, PartitionDictionary const& dictionary, bool withInvalid) const;

    KLV::Key const& key() const;
    /// MetadataSet::serializedSize(true), invalid elements counted, or
    /// DarkMetadataSet::serializedSize().
    unsigned long long serializedSize() const;

    /// The wrapped set, or null when the view is over a dark set.
    MetadataSet const* metadataSet() const;
    /// The wrapped dark set, or null when the view is over a metadata set.
    DarkMetadataSet const* darkMetadataSet() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
