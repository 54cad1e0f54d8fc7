// Analyzers with scripted edit unit sizes, header metadata with a content
// storage, and the calls of a clip source as bytes, for the clip wrapping
// tests.

#ifndef KAVREL_TESTS_CLIPWRAPPING_CLIPSUPPORT_H
#define KAVREL_TESTS_CLIPWRAPPING_CLIPSUPPORT_H

#include "../ContentPackage/ContentPackageSupport.h"

#include "GenericContainer/ClipWrapper/Worker_impl.h"

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/GenericContainer/ClipWrapper/Wrapper.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>

#include <vector>

namespace ClipWrapping
{

using namespace ContentPackage;
namespace CW = Kavrel::GenericContainer::ClipWrapper;

/// Delivers one edit unit per size in sizes (bytes offset + seed), done once
/// all are delivered; records the calls the wrapper makes.
template <class Tag>
class Clip : public StubAnalyzer<Tag>
{
public:
    explicit Clip(std::vector<unsigned long long> sizes = {}, unsigned char seed = 0) : sizes(sizes)
    {
        for (unsigned long long s : sizes)
            essence.emplace_back(new Essence(s, seed));
    }
    bool nextEditUnit(GC::EditUnit& editUnit) override
    {
        if (delivered >= sizes.size())
            return false;
        editUnit.data.push_back(essence[delivered]->slice());
        editUnit.duration = R(1, 25);
        ++delivered;
        editUnit.valid = true;
        return true;
    }
    bool done() override { return delivered >= sizes.size(); }
    bool finalize() override
    {
        ++finalized;
        return true;
    }
    bool preload() override
    {
        ++preloads;
        return valid;
    }
    bool setMetadata(K::Metadata::PartitionMetadata&, St::SourcePackage* package, std::uint32_t trackNumber,
                     std::uint32_t trackID) override
    {
        metadataCalls.push_back({trackNumber, trackID});
        this->package = package;
        return true;
    }
    std::uint8_t itemTypeIdentifier() const override { return item; }
    std::uint8_t essenceElementType() const override { return type; }
    std::uint32_t requiredKAGSize() const override { return kag; }

    std::vector<unsigned long long> sizes;
    std::vector<std::unique_ptr<Essence>> essence;
    unsigned int delivered = 0;
    unsigned int finalized = 0;
    unsigned int preloads = 0;
    bool valid = true;
    std::uint8_t item = 0x15;
    std::uint8_t type = 0x05;
    std::uint32_t kag = 1;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> metadataCalls;
    St::SourcePackage* package = nullptr;
};

typedef Clip<GC::PictureAnalyzer> ClipPicture;
typedef Clip<GC::SoundAnalyzer> ClipSound;
typedef Clip<GC::DataAnalyzer> ClipData;
typedef Clip<GC::CompoundAnalyzer> ClipCompound;
typedef Clip<GC::SystemAnalyzer> ClipSystem;

/// Header metadata with a Preface that references a content storage.
struct StoredHeader
{
    StoredHeader()
        : metadata(PartitionMetadataFixtures::emptyMetadata().release()),
          preface(St::createMetadataSet<St::Preface>(*metadata, St::StructuralMetadataKeys::preface())),
          storage(St::createMetadataSet<St::ContentStorage>(*metadata, St::StructuralMetadataKeys::contentStorage()))
    {
        preface->contentStorage(storage);
    }
    K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata;
    St::Preface* preface;
    St::ContentStorage* storage;
};

inline K::Types::UniversalLabel label()
{
    unsigned char bytes[16] = {0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01,
                               0x0D, 0x01, 0x03, 0x01, 0x02, 0x7F, 0x01, 0x00};
    return K::Types::UniversalLabel(bytes);
}

typedef K::Templates::SharedPtr<K::DataIO::BufferSliceSource> BufferPtr;

/// A wrapper on a package of its own (no header metadata is touched).
inline std::unique_ptr<CW::Wrapper> wrapper(BufferPtr buffer = BufferPtr(), unsigned long long clipLength = 0)
{
    static St::SourcePackage* const none = nullptr;
    return std::unique_ptr<CW::Wrapper>(new CW::Wrapper(none, label(), R(25), buffer, clipLength));
}

/// One call of a clip source's next.
struct Call
{
    bool more = false;
    bool complete = false;
    RL duration{0};
    Bytes bytes;
    K::MXFIO::KLVSource::FutureUpdaterPtr updater;
};

inline Call call(GC::Source& source)
{
    Call c;
    K::DataIO::Chain chain;
    c.more = source.next(chain, c.complete, c.updater, c.duration);
    c.bytes = bytesOf(chain);
    return c;
}

/// The 24 bytes an updater writes, and the position it names.
inline Bytes patch(K::MXFIO::FutureUpdater& updater, unsigned long long offset, unsigned long long* position = nullptr)
{
    K::DataIO::Chain chain;
    unsigned long long p = 0;
    updater.update(offset, p, chain);
    if (position != nullptr)
        *position = p;
    return bytesOf(chain);
}

/// The key bytes, written out by hand, of a generic container element.
inline Bytes elementKeyBytes(unsigned char item, unsigned char count, unsigned char type, unsigned char number)
{
    return hex("06 0e 2b 34 01 02 01 01 0d 01 03 01") + Bytes{item, count, type, number};
}

/// A fill item of total size bytes with an 8-byte BER length.
inline Bytes fill8(unsigned long long size)
{
    Bytes b = fillKey() + hex("87");
    unsigned long long const n = size - 24;
    for (int i = 6; i >= 0; --i)
        b.push_back(static_cast<unsigned char>(n >> (8 * i)));
    b.resize(size, 0);
    return b;
}

inline Bytes ber8(unsigned long long n)
{
    Bytes b = hex("87");
    for (int i = 6; i >= 0; --i)
        b.push_back(static_cast<unsigned char>(n >> (8 * i)));
    return b;
}

} // namespace ClipWrapping

#endif
