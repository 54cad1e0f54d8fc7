/*
 * Answers whether a label is one of a small fixed set of identifying labels, through one shared
 * object behind an abstract interface.
 */
#include <Kavrel/Metadata/TargetElementULSet.h>

#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Singleton.h>

#include <set>

namespace Kavrel
{
namespace Metadata
{

namespace
{

class TargetElementULSet_impl : public TargetElementULSet, public Templates::Singleton<TargetElementULSet_impl>
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // The set is filled once here and not changed afterwards.
    TargetElementULSet_impl()
        : labels_{MetadataULs::instanceUID(), MetadataULs::thisGenerationUID(), MetadataULs::linkedPackageUID(),
                  MetadataULs::trackID(), MetadataULs::packageUID()}
    {
    }

    bool isTarget(Types::UniversalLabel const& label) const override { return labels_.count(label) != 0; }

private:
    std::set<Types::UniversalLabel> labels_;
};

} // namespace

TargetElementULSet const& TargetElementULSet::instance()
{
    // The Singleton qualifier is needed: both bases have a member named instance, so the
    // unqualified name would be ambiguous.
    return *TargetElementULSet_impl::Singleton::instance();
}

TargetElementULSet::~TargetElementULSet() {}

} // namespace Metadata
} // namespace Kavrel
