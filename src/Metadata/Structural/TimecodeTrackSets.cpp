#include "Metadata/Structural/TimecodeTrackSets.h"

#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataSetOwner.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Types/Reference.h>

#include <algorithm>
#include <vector>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

namespace
{

/// The element of label, or null when the set's class has no such property.
Element const* elementOf(MetadataSet const& set, Types::UniversalLabel const& label)
{
    MetadataSet::ConstElementIterator const it =
        std::find_if(set.begin(), set.end(), [&](MetadataSet::ElementMap::value_type const& entry) {
            return entry.first == label;
        });
    return it == set.end() ? nullptr : it->second;
}

} // namespace

bool isTimeCodeTrackSet(MetadataSet const& track)
{
    MetadataSetOwner const* owner = track.owner();
    ReferenceElement const* sequenceElement =
        dynamic_cast<ReferenceElement const*>(elementOf(track, StructuralMetadataULs::sequence()));
    if (owner == nullptr || sequenceElement == nullptr || sequenceElement->value() == nullptr)
        return false;
    std::vector<MetadataSet*> const sequences =
        owner->find(MetadataULs::instanceUID(), sequenceElement->value()->uuid());
    if (sequences.empty())
        return false;
    SimpleElement const* definition =
        dynamic_cast<SimpleElement const*>(elementOf(*sequences.front(), StructuralMetadataULs::dataDefinition()));
    if (definition == nullptr || definition->value() == nullptr || definition->value()->serializedSize() != 16)
        return false;
    return isTimecodeDataDefinition(Types::UniversalLabel(definition->value()->rawBuffer()));
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
