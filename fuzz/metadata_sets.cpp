// Loads arbitrary KLV packets as header-metadata sets with the standard
// dictionary, the way a partition's header metadata is read: every
// packet is first kept as a dark set; one whose key names a class loads into
// a metadata set of that class, one whose key the dictionary lacks into a
// dark parsed group, and whatever cannot be loaded stays the dark set. Each
// is written back (invalid elements included) and loaded again: nothing may
// crash, leak, allocate for bytes that are not there or fail an internal
// check; a dark set comes back byte for byte; and the second load equals the
// first (the same elements, the same reasons, the same bytes written).
//
// Input: a control byte, then KLV packets. Control bits 0-5 pick a set class
// whose key replaces the first packet's key (a value past the classes keeps
// every key as read); bit 6 makes the first packet the partition's primer
// pack instead, so that tags resolve through a primer the input chooses.

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/MetaMetadata/MisplacedAttribute.h>
#include <Kavrel/MetaMetadata/UnknownAttribute.h>
#include <Kavrel/Metadata/DarkMetadataSet.h>
#include <Kavrel/Metadata/DarkParsedGroup.h>
#include <Kavrel/Metadata/Element.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Packs/PrimerPack.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace Kavrel;
namespace Md = Kavrel::Metadata;
namespace MM = Kavrel::MetaMetadata;
typedef std::vector<unsigned char> Bytes;

namespace
{

void check(bool condition, char const* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

unsigned int const MAXIMUM_PACKETS = 16;

/// The keys of the standard dictionary's set classes, in key order.
std::vector<Kavrel::KLV::Key> const& classKeys()
{
    static std::vector<Kavrel::KLV::Key> const keys = [] {
        std::vector<Kavrel::KLV::Key> result;
        Templates::SharedPtr<MM::Dictionary> const standard = Kavrel::MetaMetadata::standardDictionary();
        for (auto it = standard->metaMetadataSetBegin(); it != standard->metaMetadataSetEnd(); ++it)
            result.push_back(it->first);
        return result;
    }();
    return keys;
}

/// Every label of the dictionary given a tag, as a writer does before it
/// writes the primer, so that nothing is handed out between the two loads.
void tagEveryLabel(Md::PartitionDictionary& dictionary)
{
    Templates::SharedPtr<MM::Dictionary> const standard = Kavrel::MetaMetadata::standardDictionary();
    for (auto it = standard->metaElementBegin(); it != standard->metaElementEnd(); ++it)
    {
        try
        {
            dictionary.findOrGenerate(it->first);
        }
        catch (Exceptions::InvalidLocalTag const&)
        {
            // A primer from the input may fill the dynamic range.
        }
    }
}

/// The partition dictionary of inputs that bring no primer: 19.01 belongs to
/// a label of its own, so that Packages items go through the workaround
/// and the Packages label gets a dynamic tag.
Md::PartitionDictionary& sharedDictionary()
{
    static Md::PartitionDictionary* const dictionary = [] {
        std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack());
        unsigned char const tag[2] = {0x19, 0x01};
        unsigned char const label[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01,
                                         0x0e, 0x7e, 0x19, 0x01, 0x00, 0x00, 0x00, 0x00};
        primer->add(Types::LocalTag(tag), Types::UniversalLabel(label));
        Md::PartitionDictionary* made = new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer));
        tagEveryLabel(*made);
        return made;
    }();
    return *dictionary;
}

/// Exceptions that no input may cause.
bool internal(Exceptions::BaseException const& e)
{
    return dynamic_cast<Exceptions::Assertion const*>(&e) != nullptr;
}

/// A set loaded from the bytes of a dark set: a metadata set of the key's
/// class, a dark parsed group, or null when it stays dark.
std::unique_ptr<Md::MetadataSet> load(Md::DarkMetadataSet const& raw, Md::PartitionDictionary const& dictionary)
{
    MM::MetaMetadataSet const* setClass = dictionary.dictionary()->find(raw.key());
    if (setClass == nullptr)
        return std::unique_ptr<Md::MetadataSet>(Md::DarkParsedGroup::parse(raw, dictionary, nullptr).release());
    std::unique_ptr<Md::MetadataSet> set(new Md::MetadataSet(raw.key(), setClass, nullptr));
    DataIO::Slice const& bytes = *raw.value();
    DataIO::Memory::MemoryDataSource source(bytes.begin(), bytes.size());
    KLV::Packet packet(raw.key(), raw.berLength(), bytes.size(), source, 0);
    try
    {
        set->load(packet, dictionary, true);
    }
    catch (Exceptions::BaseException const& e)
    {
        // A layout that cannot be read: the set stays dark.
        check(!internal(e), "loading a set failed an internal check");
        return std::unique_ptr<Md::MetadataSet>();
    }
    return set;
}

/// The set written with its invalid elements; empty when writing refuses.
Bytes written(Md::MetadataSet const& set, Md::PartitionDictionary const& dictionary)
{
    DataIO::Memory::MemoryDataSink sink;
    try
    {
        set.serialize(sink, dictionary, true);
    }
    catch (Exceptions::BaseException const& e)
    {
        check(!internal(e), "writing a set failed an internal check");
        return Bytes();
    }
    Bytes bytes(sink.rawBuffer(), sink.rawBuffer() + sink.serializedSize());
    check(bytes.size() == set.serializedSize(true), "a set wrote another size than it gave");
    return bytes;
}

/// What tells an invalid element apart: the kind of its attribute, and the
/// reason and tag of an unknown one.
bool sameAttribute(Md::Element const& a, Md::Element const& b)
{
    MM::AbstractMetaAttribute const* x = a.metaAttribute().get();
    MM::AbstractMetaAttribute const* y = b.metaAttribute().get();
    MM::UnknownAttribute const* ux = dynamic_cast<MM::UnknownAttribute const*>(x);
    MM::UnknownAttribute const* uy = dynamic_cast<MM::UnknownAttribute const*>(y);
    if (ux != nullptr || uy != nullptr)
        return ux != nullptr && uy != nullptr && *ux == *uy;
    MM::MisplacedAttribute const* mx = dynamic_cast<MM::MisplacedAttribute const*>(x);
    MM::MisplacedAttribute const* my = dynamic_cast<MM::MisplacedAttribute const*>(y);
    check(mx != nullptr && my != nullptr, "an invalid element with a class attribute");
    return &mx->metaElement() == &my->metaElement();
}

void checkSame(Md::MetadataSet const& first, Md::MetadataSet const& second)
{
    check(first.size() == second.size(), "the second load has other elements");
    Md::MetadataSet::ConstElementIterator a = first.begin();
    for (Md::MetadataSet::ConstElementIterator b = second.begin(); b != second.end(); ++a, ++b)
    {
        check(a->first == b->first, "the second load has other labels");
        check(a->second->empty() == b->second->empty(), "the second load filled other elements");
        check(a->second->totalLength() == b->second->totalLength(), "an element came back with another length");
    }
    check(first.invalidSize() == second.invalidSize(), "the second load has another count of invalid elements");
    Md::MetadataSet::ConstInvalidElementIterator x = first.invalidBegin();
    for (Md::MetadataSet::ConstInvalidElementIterator y = second.invalidBegin(); y != second.invalidEnd(); ++x, ++y)
    {
        check(sameAttribute(**x, **y), "an invalid element came back with another attribute");
        check((*x)->totalLength() == (*y)->totalLength(), "an invalid element came back with another length");
    }
}

/// Keeps the packet dark, loads it, writes it and loads that again.
void roundTrip(KLV::Packet& packet, Bytes const& asRead, Md::PartitionDictionary const& dictionary)
{
    Md::DarkMetadataSet raw(packet);
    {
        DataIO::Memory::MemoryDataSink sink;
        raw.serialize(sink);
        check(Bytes(sink.rawBuffer(), sink.rawBuffer() + sink.serializedSize()) == asRead,
              "a dark set was not written back byte for byte");
        check(raw.serializedSize() == asRead.size(), "a dark set gave another size");
    }
    std::unique_ptr<Md::MetadataSet> first = load(raw, dictionary);
    if (!first)
        return;
    Bytes const once = written(*first, dictionary);
    if (once.empty())
        return;

    DataIO::Memory::MemoryDataSource source(once.data(), once.size());
    KLV::Reader reader(source);
    unsigned long long skipped = 0;
    std::unique_ptr<KLV::Packet> again = reader.nextKLV(skipped, 0);
    Md::DarkMetadataSet rawAgain(*again);
    std::unique_ptr<Md::MetadataSet> second = load(rawAgain, dictionary);
    check(second != nullptr, "a set written back does not load again");
    checkSame(*first, *second);
    check(written(*second, dictionary) == once, "the second load writes other bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    if (size < 1)
        return 0;
    unsigned char const control = data[0];
    unsigned int const classIndex = control & 63;
    bool const primerFirst = (control & 64) != 0;
    DataIO::Memory::MemoryDataSource source(data + 1, size - 1);
    KLV::Reader reader(source);

    std::unique_ptr<Md::PartitionDictionary> own;
    Md::PartitionDictionary* dictionary = &sharedDictionary();
    for (unsigned int n = 0; n < MAXIMUM_PACKETS; ++n)
    {
        std::unique_ptr<KLV::Packet> packet;
        unsigned long long skipped = 0;
        try
        {
            packet = reader.nextKLV(skipped, 0);
        }
        catch (Exceptions::BaseException const& e)
        {
            check(!internal(e), "reading a packet failed an internal check");
            return 0;
        }
        if (n == 0 && primerFirst)
        {
            try
            {
                std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack(*packet));
                own.reset(new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer)));
            }
            catch (Exceptions::BaseException const& e)
            {
                check(!internal(e), "reading a primer failed an internal check");
                return 0;
            }
            tagEveryLabel(*own);
            dictionary = own.get();
            continue;
        }
        if (n == 0 && classIndex < classKeys().size())
            packet->key(classKeys()[classIndex]);

        // The packet as a dark set must write it back: its key, its length
        // field as read, its value.
        unsigned long long const offset = packet->keyAbsoluteOffset();
        if (packet->klvLength() > size - 1 - offset)
        {
            // Cut off: the dark set must refuse it rather than keep holes.
            try
            {
                Md::DarkMetadataSet raw(*packet);
                check(false, "a cut-off set was kept");
            }
            catch (Exceptions::InvalidLength const&)
            {
            }
            return 0;
        }
        Bytes asRead(packet->key().rawBuffer(), packet->key().rawBuffer() + 16);
        asRead.insert(asRead.end(), data + 1 + offset + 16, data + 1 + offset + packet->klvLength());
        try
        {
            roundTrip(*packet, asRead, *dictionary);
        }
        catch (Exceptions::BaseException const& e)
        {
            check(!internal(e), "a round trip failed an internal check");
            check(false, "a round trip failed");
        }
    }
    return 0;
}
