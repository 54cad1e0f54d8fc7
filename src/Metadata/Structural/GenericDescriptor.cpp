/*
 * Defines the abstract base of the descriptors, holding arrays of references to locators and
 * sub-descriptors.
 */
#include <Kavrel/Metadata/Structural/GenericDescriptor.h>

#include <Kavrel/Metadata/Structural/Locator.h>
#include <Kavrel/Metadata/Structural/SubDescriptor.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The arrays are typed by base class, so any kind of SubDescriptor fits. AVCSubDescriptor, for
// example, is attached next to the properties of a picture descriptor.
KAVREL_STRUCTURAL_ABSTRACT_CLASS(GenericDescriptor, TrackableMetadataSet)
KAVREL_STRUCTURAL_ACCEPT(GenericDescriptor)

KAVREL_STRUCTURAL_ARRAY_REFS(GenericDescriptor, locatorsCount, locator, addLocator, removeLocator, Locator, locators)
KAVREL_STRUCTURAL_ARRAY_REFS(GenericDescriptor, linkedSubDescriptorsCount, linkedSubDescriptor, addLinkedSubDescriptor,
                             removeLinkedSubDescriptor, SubDescriptor, subDescriptors)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
