// Header metadata in memory: 100,000 local sets of about ten items each
// (sequences, source clips and timeline tracks of the standard
// dictionary, 2-byte tags and lengths, 4-byte BER lengths), walked with the
// KLV reader, then loaded into metadata sets and written back, beside the
// plain walk of the same bytes (the ceiling: it only reads keys and
// lengths).
//
//   LoadAndWriteBack:  nextKLV, class lookup, MetadataSet, load (strict),
//                      serialize into a reused buffer
//   KLVWalk:           nextKLV, value skipped
//
// Counters: items/s are sets/s; bytes_per_second is the size of the sets.

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/MetaMetadata/MetaCollection.h>
#include <Kavrel/MetaMetadata/MetaReferenceCollection.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Packs/PrimerPack.h>

#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <DictionaryFacts.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Kavrel;
namespace Id = Types::Identifiers;

namespace
{

std::size_t const SET_COUNT = 100000;
std::size_t itemCount = 0;

typedef std::vector<unsigned char> Bytes;

void put(Bytes& out, unsigned long long value, int width)
{
    for (int i = width - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

/// The wire bytes of a property value of a type this benchmark fills, or
/// none for a type it leaves out.
Bytes valueFor(MetaMetadata::MetaElement const& element, unsigned short staticTag, std::size_t serial)
{
    Bytes value;
    auto uid = [&](unsigned char tag) {
        for (int i = 0; i < 8; ++i)
            value.push_back(tag);
        put(value, serial, 8);
    };
    if (dynamic_cast<MetaMetadata::MetaReferenceCollection const*>(&element) != nullptr)
    {
        put(value, 2, 4);
        put(value, 16, 4);
        uid(0xa1);
        uid(0xa2);
        return value;
    }
    if (dynamic_cast<MetaMetadata::MetaCollection const*>(&element) != nullptr)
        return value;
    switch (element.dataType())
    {
    case Id::UUID:
    case Id::UL:
    case Id::STRONG_REFERENCE:
    case Id::WEAK_REFERENCE:
        uid(static_cast<unsigned char>(staticTag));
        break;
    case Id::UMID32:
        uid(0x0c);
        uid(0x0d);
        break;
    case Id::LENGTH:
    case Id::POSITION:
    case Id::INT64:
        put(value, serial % 1000, 8);
        break;
    case Id::UINT32:
    case Id::INT32:
        put(value, serial % 7, 4);
        break;
    case Id::RATIONAL:
        put(value, 25, 4);
        put(value, 1, 4);
        break;
    case Id::UTF16_CHAR_STRING:
        for (char c : {'T', 'r', 'a', 'c', 'k'})
            put(value, static_cast<unsigned char>(c), 2);
        break;
    default:
        break;
    }
    return value;
}

/// The properties of each class this benchmark fills: those the structural
/// classes name (the standard dictionary lists more).
std::vector<Types::UniversalLabel> propertiesOf(Kavrel::KLV::Key const& setClass)
{
    typedef Kavrel::Metadata::Structural::StructuralMetadataULs U;
    std::vector<Types::UniversalLabel> labels = {U::instanceUID(), U::generationUID(), U::objectClass(),
                                                 U::dataDefinition(), U::duration()};
    if (setClass == Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence())
        labels.push_back(U::structuralComponents());
    else if (setClass == Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip())
        labels.insert(labels.end(), {U::startPosition(), U::sourcePackageID(), U::sourceTrackID()});
    else
        labels = {U::instanceUID(), U::generationUID(), U::objectClass(), U::trackID(), U::trackName(),
                  U::trackNumber(), U::editRate(), U::origin(), U::sequence()};
    return labels;
}

/// One local set of class setClass: every filled member with a static tag
/// and a type valueFor fills, in label order, as the library writes them, so
/// that a set written back equals the one read.
void appendSet(Bytes& out, Kavrel::KLV::Key setClass, std::size_t serial)
{
    std::map<Types::UniversalLabel, Bytes> ordered;
    for (Types::UniversalLabel const& label : propertiesOf(setClass))
    {
        unsigned short const tag = DictionaryFacts::staticTagNumber(label);
        if (tag == 0)
            continue;
        Bytes const value = valueFor(DictionaryFacts::element(label), tag, serial);
        if (value.empty())
            continue;
        ++itemCount;
        Bytes& item = ordered[label];
        put(item, tag, 2);
        put(item, value.size(), 2);
        item.insert(item.end(), value.begin(), value.end());
    }
    Bytes items;
    for (std::pair<Types::UniversalLabel const, Bytes> const& item : ordered)
        items.insert(items.end(), item.second.begin(), item.second.end());
    out.insert(out.end(), setClass.rawBuffer(), setClass.rawBuffer() + 16);
    out.push_back(0x83);
    put(out, items.size(), 3);
    out.insert(out.end(), items.begin(), items.end());
}

Bytes const& sets()
{
    static Bytes const bytes = [] {
        Kavrel::KLV::Key const classes[] = {Kavrel::Metadata::Structural::StructuralMetadataKeys::sequence(), Kavrel::Metadata::Structural::StructuralMetadataKeys::sourceClip(),
                                        Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack()};
        Bytes out;
        for (std::size_t i = 0; i < SET_COUNT; ++i)
            appendSet(out, classes[i % 3], i);
        return out;
    }();
    return bytes;
}

std::unique_ptr<Metadata::PartitionDictionary> makeDictionary()
{
    std::unique_ptr<Packs::PrimerPack> primer(new Packs::PrimerPack());
    DictionaryFacts::addStaticTags(*primer);
    return std::unique_ptr<Metadata::PartitionDictionary>(
        new Metadata::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer)));
}

/// Keeps the bytes of one set at a time.
class ReusedSink : public DataIO::DataSink
{
public:
    ReusedSink() { bytes_.reserve(4096); }
    void write(unsigned char const* data, unsigned long long size) override
    {
        bytes_.insert(bytes_.end(), data, data + size);
    }
    unsigned long long absoluteOffset() const override { return bytes_.size(); }
    void clear() { bytes_.clear(); }
    Bytes const& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

/// Loads every set and writes it back into sink, returning the bytes written;
/// check compares each set written with the one read.
unsigned long long loadAndWriteBack(Metadata::PartitionDictionary const& dictionary, ReusedSink& sink, bool check)
{
    Bytes const& bytes = sets();
    DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    KLV::Reader reader(source);
    MetaMetadata::Dictionary const& meta = *dictionary.dictionary();
    unsigned long long written = 0;
    for (std::size_t i = 0; i < SET_COUNT; ++i)
    {
        unsigned long long skipped = 0;
        unsigned long long const start = source.absoluteOffset();
        std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
        Metadata::MetadataSet set(packet->key(), meta.find(packet->key()), nullptr);
        set.load(*packet, dictionary, true);
        sink.clear();
        set.serialize(sink, dictionary, true);
        written += sink.bytes().size();
        if (check && (set.invalidSize() != 0 || sink.bytes().size() != packet->klvLength() ||
                      std::memcmp(sink.bytes().data(), bytes.data() + start, sink.bytes().size()) != 0))
            throw std::runtime_error("a set was not written back as it was read");
    }
    return written;
}

void LoadAndWriteBack(benchmark::State& state)
{
    std::unique_ptr<Metadata::PartitionDictionary> dictionary = makeDictionary();
    ReusedSink sink;
    // Once, outside the timing: every set loads without an invalid element
    // and is written back byte for byte.
    loadAndWriteBack(*dictionary, sink, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(loadAndWriteBack(*dictionary, sink, false));
    state.SetItemsProcessed(state.iterations() * SET_COUNT);
    state.SetBytesProcessed(state.iterations() * sets().size());
    state.counters["items_per_set"] = double(itemCount) / SET_COUNT;
}

void KLVWalk(benchmark::State& state)
{
    Bytes const& bytes = sets();
    for (auto _ : state)
    {
        DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
        KLV::Reader reader(source);
        unsigned long long total = 0;
        for (std::size_t i = 0; i < SET_COUNT; ++i)
        {
            unsigned long long skipped = 0;
            std::unique_ptr<KLV::Packet> packet = reader.nextKLV(skipped, 0);
            total += packet->length();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * SET_COUNT);
    state.SetBytesProcessed(state.iterations() * sets().size());
}

} // namespace

BENCHMARK(LoadAndWriteBack)->Unit(benchmark::kMillisecond);
BENCHMARK(KLVWalk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
