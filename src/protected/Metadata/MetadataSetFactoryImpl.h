#ifndef KAVREL_PROTECTED_METADATA_METADATASETFACTORYIMPL_H
#define KAVREL_PROTECTED_METADATA_METADATASETFACTORYIMPL_H

#include <Kavrel/KLV/Key.h>
#include <Kavrel/Metadata/MetadataSetFactory.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Singleton.h>

#include <map>

namespace Kavrel
{
namespace Metadata
{

/// The one factory behind MetadataSetFactory::instance(): creators by key,
/// in key byte order, the structural classes registered on creation.
class MetadataSetFactory_impl : public MetadataSetFactory, public Templates::Singleton<MetadataSetFactory_impl>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    MetadataSetFactory_impl();
    ~MetadataSetFactory_impl() override;

    MetadataSet* create(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                        MetadataSetOwner* owner) override;
    bool registerFactory(KLV::Key const& key, Creator creator) override;
    /// Registers the concrete structural classes, each for its own key.
    void registerStructural();

private:
    std::map<KLV::Key, Creator> creators_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
