#ifndef KAVREL_METADATA_METADATASETFACTORY_H
#define KAVREL_METADATA_METADATASETFACTORY_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace KLV
{
class Key;
}
namespace MetaMetadata
{
class MetaMetadataSet;
}
namespace Metadata
{

class MetadataSet;
class MetadataSetOwner;

/// The process-wide choice of the class a set is made of, by set key: a key
/// registered with a creator gets whatever that creator builds (a typed
/// class with accessors, say); any other key gets a plain MetadataSet.
/// Partition metadata asks it for every set it loads or creates.
///
/// The factory is created under the global singleton lock on the first
/// instance() and destroyed at shut-down. Its registrations are not locked:
/// register creators before any header metadata is loaded or built, never
/// while another thread creates sets.
class KAVREL_API MetadataSetFactory
{
public:
    /// Builds a new set for key of class metaMetadataSet belonging to owner;
    /// the caller owns the result. The key is that of the set being made.
    typedef MetadataSet* (*Creator)(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                                    MetadataSetOwner* owner);

    /// The one factory, created on first use; never null. After
    /// Initializer::shutdown() the next call creates a new one, without the
    /// registrations clients made on the old one.
    static MetadataSetFactory* instance();

    virtual ~MetadataSetFactory();

    /// A new set for key, owned by the caller: the registered creator's, else
    /// MetadataSet(key, metaMetadataSet, owner). The set's constructor's
    /// exceptions pass through (Exceptions::InvalidMetadataSet for a class
    /// of another key, among them); nothing is returned then.
    virtual MetadataSet* create(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                                MetadataSetOwner* owner) = 0;

    /// Registers creator for key, replacing the one registered before; sets
    /// already made are not touched. Always true.
    virtual bool registerFactory(KLV::Key const& key, Creator creator) = 0;

protected:
    MetadataSetFactory();
    MetadataSetFactory(MetadataSetFactory const&) = delete;
    MetadataSetFactory& operator=(MetadataSetFactory const&) = delete;
};

} // namespace Metadata
} // namespace Kavrel

#endif
