#include <Kavrel/Metadata/Listeners/DefaultMetadataIndexListener.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <set>

namespace Kavrel
{
namespace Metadata
{
namespace Listeners
{

class DefaultMetadataIndexListener::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl() { setupMap(); }

    /// The labels by which sets refer to each other by value.
    void setupMap()
    {
        targets_.insert(MetadataULs::instanceUID());
        targets_.insert(MetadataULs::thisGenerationUID());
        targets_.insert(MetadataULs::linkedPackageUID());
        targets_.insert(MetadataULs::trackID());
        targets_.insert(MetadataULs::packageUID());
    }

    std::set<Types::UniversalLabel> targets_;
};

DefaultMetadataIndexListener::DefaultMetadataIndexListener() : impl_(new Impl) {}

DefaultMetadataIndexListener::~DefaultMetadataIndexListener() = default;

bool DefaultMetadataIndexListener::isTarget(Types::UniversalLabel const& label) const
{
    return impl_->targets_.count(label) != 0;
}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
