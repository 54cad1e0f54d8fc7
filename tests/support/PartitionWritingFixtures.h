#ifndef KAVREL_TESTS_PARTITIONWRITING_PARTITIONWRITINGFIXTURES_H
#define KAVREL_TESTS_PARTITIONWRITING_PARTITIONWRITINGFIXTURES_H

// What the partition writer and file writer tests share: header metadata with a Preface and
// a content storage, scripted essence and generic-stream sources with an
// index generator that writes recognisable bytes, and the bytes of a
// partition pack written out field by field as the standard lays it out.

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/GenericStream/Source.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/MXFIO/Writing/IndexTableGenerator.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <ByteFixtures.h>
#include <StructuralFixtures.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace PartitionWritingFixtures
{

using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::toHex;
using ByteFixtures::operator+;
namespace K = Kavrel;
namespace Md = Kavrel::Metadata;
namespace S = Kavrel::Metadata::Structural;
using Keys = S::StructuralMetadataKeys;
using StructuralFixtures::messageOf;

inline Bytes bytesOf(K::DataIO::Chain const& chain)
{
    Bytes out;
    for (K::DataIO::Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
        out.insert(out.end(), it->begin(), it->end());
    return out;
}

inline unsigned slicesOf(K::DataIO::Chain const& chain)
{
    unsigned n = 0;
    for (K::DataIO::Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
        ++n;
    return n;
}

/// Appends bytes as one slice of a new block; returns where they lie.
inline unsigned char const* appendBytes(K::DataIO::Chain& chain, Bytes const& bytes)
{
    if (bytes.empty())
        return nullptr;
    K::DataIO::BlockHolder holder = K::DataIO::Memory::MemoryBlockFactory::instance()->create(bytes.size());
    std::memcpy(holder.block()->buffer(), bytes.data(), bytes.size());
    chain.push_back(std::unique_ptr<K::DataIO::Slice>(new K::DataIO::Slice(holder.block(), 0, bytes.size())));
    return holder.block()->buffer();
}

inline Bytes be(unsigned long long value, int width)
{
    Bytes out(width);
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        out[i] = static_cast<unsigned char>(value & 0xff);
    return out;
}

inline K::Types::UniversalLabel label(std::string const& text)
{
    Bytes const b = hex(text);
    return K::Types::UniversalLabel(b.data());
}

inline std::string const& op1aText()
{
    static std::string const t = "06 0e 2b 34 04 01 01 01 0d 01 02 01 01 01 09 00";
    return t;
}

/// Frame-wrapped Broadcast Wave audio in the generic container.
inline std::string const& bwfFrameText()
{
    static std::string const t = "06 0e 2b 34 04 01 01 01 0d 01 03 01 02 06 01 00";
    return t;
}

/// An Identification set with fixed UIDs and version, naming the product
/// productName, modified at date: what a written file's Preface needs for
/// its identification list.
inline S::Identification* testIdentification(Md::PartitionMetadata& m, wchar_t const* productName,
                                             K::Types::Timestamp const& date)
{
    S::Identification* id = S::createMetadataSet<S::Identification>(m, Keys::identification());
    K::Types::UUID const generation(L"01234567-89ab-cdef-0123-456789abcdef", K::Types::STRING_REPRESENTATION_RFC4122);
    K::Types::UUID const product(L"fedcba98-7654-3210-fedc-ba9876543210", K::Types::STRING_REPRESENTATION_RFC4122);
    K::Types::UTF16String const company(L"Kavrel"), name(productName), versionText(L"1.0");
    K::Types::ProductVersion const pv(1, 0, 0, 0, K::Types::ProductVersion::RELEASED_VERSION);
    id->thisGenerationUID(&generation);
    id->companyName(&company);
    id->productName(&name);
    id->productVersion(&pv);
    id->versionString(&versionText);
    id->productUID(&product);
    id->modifiedDate(&date);
    id->toolkitVersion(&pv);
    return id;
}

/// The fields of a partition pack, in the order of the standard's table.
struct PackFields
{
    unsigned kind = 2;
    unsigned status = 4;
    unsigned major = 1;
    unsigned minor = 2;
    unsigned long long kag = 1;
    unsigned long long thisPartition = 0;
    unsigned long long previousPartition = 0;
    unsigned long long footerPartition = 0;
    unsigned long long headerByteCount = 0;
    unsigned long long indexByteCount = 0;
    unsigned long long indexSID = 0;
    unsigned long long bodyOffset = 0;
    unsigned long long bodySID = 0;
    std::string operationalPattern = op1aText();
    std::vector<std::string> essenceContainers;
};

/// The partition pack KLV written by hand: key with kind and status in bytes
/// 13 and 14, a 4-byte BER length, then the value fields big-endian.
inline Bytes packBytes(PackFields const& f)
{
    Bytes value = be(f.major, 2) + be(f.minor, 2) + be(f.kag, 4) + be(f.thisPartition, 8) +
                  be(f.previousPartition, 8) + be(f.footerPartition, 8) + be(f.headerByteCount, 8) +
                  be(f.indexByteCount, 8) + be(f.indexSID, 4) + be(f.bodyOffset, 8) + be(f.bodySID, 4) +
                  hex(f.operationalPattern) + be(f.essenceContainers.size(), 4) + be(16, 4);
    for (std::string const& l : f.essenceContainers)
        value = value + hex(l);
    Bytes key = hex("06 0e 2b 34 02 05 01 01 0d 01 02 01 01");
    key.push_back(static_cast<unsigned char>(f.kind));
    key.push_back(static_cast<unsigned char>(f.status));
    key.push_back(0);
    return key + hex("83") + be(value.size(), 3) + value;
}

/// One KLV item of total bytes under key, with a 4-byte BER length and a
/// value of zeros, by hand.
inline Bytes itemBytes(Bytes const& key, unsigned long long total)
{
    return key + hex("83") + be(total - 20, 3) + Bytes(total - 20, 0);
}

/// One fill item of total bytes with a 4-byte BER length, by hand.
inline Bytes fillBytes(unsigned long long total)
{
    return itemBytes(hex("06 0e 2b 34 01 01 01 01 03 01 02 10 01 00 00 00"), total);
}

/// Header metadata over the standard dictionary with a Preface
/// (operational pattern OP1a, essence containers as given) and a content
/// storage holding one source package.
struct Header
{
    std::unique_ptr<Md::PartitionMetadata> metadata = StructuralFixtures::metadata();
    S::Preface* preface = nullptr;
    S::ContentStorage* storage = nullptr;
    S::SourcePackage* filePackage = nullptr;

    explicit Header(std::vector<std::string> const& containers = std::vector<std::string>{bwfFrameText()})
    {
        preface = S::createMetadataSet<S::Preface>(*metadata, Keys::preface());
        storage = S::createMetadataSet<S::ContentStorage>(*metadata, Keys::contentStorage());
        preface->contentStorage(storage);
        K::Types::UniversalLabel const op = label(op1aText());
        preface->operationalPattern(&op);
        for (std::string const& c : containers)
            preface->appendEssenceContainer(label(c));
        filePackage = S::createMetadataSet<S::SourcePackage>(*metadata, Keys::sourcePackage());
        Bytes const umid = hex("06 0a 2b 34 01 01 01 05 01 01 0d 20 13 00 00 00") + Bytes(16, 0x5a);
        K::Types::UMID32 const uid(umid.data());
        filePackage->packageUID(&uid);
        storage->appendPackage(filePackage);
    }
};

/// An index generator that reports raw bytes and writes them as a run of 0xee.
struct StubGenerator : K::MXFIO::IndexTableGenerator
{
    std::vector<std::string>* log;
    unsigned long long raw = 0;
    unsigned long long rawLast = 0;
    bool afterEssence = false;

    explicit StubGenerator(std::vector<std::string>* l) : log(l) {}

    void updateIndex() override { log->push_back("updateIndex"); }
    unsigned long long rawIndexByteCount(bool last) const override { return last ? rawLast : raw; }
    void writeIndexSegments(bool last, K::DataIO::DataSink& sink) override
    {
        log->push_back(last ? "write last" : "write");
        Bytes const b(last ? rawLast : raw, 0xee);
        if (!b.empty())
            sink.write(b.data(), b.size());
    }
    void indexSID(unsigned int sid) override { log->push_back("indexSID " + std::to_string(sid)); }
    void bodySID(unsigned int sid) override { log->push_back("bodySID " + std::to_string(sid)); }
    void indexStrategies(K::MXFIO::IndexTableGeneration a, K::MXFIO::IndexTableGeneration b,
                         K::MXFIO::IndexTableSegmentType t) override
    {
        log->push_back("strategies " + std::to_string(int(a)) + " " + std::to_string(int(b)) + " " +
                       std::to_string(int(t)));
    }
    K::MXFIO::IndexTableSegmentType indexSegmentType() const override
    {
        return K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE;
    }
    bool indexesAfterEndOfEssence() const override { return afterEssence; }
};

/// The key of an index table segment.
inline Bytes indexTableSegmentKey()
{
    return hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 00");
}

/// A stub generator whose segments are one index table segment KLV item of
/// exactly the raw byte count (20 at least), so that a walk of the file
/// finds KLV items throughout.
struct KLVIndexGenerator : StubGenerator
{
    explicit KLVIndexGenerator(std::vector<std::string>* l) : StubGenerator(l) {}
    void writeIndexSegments(bool last, K::DataIO::DataSink& sink) override
    {
        log->push_back(last ? "write last" : "write");
        unsigned long long const n = last ? rawLast : raw;
        if (n == 0)
            return;
        Bytes const b = itemBytes(indexTableSegmentKey(), n);
        sink.write(b.data(), b.size());
    }
};

/// One scripted answer of a source's next().
struct Step
{
    bool result;
    Bytes bytes;
    bool complete;
    long long durationNumerator;
    long long durationDenominator;
};

/// A KLV source that plays back steps; done() once they are all used.
template <class Base>
struct ScriptedSource : Base
{
    std::deque<Step> steps;
    unsigned int kag = 1;
    unsigned int calls = 0;
    /// Where the bytes of each call lie, so that a test can tell moved from copied.
    std::vector<unsigned char const*> delivered;

    bool next(K::DataIO::Chain& out, bool& complete, K::MXFIO::KLVSource::FutureUpdaterPtr& updater,
              K::Templates::Rational<long long>& duration) override
    {
        ++calls;
        updater = K::MXFIO::KLVSource::FutureUpdaterPtr();
        if (steps.empty())
        {
            complete = true;
            return false;
        }
        Step const s = steps.front();
        steps.pop_front();
        if (unsigned char const* at = appendBytes(out, s.bytes))
            delivered.push_back(at);
        complete = s.complete;
        duration += K::Templates::Rational<long long>(s.durationNumerator, s.durationDenominator);
        return s.result;
    }
    bool done() const override { return steps.empty(); }
    unsigned int kagSize() const override { return kag; }
};

/// An essence container source over scripted steps, with a stub generator.
struct StubEssence : ScriptedSource<K::GenericContainer::Source>
{
    std::vector<std::string>* log;
    std::unique_ptr<K::MXFIO::IndexTableGenerator> generator;
    S::SourcePackage* package = nullptr;
    K::Types::UniversalLabel ul = label(bwfFrameText());
    K::Templates::Rational<int> rate = K::Templates::Rational<int>(25, 1);

    explicit StubEssence(std::vector<std::string>* l, bool withGenerator = true)
        : log(l), generator(withGenerator ? new StubGenerator(l) : nullptr)
    {
    }
    ~StubEssence() override { log->push_back("source destroyed"); }

    StubGenerator& stub() { return static_cast<StubGenerator&>(*generator); }

    void finalize() override { log->push_back("finalize"); }
    S::SourcePackage* sourcePackage() override { return package; }
    K::Types::UniversalLabel const& essenceContainerUL() const override { return ul; }
    K::Templates::Rational<int> const& packageRate() const override { return rate; }
    bool isCBE() const override { return true; }
    void indexTableGenerator(std::unique_ptr<K::MXFIO::IndexTableGenerator> g) override { generator = std::move(g); }
    K::MXFIO::IndexTableGenerator* indexTableGenerator() override { return generator.get(); }
};

typedef ScriptedSource<K::GenericStream::Source> StubStream;

} // namespace PartitionWritingFixtures

#endif
