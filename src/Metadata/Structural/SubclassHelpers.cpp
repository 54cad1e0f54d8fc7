/*
 * Finds a partition's preface by its key and returns it with its concrete type.
 */
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>

#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/Visitors/GetMetadataSetVisitor.h>

#include "Exceptions/Raise.h"

#include <vector>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

Preface* findPreface(PartitionMetadata const& metadata)
{
    // With several matches the first is used; with none the lookup throws NotFound and does not
    // return null.
    std::vector<MetadataSet*> const sets = metadata.find(StructuralMetadataKeys::preface());
    if (sets.empty())
        KAVREL_THROW(Exceptions::NotFound, "Didn't find MetadataSet with specified key.");
    Visitors::GetMetadataSetVisitor<Preface> visitor;
    // The visitor recovers the Preface type; a set of another class under this key trips the
    // assertion below.
    sets.front()->accept(visitor);
    Preface* preface = visitor.get();
    KAVREL_ASSERT(preface != nullptr, "preface != 0");
    return preface;
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
