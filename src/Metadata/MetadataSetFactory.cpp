#include <Kavrel/Metadata/MetadataSetFactory.h>

#include <Kavrel/Metadata/MetadataSet.h>

#include "Metadata/MetadataSetFactoryImpl.h"

namespace Kavrel
{
namespace Metadata
{

MetadataSetFactory::MetadataSetFactory() {}

MetadataSetFactory::~MetadataSetFactory() {}

MetadataSetFactory* MetadataSetFactory::instance()
{
    return Templates::Singleton<MetadataSetFactory_impl>::instance();
}

MetadataSetFactory_impl::MetadataSetFactory_impl() {}

MetadataSetFactory_impl::~MetadataSetFactory_impl() {}

MetadataSet* MetadataSetFactory_impl::create(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                                             MetadataSetOwner* owner)
{
    std::map<KLV::Key, Creator>::const_iterator it = creators_.find(key);
    if (it != creators_.end())
        return it->second(key, metaMetadataSet, owner);
    return new MetadataSet(key, metaMetadataSet, owner);
}

bool MetadataSetFactory_impl::registerFactory(KLV::Key const& key, Creator creator)
{
    creators_[key] = creator;
    return true;
}

} // namespace Metadata
} // namespace Kavrel
