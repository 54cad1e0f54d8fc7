#include <Kavrel/Metadata/MetadataSet.h>

#include <Kavrel/KLV/Packet.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Metadata
{

void MetadataSet::load(KLV::Packet&, PartitionDictionary const&, bool)
{
    KAVREL_THROW(Exceptions::NotImplemented, "MetadataSet::load");
}

} // namespace Metadata
} // namespace Kavrel
