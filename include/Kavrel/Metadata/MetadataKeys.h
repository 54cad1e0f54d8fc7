#ifndef KAVREL_METADATA_METADATAKEYS_H
#define KAVREL_METADATA_METADATAKEYS_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>

namespace Kavrel
{
namespace Metadata
{

/// The set keys that the header-metadata core itself needs.
class KAVREL_API MetadataKeys
{
public:
    /// 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.2f.00
    static KLV::Key const& preface();
};

} // namespace Metadata
} // namespace Kavrel

#endif
