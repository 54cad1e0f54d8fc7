// Loads arbitrary header-metadata bytes into partition metadata with the
// standard dictionary, the way a partition's header metadata is read:
// a primer pack, then sets up to the end of the input. Nothing may crash,
// leak, allocate for bytes that are not there or fail an internal check; a
// set whose loading fails leaves nothing behind; every filed set is found
// through the index by its InstanceUID, and the index names only filed sets;
// the lookups, the parents, a rebuilt index and the removal of every set
// keep all of that true.
//
// Input: KLV packets. A first packet with a primer pack key is the primer;
// without one, every static tag of the dictionary is primed and the first
// packet is a set like the others.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/Metadata/Listeners/MetadataIndexListener.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/UUID.h>

#include "HeaderMetadataFuzzing.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

using namespace Kavrel;
namespace Md = Kavrel::Metadata;

namespace
{

using HeaderMetadataFuzzing::check;
using HeaderMetadataFuzzing::internal;
using HeaderMetadataFuzzing::MAXIMUM_PACKETS;
using HeaderMetadataFuzzing::staticPrimer;

std::set<Md::MetadataSet const*> filed(Md::PartitionMetadata const& metadata)
{
    std::set<Md::MetadataSet const*> sets;
    for (Md::PartitionMetadata::const_iterator it = metadata.begin(); it != metadata.end(); ++it)
    {
        check(it->first == it->second->key(), "a set is filed under another key than its own");
        check(it->second->owner() == &metadata, "a filed set has another owner");
        sets.insert(it->second);
    }
    check(sets.size() == metadata.size(), "a set is filed twice");
    return sets;
}

/// The index finds every filed set by its InstanceUID and names no set that
/// is not filed.
void checkIndex(Md::PartitionMetadata const& metadata)
{
    std::set<Md::MetadataSet const*> const sets = filed(metadata);
    for (Md::MetadataSet const* set : sets)
    {
        Types::UUID const* uuid = set->instanceUID();
        if (uuid == nullptr)
            continue;
        std::vector<Md::MetadataSet*> const found = metadata.find(Md::MetadataULs::instanceUID(), *uuid);
        check(std::find(found.begin(), found.end(), set) != found.end(), "a filed set is not in the index");
        for (Md::MetadataSet const* other : found)
            check(sets.count(other) == 1, "the index names a set that is not filed");
        std::vector<Md::MetadataSet*> const sameKey = metadata.find(set->key());
        check(std::find(sameKey.begin(), sameKey.end(), set) != sameKey.end(), "a filed set is not found by key");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    DataIO::Memory::MemoryDataSource source(data, size);
    KLV::Reader reader(source);
    std::unique_ptr<Md::PartitionMetadata> metadata;
    unsigned long long loaded = 0;
    for (unsigned int n = 0; n < MAXIMUM_PACKETS && !source.endOfStream(); ++n)
    {
        std::unique_ptr<KLV::Packet> packet;
        try
        {
            unsigned long long skipped = 0;
            packet = reader.nextKLV(skipped, 0);
        }
        catch (Exceptions::BaseException const& e)
        {
            check(!internal(e), "reading a packet failed an internal check");
            break;
        }
        if (n == 0)
        {
            std::unique_ptr<Packs::PrimerPack> primer;
            bool const primerFirst = Packs::isPrimerPack(packet->key());
            try
            {
                primer = primerFirst ? std::unique_ptr<Packs::PrimerPack>(new Packs::PrimerPack(*packet))
                                     : staticPrimer();
            }
            catch (Exceptions::BaseException const& e)
            {
                check(!internal(e), "reading a primer failed an internal check");
                return 0;
            }
            metadata.reset(new Md::PartitionMetadata(std::unique_ptr<Md::PartitionDictionary>(
                new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer)))));
            if (primerFirst)
                continue;
        }
        if (KLV::isFillItem(packet->key()))
            continue;
        unsigned int const before = metadata->size();
        long const darkBefore = std::distance(metadata->darkBegin(), metadata->darkEnd());
        try
        {
            Md::MetadataSet* set = metadata->load(*packet);
            long const dark = std::distance(metadata->darkBegin(), metadata->darkEnd());
            if (set != nullptr)
                check(metadata->size() == before + 1 && dark == darkBefore, "a loaded set was not filed alone");
            else
                check(metadata->size() == before && dark == darkBefore + 1, "a dark set was not kept alone");
            ++loaded;
        }
        catch (Exceptions::BaseException const& e)
        {
            check(!internal(e), "loading a set failed an internal check");
            check(metadata->size() == before && std::distance(metadata->darkBegin(), metadata->darkEnd()) == darkBefore,
                  "a failed load left a set behind");
        }
    }
    if (!metadata)
        return 0;
    check(loaded == metadata->size() + static_cast<unsigned long long>(
                                           std::distance(metadata->darkBegin(), metadata->darkEnd())),
          "a loaded set went missing");
    checkIndex(*metadata);

    // Parents name filed sets only.
    std::set<Md::MetadataSet const*> const sets = filed(*metadata);
    std::vector<Types::UUID> uuids;
    for (Md::MetadataSet const* set : sets)
    {
        std::vector<Md::MetadataSet const*> parents;
        unsigned int const count = static_cast<Md::PartitionMetadata const&>(*metadata).parentSets(set, parents);
        check(count == parents.size(), "parentSets counted other than it appended");
        for (Md::MetadataSet const* parent : parents)
            check(sets.count(parent) == 1, "a parent is not filed");
        if (set->instanceUID() != nullptr)
            uuids.push_back(*set->instanceUID());
    }

    // A rebuilt index knows what the first one knew.
    metadata->setMetadataIndexListener(Templates::SharedPtr<Md::Listeners::MetadataIndexListener>());
    checkIndex(*metadata);

    // Every set with an InstanceUID can be removed, one by one.
    for (Types::UUID const& uuid : uuids)
    {
        unsigned int const before = metadata->size();
        check(metadata->removeMetadataSet(uuid), "a set with an InstanceUID could not be removed");
        check(metadata->size() == before - 1, "a removal took another count of sets");
    }
    checkIndex(*metadata);
    for (Md::PartitionMetadata::const_iterator it = metadata->begin(); it != metadata->end(); ++it)
        check(it->second->instanceUID() == nullptr, "a set with an InstanceUID was left");
    return 0;
}
