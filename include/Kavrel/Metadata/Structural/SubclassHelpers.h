#ifndef KAVREL_METADATA_STRUCTURAL_SUBCLASSHELPERS_H
#define KAVREL_METADATA_STRUCTURAL_SUBCLASSHELPERS_H

#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Types/UUID.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

class Preface;

/// A new set of class T made by metadata for key (the class the set factory
/// registers for key, with a fresh InstanceUID, filed and announced to the
/// listeners). The failures of PartitionMetadata::createMetadataSet pass
/// through (Exceptions::NotFound for a key the meta-dictionary lacks, ...).
/// When the key's class is not T or derived from it, the new set is removed
/// again (the listeners hear of its removal after its creation), so that
/// nothing is left behind, and Exceptions::Assertion is thrown; a listener that
/// refuses that removal keeps the set filed.
template <class T>
T* createMetadataSet(PartitionMetadata& metadata, KLV::Key const& key)
{
    MetadataSet* set = metadata.createMetadataSet(key);
    T* ms = dynamic_cast<T*>(set);
    if (ms == nullptr)
    {
        // A copy: the set, and the value it holds, go with the removal.
        Types::UUID const uid(*set->instanceUID());
        try
        {
            metadata.removeMetadataSet(uid);
        }
        catch (...)
        {
            // The wrong class is the caller's fault and is what they hear of.
        }
        throw Exceptions::Assertion("ms != 0", "Metadata/Structural/SubclassHelpers", __LINE__);
    }
    return ms;
}

/// The Preface of metadata: the first set filed under the Preface key.
/// Exceptions::NotFound when there is none, Exceptions::Assertion when it is no
/// Preface.
KAVREL_API Preface* findPreface(PartitionMetadata const& metadata);

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
