#include <Kavrel/Metadata/Listeners/NullMetadataListener.h>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

NullMetadataListener::NullMetadataListener() {}

NullMetadataListener::~NullMetadataListener() {}

void NullMetadataListener::metadataSetKey(KLV::Key&) {}

void NullMetadataListener::createdMetadataSet(MetadataSet*) {}

void NullMetadataListener::removedMetadataSet(MetadataSet*) {}

void NullMetadataListener::addedElement(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                        Types::BaseType const&)
{
}

void NullMetadataListener::updatedElement(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                          Types::SimpleDataType const&, Types::SimpleDataType const&)
{
}

void NullMetadataListener::updatedElement(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                          Types::Collection const&, Types::Collection const&)
{
}

void NullMetadataListener::updatedElementCollection(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                                    Types::Collection const&, unsigned int, Types::BaseType const*)
{
}

void NullMetadataListener::removedElement(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                          Types::BaseType const&)
{
}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
