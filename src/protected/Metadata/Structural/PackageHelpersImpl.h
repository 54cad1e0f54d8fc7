#ifndef KAVREL_PROTECTED_METADATA_STRUCTURAL_PACKAGEHELPERSIMPL_H
#define KAVREL_PROTECTED_METADATA_STRUCTURAL_PACKAGEHELPERSIMPL_H

// What the package and preface helpers share.

#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/Structural/Visitors/GetMetadataSetVisitor.h>

namespace Kavrel
{
namespace Types
{
class UniversalLabel;
}
namespace Metadata
{
namespace Structural
{

class Track;

namespace Detail
{

/// set as a T (its class T or one that forwards to T), or null; null for a
/// null set.
template <class T>
T* narrowSet(MetadataSet* set)
{
    if (set == nullptr)
        return nullptr;
    Visitors::GetMetadataSetVisitor<T> visitor;
    set->accept(visitor);
    return visitor.get();
}

/// The DataDefinition of the track's sequence; null for a null track, a track
/// without sequence and a sequence without DataDefinition.
Types::UniversalLabel const* trackDataDefinition(Track const* track);

} // namespace Detail
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
