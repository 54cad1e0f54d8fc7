#ifndef KAVREL_METADATA_LISTENERS_DEFAULTMETADATAINDEXLISTENER_H
#define KAVREL_METADATA_LISTENERS_DEFAULTMETADATAINDEXLISTENER_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Listeners/BaseMetadataIndexListener.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

/// The index every partition metadata starts with. It indexes the five
/// labels through which header-metadata sets refer to each other by value:
/// InstanceUID (strong and weak references), ThisGenerationUID (generation
/// links), LinkedPackageUID (essence container data), TrackID and
/// PackageUID (source clips and content storage).
class KAVREL_API DefaultMetadataIndexListener : public BaseMetadataIndexListener
{
public:
    /// An empty index over the five labels.
    DefaultMetadataIndexListener();
    ~DefaultMetadataIndexListener() override;

    /// True for the five labels (bytewise equality).
    bool isTarget(Types::UniversalLabel const& label) const override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel

#endif
