// Scripted analyzers whose edit units are slices of blocks the test keeps,
// container data around them, header metadata with a file package, and the
// reading of a chain as bytes, for the content package tests.

#ifndef KAVREL_TESTS_CONTENTPACKAGE_CONTENTPACKAGESUPPORT_H
#define KAVREL_TESTS_CONTENTPACKAGE_CONTENTPACKAGESUPPORT_H

#include "../GenericContainerModel/StubAnalyzer.h"
#include "../PartitionMetadata/PartitionMetadataFixtures.h"

#include "GenericContainer/BaseWorkerImpl.h"

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/NullEssenceProvider.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <ByteFixtures.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ContentPackage
{

namespace K = Kavrel;
namespace GC = Kavrel::GenericContainer;
namespace St = Kavrel::Metadata::Structural;
using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::toHex;
using ByteFixtures::operator+;
typedef K::Templates::Rational<int> R;
typedef K::Templates::Rational<long long> RL;

/// The fill item key with the library's default version byte.
inline Bytes fillKey()
{
    return hex("06 0e 2b 34 01 01 01 01 03 01 02 10 01 00 00 00");
}

/// An element key of item type item, element type type and number number.
inline K::KLV::Key key(unsigned char item, unsigned char type, unsigned char number)
{
    unsigned char bytes[16] = {0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01,
                               0x0D, 0x01, 0x03, 0x01, item, 0x01, type, number};
    return K::KLV::Key(bytes);
}

inline Bytes bytesOf(K::KLV::Key const& k)
{
    return Bytes(k.rawBuffer(), k.rawBuffer() + 16);
}

inline Bytes bytesOf(K::DataIO::Chain const& chain)
{
    Bytes bytes;
    for (K::DataIO::Slice const& s : chain)
        bytes.insert(bytes.end(), s.begin(), s.end());
    return bytes;
}

/// A block of size bytes, each its offset plus seed, and the test's own
/// reference on it.
class Essence
{
public:
    Essence(unsigned long long size, unsigned char seed)
        : holder_(K::DataIO::Memory::MemoryBlockFactory::instance()->create(size == 0 ? 1 : size)), size_(size)
    {
        for (unsigned long long i = 0; i < size; ++i)
            holder_.block()->buffer()[i] = static_cast<unsigned char>(i + seed);
    }
    std::unique_ptr<K::DataIO::Slice> slice() const
    {
        return std::unique_ptr<K::DataIO::Slice>(new K::DataIO::Slice(holder_.block(), 0, size_));
    }
    void clear() { std::memset(holder_.block()->buffer(), 0, size_); }
    Bytes bytes() const { return Bytes(holder_.block()->buffer(), holder_.block()->buffer() + size_); }
    unsigned char const* buffer() const { return holder_.block()->buffer(); }

private:
    K::DataIO::BlockHolder holder_;
    unsigned long long size_;
};

/// An analyzer that delivers count edit units of essence's bytes, each of
/// duration unit, with time codes from timeCodes where given; done once all
/// are delivered. Null units are nullBytes zero bytes.
template <class Tag>
class Script : public StubAnalyzer<Tag>, public GC::NullEssenceProvider
{
public:
    Script(unsigned int count, unsigned long long size, unsigned char seed = 0, R unit = R(1, 25))
        : essence(size, seed), count(count), unit(unit)
    {
        zero.clear();
    }
    bool nextEditUnit(GC::EditUnit& editUnit) override
    {
        ++calls;
        for (unsigned int gap : gaps)
            if (gap == calls)
                return false;
        if (delivered >= count)
            return false;
        editUnit.data.push_back(essence.slice());
        editUnit.duration = unit;
        if (delivered < timeCodes.size())
            editUnit.timeCode = timeCodes[delivered];
        editUnit.counter = 1;
        ++delivered;
        editUnit.valid = true;
        return true;
    }
    bool done() override { return delivered >= count; }
    void nullEditUnit(GC::EditUnit& editUnit) override
    {
        ++nullUnits;
        if (nullBytes != 0)
            editUnit.data.push_back(zero.slice());
        if (!(nullDuration == R(0)))
            editUnit.duration = nullDuration;
    }
    R getPreChargeDuration() const override { return prechargeDuration; }
    void setPreChargeDuration(R const& d) override { imposed = d; }
    bool finalize() override
    {
        ++finalized;
        return true;
    }

    Essence essence;
    Essence zero{4, 0};
    unsigned int count;
    R unit;
    unsigned int delivered = 0;
    unsigned int calls = 0;
    unsigned int nullUnits = 0;
    unsigned int nullBytes = 0;
    /// A duration nullEditUnit claims for its units (0: none).
    R nullDuration{0};
    unsigned int finalized = 0;
    R prechargeDuration{0};
    R imposed{-7};
    std::vector<K::Utils::TimeCode> timeCodes;
    /// Calls of nextEditUnit (from 1) that find no edit unit.
    std::vector<unsigned int> gaps;
};

typedef Script<K::GenericContainer::PictureAnalyzer> Picture;
typedef Script<K::GenericContainer::SoundAnalyzer> Sound;
typedef Script<K::GenericContainer::SystemAnalyzer> System;

/// Container data at rate with KAG kag and no metadata.
inline GC::ContainerData data(R rate = R(25), unsigned int kag = 1)
{
    unsigned char zero[16] = {};
    return GC::ContainerData(K::Templates::SharedPtr<K::Metadata::PartitionMetadata>(), rate, kag,
                             K::Types::UniversalLabel(zero), nullptr);
}

/// Adds an entry for analyzer under k; the first one added becomes the
/// reference analyzer.
template <class A>
GC::AnalyzerEntry& add(GC::ContainerData& d, K::Templates::SharedPtr<A> const& analyzer, K::KLV::Key const& k)
{
    K::Templates::SharedPtr<GC::EssenceAnalyzer> base(analyzer);
    d.entries_.push_back(GC::AnalyzerEntry(base, k));
    if (d.referenceAnalyzer_ == nullptr)
        d.referenceAnalyzer_ = analyzer.get();
    return d.entries_.back();
}

template <class A, class... Args>
K::Templates::SharedPtr<A> make(Args&&... args)
{
    return K::Templates::SharedPtr<A>(new A(std::forward<Args>(args)...));
}

/// One call of next: the bytes, the result and the duration.
struct Package
{
    bool more = false;
    bool complete = false;
    RL duration{0};
    Bytes bytes;
};

inline Package next(GC::BaseWorkerImpl& worker)
{
    Package p;
    K::DataIO::Chain chain;
    K::MXFIO::KLVSource::FutureUpdaterPtr updater;
    p.more = worker.next(chain, p.complete, updater, p.duration);
    EXPECT_EQ(updater.get(), nullptr);
    p.bytes = bytesOf(chain);
    return p;
}

/// Header metadata with a Preface and an empty file package.
struct Header
{
    Header()
        : metadata(PartitionMetadataFixtures::emptyMetadata().release()),
          preface(St::createMetadataSet<St::Preface>(*metadata, St::StructuralMetadataKeys::preface())),
          package(St::createMetadataSet<St::SourcePackage>(*metadata, St::StructuralMetadataKeys::sourcePackage()))
    {
    }
    K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata;
    St::Preface* preface;
    St::SourcePackage* package;
};

template <class E, class F>
std::string messageOf(F&& call)
{
    std::wstring const wide = ByteFixtures::messageOf<E>(std::forward<F>(call));
    return std::string(wide.begin(), wide.end());
}

} // namespace ContentPackage

#endif
