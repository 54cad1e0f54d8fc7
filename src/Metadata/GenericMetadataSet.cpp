/*
 * Gives a MetadataSet and a DarkMetadataSet one common read interface. A public constructor checks
 * its pointer and builds an Impl whose four member-function pointers all name the Set variants or
 * all name the Dark ones. Each public operation then calls through its pointer without testing the
 * kind again. The wrapped set is held by plain pointer and not deleted here, so it must outlive
 * the view.
 */
#include <Kavrel/Metadata/GenericMetadataSet.h>

#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/MetadataSet.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Metadata
{

/// The four operations are chosen once, when the view is made, for the kind
/// of set it wraps.
class GenericMetadataSet::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef void (Impl::*Serialize)(DataIO::DataSink&, PartitionDictionary const&, bool) const;
    typedef KLV::Key const& (Impl::*Key)() const;
    typedef Types::UUID const* (Impl::*InstanceUID)() const;
    typedef unsigned long long (Impl::*SerializedSize)() const;

    explicit Impl(MetadataSet const* set)
        : metadataSet_(set), darkMetadataSet_(nullptr), serialize_(&Impl::serializeSet), key_(&Impl::keySet),
          instanceUID_(&Impl::instanceUIDSet), serializedSize_(&Impl::serializedSizeSet)
    {
    }

    explicit Impl(DarkMetadataSet const* set)
        : metadataSet_(nullptr), darkMetadataSet_(set), serialize_(&Impl::serializeDark), key_(&Impl::keyDark),
          instanceUID_(&Impl::instanceUIDDark), serializedSize_(&Impl::serializedSizeDark)
    {
    }

    void serializeSet(DataIO::DataSink& sink, PartitionDictionary const& dictionary, bool withInvalid) const
    {
        metadataSet_->serialize(sink, dictionary, withInvalid);
    }
    // A dark set is written without a dictionary, so both the dictionary and withInvalid are
    // ignored.
    void serializeDark(DataIO::DataSink& sink, PartitionDictionary const&, bool) const
    {
        darkMetadataSet_->serialize(sink);
    }
    KLV::Key const& keySet() const { return metadataSet_->key(); }
    KLV::Key const& keyDark() const { return darkMetadataSet_->key(); }
    Types::UUID const* instanceUIDSet() const { return metadataSet_->instanceUID(); }
    // Null tells the caller that a dark set offers no InstanceUID, so test the result before using
    // it.
    Types::UUID const* instanceUIDDark() const { return nullptr; }
    unsigned long long serializedSizeSet() const { return metadataSet_->serializedSize(true); }
    unsigned long long serializedSizeDark() const { return darkMetadataSet_->serializedSize(); }

    // Exactly one of these two is non-null, and it must match the variants chosen below, which
    // dereference it unchecked.
    MetadataSet const* metadataSet_;
    DarkMetadataSet const* darkMetadataSet_;
    Serialize serialize_;
    Key key_;
    InstanceUID instanceUID_;
    SerializedSize serializedSize_;
};

GenericMetadataSet::GenericMetadataSet(MetadataSet const* metadataSet)
{
    // Checked up front, since the Impl only stores the pointer and would first dereference it in a
    // later call.
    KAVREL_ASSERT(metadataSet != nullptr, "metadataSet != 0");
    impl_.reset(new Impl(metadataSet));
}

GenericMetadataSet::GenericMetadataSet(DarkMetadataSet const* darkMetadataSet)
{
    KAVREL_ASSERT(darkMetadataSet != nullptr, "darkMetadataSet != 0");
    impl_.reset(new Impl(darkMetadataSet));
}

GenericMetadataSet::~GenericMetadataSet() {}

Types::UUID const* GenericMetadataSet::instanceUID() const
{
    // The outer parentheses are required: a call binds tighter than .*, while -> and unary * bind
    // tighter still.
    return (*impl_.*impl_->instanceUID_)();
}

void GenericMetadataSet::serialize(DataIO::DataSink& sink, PartitionDictionary const& dictionary,
                                   bool withInvalid) const
{
    (*impl_.*impl_->serialize_)(sink, dictionary, withInvalid);
}

KLV::Key const& GenericMetadataSet::key() const
{
    return (*impl_.*impl_->key_)();
}

unsigned long long GenericMetadataSet::serializedSize() const
{
    return (*impl_.*impl_->serializedSize_)();
}

MetadataSet const* GenericMetadataSet::metadataSet() const
{
    // Null when the view wraps a dark set, so callers can use it to tell the kinds apart.
    return impl_->metadataSet_;
}

DarkMetadataSet const* GenericMetadataSet::darkMetadataSet() const
{
    return impl_->darkMetadataSet_;
}

} // namespace Metadata
} // namespace Kavrel
