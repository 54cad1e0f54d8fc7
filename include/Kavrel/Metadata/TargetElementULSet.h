#ifndef KAVREL_METADATA_TARGETELEMENTULSET_H
#define KAVREL_METADATA_TARGETELEMENTULSET_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Metadata
{

/// The labels of the properties by which sets are identified and named by
/// references: InstanceUID, ThisGenerationUID, LinkedPackageUID, TrackID and
/// PackageUID. One process-wide table, created on first use.
class KAVREL_API TargetElementULSet
{
public:
    /// The table; created under the global lock, destroyed at shut-down.
    static TargetElementULSet const& instance();

    virtual ~TargetElementULSet();
    /// True for exactly the five labels.
    virtual bool isTarget(Types::UniversalLabel const& label) const = 0;

protected:
    TargetElementULSet() = default;
    TargetElementULSet(TargetElementULSet const&) = delete;
    TargetElementULSet& operator=(TargetElementULSet const&) = delete;
};

} // namespace Metadata
} // namespace Kavrel

#endif
