// Configurable analyzers of every kind for the multiplexer tests, header
// metadata with a Preface and a ContentStorage, and a look into the engine a
// commit returns.

#ifndef KAVREL_TESTS_MULTIPLEXER_MUXSUPPORT_H
#define KAVREL_TESTS_MULTIPLEXER_MUXSUPPORT_H

#include "../PartitionMetadata/PartitionMetadataFixtures.h"

#include "GenericContainer/Multiplexer/FrameWorker_impl.h"

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/EssenceAnalyzer.h>
#include <Kavrel/GenericContainer/Multiplexer/Mux.h>
#include <Kavrel/GenericContainer/S436M/ANCPacketsAnalyzer.h>
#include <Kavrel/GenericContainer/S436M/VBIDataAnalyzer.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Templates/SharedPtr.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <ByteFixtures.h>
#include <S302MFixtures.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace MuxTests
{

namespace K = Kavrel;
namespace GC = Kavrel::GenericContainer;
namespace Mx = Kavrel::GenericContainer::Multiplexer;
namespace St = Kavrel::Metadata::Structural;
using ByteFixtures::Bytes;
using ByteFixtures::hex;
using ByteFixtures::operator+;
typedef K::Templates::Rational<int> R;
typedef K::Templates::Rational<long long> RL;

inline K::Types::UniversalLabel label(char const* text)
{
    Bytes const b = hex(text);
    return K::Types::UniversalLabel(b.data());
}

inline K::Types::UniversalLabel zeroLabel()
{
    return label("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
}

/// One setMetadata call as the analyzer saw it.
struct MetadataCall
{
    St::SourcePackage* package;
    std::uint32_t trackNumber;
    std::uint32_t trackID;
};

/// An analyzer whose every answer a test can set. Without an own rate it
/// reports the rate the container gave it. It delivers count edit units,
/// each the bytes of essence (one edit unit of its own rate long).
template <class Tag>
class Stub : public Tag
{
public:
    explicit Stub(Bytes essence = Bytes(), unsigned int count = 0) : essence(essence), count(count) {}

    void editRate(R const& rate) override
    {
        given = rate;
        ++editRateCalls;
    }
    void maximumToSkip(std::uint64_t) override {}
    std::uint64_t maximumToSkip() const override { return 0; }
    bool preload() override
    {
        ++preloads;
        return valid;
    }
    bool setMetadata(K::Metadata::PartitionMetadata&, St::SourcePackage* package, std::uint32_t trackNumber,
                     std::uint32_t trackID) override
    {
        calls.push_back(MetadataCall{package, trackNumber, trackID});
        return true;
    }
    bool nextEditUnit(GC::EditUnit& unit) override
    {
        if (delivered >= count)
            return false;
        K::DataIO::BlockHolder holder =
            K::DataIO::Memory::MemoryBlockFactory::instance()->create(essence.empty() ? 1 : essence.size());
        if (!essence.empty())
            std::memcpy(holder.block()->buffer(), essence.data(), essence.size());
        unit.data.push_back(
            std::unique_ptr<K::DataIO::Slice>(new K::DataIO::Slice(holder.block(), 0, essence.size())));
        R const r = editRate();
        unit.duration = R(r.den, r.num);
        unit.counter = 1;
        unit.valid = true;
        ++delivered;
        return true;
    }
    bool finalize() override { return true; }
    K::Types::UniversalLabel universalLabel() const override { return ul; }
    bool isCBE() const override { return cbe; }
    std::uint32_t boundedEditUnitSize() const override { return bounded; }
    bool containsTemporalDependencies() const override { return temporal; }
    R editRate() const override { return own.num != 0 ? own : given; }
    K::Utils::TimeCode currentTimeCode() const override { return K::Utils::TimeCode(); }
    std::uint8_t itemTypeIdentifier() const override { return itemType; }
    std::uint8_t essenceElementType() const override { return elementType; }
    std::uint32_t requiredKAGSize() const override { return kag; }
    bool done() override { return delivered >= count; }
    void boundedEditUnitSize(int size) override { bounded = static_cast<std::uint32_t>(size); }
    R getDuration() const override { return duration; }

    Bytes essence;
    unsigned int count;
    unsigned int delivered = 0;
    K::Types::UniversalLabel ul = zeroLabel();
    bool cbe = false;
    std::uint32_t bounded = 0;
    bool temporal = false;
    bool valid = true;
    R own{0};
    R given{0};
    R duration{-1};
    std::uint8_t itemType = 0x15;
    std::uint8_t elementType = 0x01;
    std::uint32_t kag = 1;
    unsigned int editRateCalls = 0;
    unsigned int preloads = 0;
    std::vector<MetadataCall> calls;
};

typedef Stub<GC::SystemAnalyzer> System;
typedef Stub<GC::CompoundAnalyzer> Compound;
typedef Stub<GC::PictureAnalyzer> Picture;
typedef Stub<GC::SoundAnalyzer> Sound;
typedef Stub<GC::DataAnalyzer> Data;

template <class A>
K::Templates::SharedPtr<A> make()
{
    return K::Templates::SharedPtr<A>(new A());
}

template <class A>
K::Templates::SharedPtr<A> make(Bytes const& essence, unsigned int count)
{
    return K::Templates::SharedPtr<A>(new A(essence, count));
}

/// The library's own 436M analyzers over stream (none by default):
/// the multiplexer knows them by their class.
template <class A>
K::Templates::SharedPtr<A> make436M(Bytes const& stream = Bytes())
{
    return K::Templates::SharedPtr<A>(new A(S302MFixtures::sourceOf(stream), R(25)));
}

/// A client's refinement of a 436M analyzer is still one of them.
class WatchedVBI : public GC::S436M::VBIDataAnalyzer
{
public:
    WatchedVBI() : VBIDataAnalyzer(S302MFixtures::sourceOf(Bytes()), R(25)) {}

protected:
    void processPayload(K::DataIO::Slice const&) override {}
};

/// The essence-container label of SMPTE 436M VBI data, which alone does not
/// make an analyzer a VBI analyzer.
inline K::Types::UniversalLabel vbiLabel()
{
    return label("06 0e 2b 34 04 01 01 09 0d 01 03 01 02 0d 00 00");
}

/// Header metadata with a Preface that names a ContentStorage.
struct Header
{
    Header(bool withStorage = true)
        : metadata(PartitionMetadataFixtures::emptyMetadata().release()),
          preface(St::createMetadataSet<St::Preface>(*metadata, St::StructuralMetadataKeys::preface())),
          storage(nullptr)
    {
        if (withStorage)
        {
            storage =
                St::createMetadataSet<St::ContentStorage>(*metadata, St::StructuralMetadataKeys::contentStorage());
            preface->contentStorage(storage);
        }
    }
    K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata;
    St::Preface* preface;
    St::ContentStorage* storage;
};

/// A multiplexer on new header metadata at 25/1 with default track IDs.
inline std::unique_ptr<Mx::Mux> muxOn(Header& header, R rate = R(25), std::uint32_t base = 256,
                                      std::uint32_t step = 256, K::Types::UMID32 const* uid = nullptr)
{
    return std::unique_ptr<Mx::Mux>(new Mx::Mux(header.metadata, zeroLabel(), rate, uid, 1, 2, base, step));
}

/// A multiplexer without header metadata, wrapping into package.
inline std::unique_ptr<Mx::Mux> muxWithout(St::SourcePackage* package = nullptr, R rate = R(25))
{
    return std::unique_ptr<Mx::Mux>(new Mx::Mux(package, zeroLabel(), rate));
}

/// The engine a commit returned.
inline Mx::FrameWorker_impl& engine(std::unique_ptr<GC::Source> const& source)
{
    Mx::FrameWorker_impl* worker = dynamic_cast<Mx::FrameWorker_impl*>(source.get());
    if (worker == nullptr)
        throw std::logic_error("commit returned no frame engine");
    return *worker;
}

inline std::vector<GC::AnalyzerEntry> entries(std::unique_ptr<GC::Source> const& source)
{
    std::list<GC::AnalyzerEntry> const& list = engine(source).containerData().entries_;
    return std::vector<GC::AnalyzerEntry>(list.begin(), list.end());
}

inline Bytes bytesOf(K::KLV::Key const& k)
{
    return Bytes(k.rawBuffer(), k.rawBuffer() + 16);
}

/// The bytes of the next content package.
inline Bytes nextPackage(GC::Source& source, bool* more = nullptr)
{
    K::DataIO::Chain chain;
    bool complete = false;
    K::MXFIO::KLVSource::FutureUpdaterPtr updater;
    RL duration(0);
    bool const m = source.next(chain, complete, updater, duration);
    if (more != nullptr)
        *more = m;
    Bytes bytes;
    for (K::DataIO::Slice const& s : chain)
        bytes.insert(bytes.end(), s.begin(), s.end());
    return bytes;
}

template <class E, class F>
std::string messageOf(F&& call)
{
    std::wstring const wide = ByteFixtures::messageOf<E>(std::forward<F>(call));
    return std::string(wide.begin(), wide.end());
}

} // namespace MuxTests

#endif
