#ifndef KAVREL_METADATA_LISTENERS_METADATACUSTOMSERIALIZATIONLISTENER_H
#define KAVREL_METADATA_LISTENERS_METADATACUSTOMSERIALIZATIONLISTENER_H

#include <Kavrel/Export.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <vector>

namespace Kavrel
{
namespace Metadata
{

class GenericMetadataSet;

namespace Listeners
{

/// The client's say in the custom serialization order: it receives every set
/// the header metadata writes after the Preface (the raw dark sets among
/// them when they are written), in key order, and leaves in the list the
/// sets to write, in the order to write them. It may reorder, remove and add
/// entries; a null entry left in the list refuses the write there. The
/// library implements none.
class KAVREL_API MetadataCustomSerializationListener
{
public:
    virtual ~MetadataCustomSerializationListener();
    virtual void sortMetadataSets(std::vector<Templates::SharedPtr<GenericMetadataSet>>& sets) = 0;
};

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel

#endif
