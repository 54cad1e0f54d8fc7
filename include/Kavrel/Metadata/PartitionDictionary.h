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
/// the label a local tag read from a file stands for, the tag a label is
/// written under, and new tags for labels the primer does not hold yet.
/// Owns the primer pack and shares the dictionary, which it only reads.
///
/// Tags order as 16-bit big-endian numbers. 00.00 is never resolved nor
/// handed out; 00.01 to 7F.FF are static tags, assigned by the
/// meta-dictionary; 80.00 to FF.FF are dynamic tags, meaningful only through
/// the primer, and handed out here from 80.00 upward, each at most once over
/// the dictionary's life. Not copyable; one thread at a time.
class KAVREL_API PartitionDictionary
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes primer over. A null dictionary or primer throws
    /// Exceptions::Assertion (what was taken is destroyed).
    PartitionDictionary(Templates::SharedPtr<MetaMetadata::Dictionary> dictionary,
                        std::unique_ptr<Packs::PrimerPack> primer);
    ~PartitionDictionary();
    PartitionDictionary(PartitionDictionary const&) = delete;
    PartitionDictionary& operator=(PartitionDictionary const&) = delete;

    Packs::PrimerPack const& primer() const;
    Templates::SharedPtr<MetaMetadata::Dictionary> dictionary() const;

    /// The primer's tag for label; never null. The meta-dictionary is not
    /// asked: a label is written only under a tag that the primer explains.
    /// Exceptions::LocalTagNotFound when the primer lacks it, or gives it
    /// 00.00 (under
    /// which nothing written could be read back).
    Types::LocalTag const* find(Types::UniversalLabel const& label) const;

    /// The label of a tag read from a file; never null. Strict resolution
    /// demands the tag in the primer and, for a static tag from 01.00 up,
    /// the primer's label equal to the meta-dictionary's; lenient resolution
    /// takes the primer's label first and falls back to the meta-dictionary
    /// for static tags. A dynamic tag the primer lacks is remembered, so that
    /// findOrGenerate never hands it out: an item kept with that tag (an
    /// unknown one) is not read back as another label's value once written.
    /// Throws, changing nothing else:
    /// - Exceptions::InvalidLocalTag for 00.00;
    /// - Exceptions::NotFoundInPrimer, naming the tag, for a tag not in the
    ///   primer (strict) or a dynamic tag not in the primer (lenient);
    /// - Exceptions::LocalTagNotFound, naming the tag, for a static tag the
    ///   meta-dictionary lacks;
    /// - Exceptions::UniversalLabelCollision (strict) when the primer maps a
    ///   static tag to another label than the meta-dictionary.
    Types::UniversalLabel const* find(Types::LocalTag const& tag, bool strict) const;

    /// The tag label is written under, added to the primer when missing: the
    /// primer's tag, else the meta-dictionary's static tag, else the next
    /// dynamic tag that neither the primer nor the meta-dictionary uses, nor
    /// an item read under a tag that find could not resolve.
    /// Never null, and the primer then gives the returned tag back for label.
    /// A static tag that the primer already maps to another label is not
    /// handed out: the label gets a dynamic tag instead, so that what is
    /// written under the tag reads back as label. A label the primer gives
    /// 00.00 gets a tag as one it lacks, and its 00.00 entry is removed.
    /// Exceptions::InvalidLocalTag once every
    /// dynamic tag up to FF.FF has been handed out or skipped; the primer is
    /// then unchanged.
    Types::LocalTag const* findOrGenerate(Types::UniversalLabel const& label);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
