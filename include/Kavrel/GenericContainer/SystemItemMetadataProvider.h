#ifndef KAVREL_GENERICCONTAINER_SYSTEMITEMMETADATAPROVIDER_H
#define KAVREL_GENERICCONTAINER_SYSTEMITEMMETADATAPROVIDER_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace GenericContainer
{

class SystemMetadataPack;

/// A client's hook on the system metadata pack of a content package before
/// it is written. The library itself neither implements nor calls it.
class KAVREL_API SystemItemMetadataProvider
{
public:
    virtual ~SystemItemMetadataProvider();

    virtual void updateSystemMetadata(SystemMetadataPack& pack) = 0;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
