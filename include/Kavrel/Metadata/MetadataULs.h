#ifndef KAVREL_METADATA_METADATAULS_H
#define KAVREL_METADATA_METADATAULS_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Metadata
{

/// The few property labels that the header-metadata core itself reads.
class KAVREL_API MetadataULs
{
public:
    /// Sixteen zero bytes: no label.
    static Types::UniversalLabel const& null();
    /// 06.0e.2b.34.01.01.01.01.01.01.15.02.00.00.00.00
    static Types::UniversalLabel const& instanceUID();
    /// 06.0e.2b.34.01.01.01.02.05.20.07.01.01.00.00.00
    static Types::UniversalLabel const& thisGenerationUID();
    /// 06.0e.2b.34.01.01.01.02.06.01.01.06.01.00.00.00
    static Types::UniversalLabel const& linkedPackageUID();
    /// 06.0e.2b.34.01.01.01.02.01.07.01.01.00.00.00.00
    static Types::UniversalLabel const& trackID();
    /// 06.0e.2b.34.01.01.01.01.01.01.15.10.00.00.00.00
    static Types::UniversalLabel const& packageUID();
    /// 06.0e.2b.34.01.01.01.02.06.01.01.04.05.01.00.00, of the content storage.
    static Types::UniversalLabel const& packages();
};

} // namespace Metadata
} // namespace Kavrel

#endif
