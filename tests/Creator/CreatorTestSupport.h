#ifndef KAVREL_TESTS_CREATOR_CREATORTESTSUPPORT_H
#define KAVREL_TESTS_CREATOR_CREATORTESTSUPPORT_H

// What the push writer tests share: byte sinks that record where and how
// they were written, patches whose bytes a test chooses, a fake essence
// container of real KLV elements that hands patches out with chosen
// pieces, and readers of the pack fields at a file position.

#include <EditableMetadata.h>
#include <PartitionWritingFixtures.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include "EditableDictionary.h"

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/RandomAccessDataSink.h>
#include <Kavrel/MXFIO/Writing/Creator.h>
#include <Kavrel/MXFIO/Writing/FutureUpdater.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CreatorTestSupport
{

using namespace PartitionWritingFixtures;
using PP = K::Packs::PartitionPack;
typedef K::Templates::SharedPtr<Md::PartitionMetadata, K::Templates::LockedCounter> MetadataPtr;
typedef K::Templates::SharedPtr<K::MXFIO::FutureUpdater, K::Templates::LockedCounter> UpdaterPtr;

/// A byte sink over a vector that only appends; records every write.
struct AppendSink : K::DataIO::DataSink
{
    Bytes bytes;
    std::vector<unsigned long long> writes;
    void write(unsigned char const* data, unsigned long long size) override
    {
        writes.push_back(size);
        bytes.insert(bytes.end(), data, data + size);
    }
    unsigned long long absoluteOffset() const override { return bytes.size(); }
};

/// Bytes written at a position that overwrites and extends, and where each
/// write went.
struct Store
{
    Bytes bytes;
    unsigned long long position = 0;
    std::vector<unsigned long long> writesAt;
    void put(unsigned char const* data, unsigned long long size)
    {
        writesAt.push_back(position);
        if (bytes.size() < position + size)
            bytes.resize(position + size);
        std::copy(data, data + size, bytes.begin() + static_cast<std::ptrdiff_t>(position));
        position += size;
    }
};

/// A sink that cannot seek; a test moves its position by hand.
struct FixedSink : K::DataIO::DataSink, Store
{
    void write(unsigned char const* data, unsigned long long size) override { put(data, size); }
    unsigned long long absoluteOffset() const override { return position; }
};

/// A random-access sink over a vector: seeks stop at the end.
struct VectorSink : K::DataIO::RandomAccessDataSink, Store
{
    void write(unsigned char const* data, unsigned long long size) override { put(data, size); }
    unsigned long long absoluteOffset() const override { return position; }
    unsigned long long seek(unsigned long long p) override
    {
        position = std::min<unsigned long long>(p, bytes.size());
        return position;
    }
};

/// A patch of chosen bytes at its offset plus delta.
struct Patch : K::MXFIO::FutureUpdater
{
    Bytes replacement;
    unsigned long long delta = 0;
    bool isReady = true;
    std::vector<unsigned long long>* calls = nullptr;
    Patch(Bytes r, unsigned long long d, std::vector<unsigned long long>* c = nullptr)
        : replacement(std::move(r)), delta(d), calls(c)
    {
    }
    void update(unsigned long long offset, unsigned long long& position, K::DataIO::Chain& out) override
    {
        if (calls != nullptr)
            calls->push_back(offset);
        position = offset + delta;
        appendBytes(out, replacement);
    }
    bool ready() const override { return isReady; }
};

inline Bytes elementKey()
{
    return hex("06 0e 2b 34 01 02 01 01 0d 01 03 01 16 01 01 01");
}

/// One KLV of exactly total bytes (a 4-byte BER length) of fill bytes.
inline Bytes element(unsigned long long total, unsigned char fill = 0x5a)
{
    return elementKey() + hex("83") + be(total - 20, 3) + Bytes(total - 20, fill);
}

/// A scripted source that hands out the patch of patches[n] with its n-th
/// piece (counting from 1).
template <class Base>
struct WithPatches : Base
{
    std::map<unsigned int, UpdaterPtr> patches;
    using Base::Base;
    bool next(K::DataIO::Chain& out, bool& complete, K::MXFIO::KLVSource::FutureUpdaterPtr& updater,
              K::Templates::Rational<long long>& duration) override
    {
        bool const more = Base::next(out, complete, updater, duration);
        std::map<unsigned int, UpdaterPtr>::const_iterator const it = patches.find(this->calls);
        if (it != patches.end())
            updater = it->second;
        return more;
    }
};

/// A frame-wrapped container of frames elements of elementBytes, 1/25 s
/// each.
struct PatchingEssence : WithPatches<StubEssence>
{
    PatchingEssence(std::vector<std::string>* log, S::SourcePackage* p, unsigned int frames,
                    unsigned long long elementBytes)
        : WithPatches<StubEssence>(log)
    {
        package = p;
        for (unsigned int i = 0; i < frames; ++i)
            steps.push_back(Step{true, element(elementBytes, static_cast<unsigned char>(0x30 + i)), true, 1, 25});
    }
};

typedef WithPatches<StubStream> PatchingStream;

/// The structural dictionary with every property of the classes a test
/// file holds optional: metadata over it can be closed and complete.
inline K::Templates::SharedPtr<K::MetaMetadata::Dictionary> optionalDictionary()
{
    namespace MM = K::MetaMetadata;
    K::Templates::SharedPtr<MM::Dictionary> dictionary = EditableDictionary::copy();
    K::KLV::Key const keys[] = {Keys::preface(), Keys::contentStorage(), Keys::sourcePackage(),
                                Keys::essenceContainerData()};
    for (K::KLV::Key const& key : keys)
    {
        MM::MetaMetadataSet const* full = dictionary->find(key);
        MM::MetaMetadataSet relaxed(key);
        for (auto it = full->metaAttributesBegin(); it != full->metaAttributesEnd(); ++it)
        {
            K::Templates::SharedPtr<MM::MetaAttribute> attribute(
                new MM::MetaAttribute(it->second->metaElement(), MM::AttributeRequiredStatus::STATUS_OPTIONAL,
                                      std::unique_ptr<K::Types::BaseType const>(), it->second->staticLocalTag()));
            attribute->addProperty(L"RequiresSemanticsValidation", L"");
            relaxed.addMetaAttribute(attribute);
        }
        dictionary->add(key, relaxed);
    }
    return dictionary;
}

/// Header metadata and the push writer over a sink; the source is made by
/// the test and registered with add(). With closable, the metadata is
/// closed and complete once written.
struct PushFile
{
    Header header;
    MetadataPtr metadata;
    std::vector<std::string> log;
    std::unique_ptr<K::MXFIO::Creator> creator;

    explicit PushFile(K::DataIO::DataSink& sink, unsigned long long spare = 0, bool closable = false)
        : header(), metadata(closable ? rebuilt() : header.metadata.release()),
          creator(new K::MXFIO::Creator(metadata, sink, spare, 0, K::OPBuilders::WrappingContext()))
    {
    }

    // The fixture's sets again, over the optional dictionary.
    Md::PartitionMetadata* rebuilt()
    {
        header.metadata = EditableMetadata::metadata(optionalDictionary());
        Md::PartitionMetadata& m = *header.metadata;
        header.preface = S::createMetadataSet<S::Preface>(m, Keys::preface());
        header.storage = S::createMetadataSet<S::ContentStorage>(m, Keys::contentStorage());
        header.preface->contentStorage(header.storage);
        K::Types::UniversalLabel const op = label(op1aText());
        header.preface->operationalPattern(&op);
        header.preface->appendEssenceContainer(label(bwfFrameText()));
        header.filePackage = S::createMetadataSet<S::SourcePackage>(m, Keys::sourcePackage());
        Bytes const umid = hex("06 0a 2b 34 01 01 01 05 01 01 0d 20 13 00 00 00") + Bytes(16, 0x5a);
        K::Types::UMID32 const uid(umid.data());
        header.filePackage->packageUID(&uid);
        header.storage->appendPackage(header.filePackage);
        return header.metadata.release();
    }

    PatchingEssence* add(unsigned int frames, unsigned long long elementBytes = 100)
    {
        PatchingEssence* e = new PatchingEssence(&log, header.filePackage, frames, elementBytes);
        creator->addEssenceContainer(std::unique_ptr<K::GenericContainer::Source>(e),
                                     K::MXFIO::INDEX_TABLE_GENERATION_NONE, K::MXFIO::INDEX_TABLE_GENERATION_NONE,
                                     false, K::MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE);
        return e;
    }

    /// Units until the file is complete; the statuses after each.
    std::vector<unsigned int> writeAll(bool closed = true)
    {
        std::vector<unsigned int> statuses;
        for (int i = 0; i < 10000; ++i)
        {
            statuses.push_back(creator->writeUnit(closed));
            if (statuses.back() == 4)
                break;
        }
        return statuses;
    }
};

inline unsigned long long readBE(Bytes const& b, unsigned long long at, int width)
{
    unsigned long long v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | b.at(at + i);
    return v;
}

/// The fields of the pack whose key starts at `at` (4-byte BER length).
struct PackAt
{
    unsigned kind, status;
    unsigned long long kag, thisPartition, previousPartition, footerPartition, headerByteCount, indexByteCount;
    PackAt(Bytes const& b, unsigned long long at)
        : kind(b.at(at + 13)), status(b.at(at + 14)), kag(readBE(b, at + 24, 4)), thisPartition(readBE(b, at + 28, 8)),
          previousPartition(readBE(b, at + 36, 8)), footerPartition(readBE(b, at + 44, 8)),
          headerByteCount(readBE(b, at + 52, 8)), indexByteCount(readBE(b, at + 60, 8))
    {
    }
};

/// The bytes [from, from + n).
inline Bytes range(Bytes const& b, unsigned long long from, unsigned long long n)
{
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from), b.begin() + static_cast<std::ptrdiff_t>(from + n));
}

} // namespace CreatorTestSupport

#endif
