/*
 * Holds the shared code for linking one metadata set to another, with the ownership check that
 * such links need.
 */
#include "Metadata/Structural/StructuralMetadataSet_CommonImpl.h"

#include <Kavrel/Templates/Enforcement.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

namespace
{

// The inner quotes are part of the reported text.
char const* const sameOwner = "\"Both metadata sets must have the same owner\"";
char const* const sourceFile = "Metadata/Structural/StructuralMetadataSet_CommonImpl";

} // namespace

// The owner check runs before the try block, so its failure is not mistaken for a missing element.
void setReferencedMetadataSet(MetadataSet* set, Types::UniversalLabel const& label, MetadataSet const* target)
{
    KAVREL_STRUCTURAL_ASSERT(set != nullptr, "metadataSet != 0");
    // A null target empties the reference, as null empties every other
    // property; it has no owner to compare.
    if (target != nullptr)
        assertSameOwner(set, target, "metadataSet -> owner () == mSetToReference -> owner ()");
    try
    {
        ReferenceElement* element =
            Detail::findElement<ReferenceElement>(set, label, "referenceElementVisitor.get () != 0");
        element->set(target);
    }
    catch (Exceptions::NotFound const&)
    {
        // A set without this element points to a mismatch with the dictionary, so NotFound becomes
        // an assertion here.
        KAVREL_STRUCTURAL_ASSERT(false, "Element not found in Metadata Set! Check Dictionary.");
    }
}

// Both pointers are dereferenced untested, so callers handle null first. The line reported is the
// one in this function, which leaves the condition text to tell callers apart.
void assertSameOwner(MetadataSet const* set, MetadataSet const* other, char const* condition)
{
    if (set->owner() != other->owner())
        Templates::enforcementFailed<Exceptions::Assertion>(condition, sameOwner, sourceFile, __LINE__);
}

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
