#include <Kavrel/Metadata/Listeners/NullCommitableListener.h>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

NullCommitableListener::NullCommitableListener() {}

NullCommitableListener::~NullCommitableListener() {}

void NullCommitableListener::metadataSetKey(KLV::Key&) {}

void NullCommitableListener::createdMetadataSet(MetadataSet*) {}

void NullCommitableListener::removedMetadataSet(MetadataSet*) {}

void NullCommitableListener::addedElement(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                          Types::BaseType const&)
{
}

void NullCommitableListener::updatedElement(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                            Types::SimpleDataType const&, Types::SimpleDataType const&)
{
}

void NullCommitableListener::updatedElement(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                            Types::Collection const&, Types::Collection const&)
{
}

void NullCommitableListener::updatedElementCollection(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                                      Types::Collection const&, unsigned int, Types::BaseType const*)
{
}

void NullCommitableListener::removedElement(MetadataSet&, MetaMetadata::MetaElement const*, Element&,
                                            Types::BaseType const&)
{
}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
