/*
 * Turns the raw bytes of a dark metadata set into a group of separate elements when the layout can
 * be read. parse checks the field widths given by the key, wraps the bytes in an in-memory KLV
 * packet and lets load fill a new group; an empty pointer means the raw set stays the only form.
 */
#include <Kavrel/Metadata/DarkParsedGroup.h>

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace Metadata
{

DarkParsedGroup::DarkParsedGroup(KLV::Key const& key, MetadataSetOwner* owner) : MetadataSet(key, nullptr, owner) {}

DarkParsedGroup::~DarkParsedGroup() {}

std::unique_ptr<DarkParsedGroup> DarkParsedGroup::parse(DarkMetadataSet const& raw,
                                                        PartitionDictionary const& dictionary,
                                                        MetadataSetOwner* owner)
{
    KLV::Key const& key = raw.key();
    unsigned char const lengthWidth = key.lengthFieldLength();
    // Element::serialize writes two-byte tags and lengths of 1, 2 or 4 bytes, so other widths are
    // turned down before a group is built.
    if (key.localTagFieldLength() != 2 || (lengthWidth != 1 && lengthWidth != 2 && lengthWidth != 4))
        return std::unique_ptr<DarkParsedGroup>();

    DataIO::Slice const& bytes = *raw.value();
    DataIO::Memory::MemoryDataSource source(bytes.begin(), bytes.size());
    KLV::Packet packet(key, raw.berLength(), bytes.size(), source, 0);
    std::unique_ptr<DarkParsedGroup> group(new DarkParsedGroup(key, owner));
    try
    {
        group->load(packet, dictionary, true);
    }
    catch (Exceptions::Assertion const&)
    {
        // A failed assertion or exhausted memory says nothing about the layout, so both go on to
        // the caller; their handlers must stay ahead of the broader one below.
        throw;
    }
    catch (Exceptions::BadAlloc const&)
    {
        throw;
    }
    catch (Exceptions::BaseException const&)
    {
        // A layout that cannot be read, or an item the group cannot hold:
        // the caller keeps the raw bytes instead.
        return std::unique_ptr<DarkParsedGroup>();
    }
    return group;
}

} // namespace Metadata
} // namespace Kavrel
