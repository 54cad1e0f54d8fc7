/*
 * Gives the structural core tests UUIDs with predictable bytes and a listener that turns metadata
 * events into short strings. A test calls listen on its metadata before making changes, then
 * compares heard with the expected list, which checks the order of the events as well as their
 * kinds. The shared pointer that listen returns lets the test read heard while the same object is
 * registered with the metadata.
 */
#ifndef KAVREL_TESTS_STRUCTURALCORE_COREFIXTURES_H
#define KAVREL_TESTS_STRUCTURALCORE_COREFIXTURES_H

// Header metadata built in memory over the standard dictionary, and
// the helpers the structural core tests share.

#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/PartitionMetadataListener.h>
#include <Kavrel/Types/UUID.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <DictionaryFacts.h>
#include <StructuralFixtures.h>

#include <memory>
#include <string>
#include <vector>

namespace CoreFixtures
{

namespace K = Kavrel;

using StructuralFixtures::create;
using StructuralFixtures::metadata;
using StructuralFixtures::messageOf;

/// A recognisable UUID.
inline K::Types::UUID uuid(unsigned char n)
{
    // Byte 0 is fixed and the other fifteen carry n, so uuid(3) is a0 03 03 and so on to the end.
    // Different arguments give different UUIDs, and the same argument gives an equal one.
    unsigned char bytes[16];
    for (unsigned char& b : bytes)
        b = n;
    bytes[0] = 0xa0;
    return K::Types::UUID(bytes);
}

/// Writes down every event it hears: "created 2f" and "removed 2f" for sets
/// (byte 14 of the key), "added", "updated", "item" and "emptied" for
/// element values.
class Events : public K::Metadata::PartitionMetadataListener
{
public:
    std::vector<std::string> heard;

    // The empty body keeps this event out of heard, so expected lists need no entry for it.
    void metadataSetKey(K::KLV::Key&) override {}
    void createdMetadataSet(K::Metadata::MetadataSet* set) override { heard.push_back("created " + byte14(*set)); }
    void removedMetadataSet(K::Metadata::MetadataSet* set) override { heard.push_back("removed " + byte14(*set)); }
    void addedElement(K::Metadata::MetadataSet&, K::MetaMetadata::MetaElement const*, K::Metadata::Element&,
                      K::Types::BaseType const&) override
    {
        heard.push_back("added");
    }
    void updatedElement(K::Metadata::MetadataSet&, K::MetaMetadata::MetaElement const*, K::Metadata::Element&,
                        K::Types::SimpleDataType const&, K::Types::SimpleDataType const&) override
    {
        heard.push_back("updated");
    }
    // Writes the same word as the overload for simple values, so heard does not tell the two kinds
    // of update apart.
    void updatedElement(K::Metadata::MetadataSet&, K::MetaMetadata::MetaElement const*, K::Metadata::Element&,
                        K::Types::Collection const&, K::Types::Collection const&) override
    {
        heard.push_back("updated");
    }
    void updatedElementCollection(K::Metadata::MetadataSet&, K::MetaMetadata::MetaElement const*,
                                  K::Metadata::Element&, K::Types::Collection const&, unsigned int,
                                  K::Types::BaseType const*) override
    {
        heard.push_back("item");
    }
    void removedElement(K::Metadata::MetadataSet&, K::MetaMetadata::MetaElement const*, K::Metadata::Element&,
                        K::Types::BaseType const&) override
    {
        heard.push_back("emptied");
    }

private:
    static std::string byte14(K::Metadata::MetadataSet const& set)
    {
        static char const digits[] = "0123456789abcdef";
        // The high four bits choose the first digit and the low four the second: 0x2f gives
        // digits[2] and digits[15], hence "2f".
        unsigned char const b = set.key().rawBuffer()[14];
        return std::string{digits[b >> 4], digits[b & 15]};
    }
};

/// Events registered with metadata (no replay).
inline K::Templates::SharedPtr<Events> listen(K::Metadata::PartitionMetadata& metadata)
{
    K::Templates::SharedPtr<Events> events(new Events());
    metadata.addMetadataListener(events, false);
    return events;
}

} // namespace CoreFixtures

#endif
