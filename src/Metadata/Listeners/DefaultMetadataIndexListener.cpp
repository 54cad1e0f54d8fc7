#include <Kavrel/Metadata/Listeners/DefaultMetadataIndexListener.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <array>
#include <cstring>
#include <set>
#include <vector>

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
        for (Types::UniversalLabel const& target : targets_)
        {
            std::array<unsigned char, 16> bytes;
            std::memcpy(bytes.data(), target.rawBuffer(), 16);
            bytes_.push_back(bytes);
        }
    }

    std::set<Types::UniversalLabel> targets_;
    /// The same labels as bytes: asked for every value that loads, five
    /// comparisons of 16 bytes beat a walk of the set.
    std::vector<std::array<unsigned char, 16>> bytes_;
};

DefaultMetadataIndexListener::DefaultMetadataIndexListener() : impl_(new Impl) {}

DefaultMetadataIndexListener::~DefaultMetadataIndexListener() = default;

bool DefaultMetadataIndexListener::isTarget(Types::UniversalLabel const& label) const
{
    unsigned char const* const bytes = label.rawBuffer();
    for (std::array<unsigned char, 16> const& target : impl_->bytes_)
        if (std::memcmp(target.data(), bytes, 16) == 0)
            return true;
    return false;
}

} // namespace Listeners
} // namespace Metadata
} // namespace Kavrel
