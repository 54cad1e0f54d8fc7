#ifndef KAVREL_METADATA_PARTITIONDICTIONARY_H
#define KAVREL_METADATA_PARTITIONDICTIONARY_H

#include <Kavrel/Export.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <memory>

namespace Kavrel
{
namespace Metadata
{

/// The primer pack of one partition joined to the client's meta-dictionary:
/// the local tag a label is written under. Owns the primer pack and shares
/// the dictionary.
class KAVREL_API PartitionDictionary
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes primer over. A null dictionary throws Exceptions::Assertion
    /// "dictionary.get () != 0", a null primer Exceptions::Assertion
    /// "primer.get () != 0" (what was taken is destroyed).
    PartitionDictionary(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
                        std::unique_ptr<Packs::PrimerPack> primer);
    ~PartitionDictionary();
    PartitionDictionary(PartitionDictionary const&) = delete;
    PartitionDictionary& operator=(PartitionDictionary const&) = delete;

    Packs::PrimerPack const& primer() const;
    Templates::SharedPtr<MetaMetadata::Dictionary> dictionary() const;

    /// The primer's tag for label; never null. The meta-dictionary is not
    /// asked: a label is written only under a tag that the primer explains.
    /// Exceptions::LocalTagNotFound "No LocalTag defined for this
    /// UniversalLabel" when the primer lacks it.
    Types::LocalTag const* find(Types::UniversalLabel const& label) const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
