#ifndef KAVREL_METADATA_DARKPARSEDGROUP_H
#define KAVREL_METADATA_DARKPARSEDGROUP_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Metadata/MetadataSet.h>

#include <memory>

namespace Kavrel
{
namespace Metadata
{

class DarkMetadataSet;
class MetadataSetOwner;
class PartitionDictionary;

/// A local set whose key the meta-dictionary lacks, read item by item: a
/// metadata set without a class, so that every item it loads becomes an
/// invalid element, misplaced (its value decoded) when the meta-dictionary
/// knows the item's label and unknown (its bytes kept) otherwise. Its
/// InstanceUID and ObjectClass come from misplaced items of those labels. Its
/// items are written only when serialize is asked for invalid elements;
/// otherwise it writes its key and a length of 0.
class KAVREL_API DarkParsedGroup : public MetadataSet
{
public:
    /// No elements yet; BER width 4 until load takes the width read.
    DarkParsedGroup(KLV::Key const& key, MetadataSetOwner* owner);
    ~DarkParsedGroup() override;

    /// The items of raw, loaded strictly, as a group of the owner; null when
    /// raw's key does not give 2-byte tags with 1-, 2- or 4-byte item
    /// lengths, or when its items cannot be loaded (one cut off inside its
    /// tag or length, among others): the caller then keeps raw as it is, so
    /// that no set read is lost. raw is not changed; the group takes its BER
    /// width. Only Exceptions::Assertion and Exceptions::BadAlloc pass
    /// through.
    static std::unique_ptr<DarkParsedGroup> parse(DarkMetadataSet const& raw, PartitionDictionary const& dictionary,
                                                  MetadataSetOwner* owner);
};

} // namespace Metadata
} // namespace Kavrel

#endif
