/*
 * Builds the bytes of local sets, turns them into packets, loads them into a fresh
 * PartitionMetadata and records what its listeners are told. The helpers stack up: item frames one
 * value, instanceUIDItem and references build on uid, and sequenceValue joins them into a whole
 * set that loadSet hands over as a packet. A test finds the set again through byInstanceUID with
 * the same small number it was built from, because uuid wraps the bytes uid makes.
 * RecordingListener logs an event first and runs its hook afterwards, an order the tests that
 * refuse events depend on.
 */
#ifndef KAVREL_TESTS_PARTITIONMETADATA_PARTITIONMETADATAFIXTURES_H
#define KAVREL_TESTS_PARTITIONMETADATA_PARTITIONMETADATAFIXTURES_H

// Header metadata of one partition over the standard dictionary:
// local sets written by hand item by item, loaded packet by packet, and a
// listener that writes down every event it hears.

#include <Kavrel/Exceptions/NotFound.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/PartitionMetadataListener.h>
#include <Kavrel/Metadata/MetadataULs.h>
#include <Kavrel/Types/UUID.h>

#include "../MetadataSet/LocalSetFixtures.h"

#include <functional>
#include <string>
#include <vector>

namespace PartitionMetadataFixtures
{

using namespace LocalSetFixtures;
namespace K = Kavrel;

/// One item: 2-byte tag, 2-byte length, value.
inline Bytes item(Bytes const& tag, Bytes const& value)
{
    // The length is big-endian: 16 bytes give 00 10 and 300 bytes give 01 2c. Two bytes hold at
    // most 65535, so a longer value would be framed with a wrong length.
    Bytes length{static_cast<unsigned char>(value.size() >> 8), static_cast<unsigned char>(value.size() & 0xff)};
    return tag + length + value;
}

/// A recognisable 16-byte identifier.
inline Bytes uid(unsigned char n)
{
    // uid(1) is a0 followed by fifteen bytes 01. Different numbers give different identifiers,
    // because the last fifteen bytes all carry n.
    Bytes bytes(16, n);
    bytes[0] = 0xa0;
    return bytes;
}

// Must wrap exactly the bytes of uid(n), or a lookup would miss the sets loaded with that number.
inline K::Types::UUID uuid(unsigned char n)
{
    Bytes const bytes = uid(n);
    return K::Types::UUID(bytes.data());
}

// Twenty bytes in all: the tag 3c 0a, the length 00 10 and the sixteen bytes of uid(n).
inline Bytes instanceUIDItem(unsigned char n)
{
    return item(hex("3c 0a"), uid(n));
}

/// A batch or array of strong references: count, size 16, the identifiers.
inline Bytes references(std::vector<unsigned char> const& targets)
{
    // Only the last of the four count bytes is filled in, so the list may hold at most 255
    // targets. For {2, 3} the header is 00 00 00 02 00 00 00 10 and the whole value 8 + 32 = 40
    // bytes; for an empty list the header stands alone.
    Bytes bytes = hex("00 00 00") + Bytes{static_cast<unsigned char>(targets.size())} + hex("00 00 00 10");
    for (unsigned char n : targets)
        bytes = bytes + uid(n);
    return bytes;
}

/// A Sequence set: its InstanceUID, a duration and its components.
inline Bytes sequenceValue(unsigned char n, std::vector<unsigned char> const& components = {})
{
    // The duration is 0x64, that is 100. Without components the value has 20 + 12 + 12 = 44 bytes,
    // and the components item is still present with a count of zero.
    return instanceUIDItem(n) + item(hex("02 02"), hex("00 00 00 00 00 00 00 64")) +
           item(hex("10 01"), references(components));
}

// Every call makes a separate object, so no sets or listeners carry over between tests. Holding it
// by pointer lets a test choose the moment of destruction.
inline std::unique_ptr<K::Metadata::PartitionMetadata> emptyMetadata()
{
    return std::unique_ptr<K::Metadata::PartitionMetadata>(new K::Metadata::PartitionMetadata(partition()));
}

/// Loads value as one packet of key.
inline K::Metadata::MetadataSet* loadSet(K::Metadata::PartitionMetadata& metadata, K::KLV::Key const& key,
                                         Bytes const& value)
{
    // The packet lives only for this call, so a test that wants to look at it after loading builds
    // its own PacketOver. The returned set belongs to the metadata; the result is null when the
    // packet was kept as a raw dark set.
    PacketOver packet(key, value);
    return metadata.load(packet.packet());
}

// Goes through the metadata's own lookup by property and value, so it shows what the index
// currently answers.
inline std::vector<K::Metadata::MetadataSet*> byInstanceUID(K::Metadata::PartitionMetadata const& metadata,
                                                            unsigned char n)
{
    return metadata.find(K::Metadata::MetadataULs::instanceUID(), uuid(n));
}

/// The register symbol of the property (its meta-element's "name").
inline std::string shortLabel(K::MetaMetadata::MetaElement const* element)
{
    if (element == nullptr)
        return "?";
    try
    {
        std::wstring const name = element->getProperty(L"name");
        // Narrows each character by itself, which keeps the text only for plain ASCII names.
        return std::string(name.begin(), name.end());
    }
    catch (K::Exceptions::NotFound const&)
    {
        return "other";
    }
}

/// Writes down every event as one line: "key", "created", "removed",
/// "added:<property>", "updated:<property>", "collection:<property>",
/// "removedElement:<property>". Optional hooks run on an event and may
/// throw, to refuse it.
class RecordingListener : public K::Metadata::PartitionMetadataListener
{
public:
    // The key comes by reference, so a hook can rewrite it and the metadata goes on with the new
    // one.
    void metadataSetKey(K::KLV::Key& key) override
    {
        // Logged before the hook runs, here and in the other hooked events, so a hook that throws
        // finds its own event in events.back() and the refused event stays in the log.
        events.push_back("key");
        if (onKey)
            onKey(key);
    }
    void createdMetadataSet(K::Metadata::MetadataSet* set) override
    {
        events.push_back("created");
        if (onCreated)
            onCreated(set);
    }
    void removedMetadataSet(K::Metadata::MetadataSet* set) override
    {
        events.push_back("removed");
        if (onRemoved)
            onRemoved(set);
    }
    void addedElement(K::Metadata::MetadataSet&, K::MetaMetadata::MetaElement const* meta, K::Metadata::Element&,
                      K::Types::BaseType const&) override
    {
        events.push_back("added:" + shortLabel(meta));
        if (onAdded)
            onAdded(meta);
    }
    void updatedElement(K::Metadata::MetadataSet&, K::MetaMetadata::MetaElement const* meta, K::Metadata::Element&,
                        K::Types::SimpleDataType const&, K::Types::SimpleDataType const&) override
    {
        // The overloads for simple values and for collections write the same line, so the log does
        // not tell them apart.
        events.push_back("updated:" + shortLabel(meta));
    }
    void updatedElement(K::Metadata::MetadataSet&, K::MetaMetadata::MetaElement const* meta, K::Metadata::Element&,
                        K::Types::Collection const&, K::Types::Collection const&) override
    {
        events.push_back("updated:" + shortLabel(meta));
    }
    void updatedElementCollection(K::Metadata::MetadataSet&, K::MetaMetadata::MetaElement const* meta,
                                  K::Metadata::Element&, K::Types::Collection const&, unsigned int,
                                  K::Types::BaseType const*) override
    {
        events.push_back("collection:" + shortLabel(meta));
    }
    void removedElement(K::Metadata::MetadataSet&, K::MetaMetadata::MetaElement const* meta, K::Metadata::Element&,
                        K::Types::BaseType const&) override
    {
        events.push_back("removedElement:" + shortLabel(meta));
    }

    // In the order of delivery. Tests compare the whole list, so they attach the listener late or
    // clear the list to leave earlier events out.
    std::vector<std::string> events;
    // An empty function tests as false and is skipped. Assigning nullptr to a hook therefore
    // switches a refusal off again.
    std::function<void(K::KLV::Key&)> onKey;
    std::function<void(K::Metadata::MetadataSet*)> onCreated;
    std::function<void(K::Metadata::MetadataSet*)> onRemoved;
    std::function<void(K::MetaMetadata::MetaElement const*)> onAdded;
};

// Attaches without replay, so the listener hears only what happens from now on. The returned
// pointer is the registered object itself, through which a test sets hooks and reads events.
inline K::Templates::SharedPtr<RecordingListener> listenTo(K::Metadata::PartitionMetadata& metadata)
{
    K::Templates::SharedPtr<RecordingListener> listener(new RecordingListener());
    metadata.addMetadataListener(listener, false);
    return listener;
}

} // namespace PartitionMetadataFixtures

#endif
