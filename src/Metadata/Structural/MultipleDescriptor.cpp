/*
 * Defines the descriptor that groups several FileDescriptors by reference. PackageHelpers.cpp
 * walks them by index, from 0 up to subDescriptorsCount, and skips null entries.
 */
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>

#include <Kavrel/Metadata/Structural/FileDescriptor.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

KAVREL_STRUCTURAL_LEAF_CLASS(MultipleDescriptor, FileDescriptor, multipleDescriptor)
KAVREL_STRUCTURAL_ACCEPT(MultipleDescriptor)

KAVREL_STRUCTURAL_ARRAY_REFS(MultipleDescriptor, subDescriptorsCount, subDescriptor, addSubDescriptor,
                             removeSubDescriptor, FileDescriptor, subDescriptorUIDs)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
