// OP-Atom header metadata end to end: the file package of a clip-wrapped
// single-track file made by the generic container's clip wrapper in the
// builder's metadata, linked, updated before and after the essence, two
// such files aggregated, and the header metadata written and read back.

#include "OPAtomSupport.h"
#include "../GenericContainerModel/StubAnalyzer.h"
#include "../Serialization/SerializationFixtures.h"

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/GenericContainer/ClipWrapper/Wrapper.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/MXFIO/Writing/FutureUpdater.h>
#include <Kavrel/MXFIO/Writing/KLVSource.h>
#include <Kavrel/Metadata/PartitionMetadataHelpers.h>
#include <Kavrel/OPBuilders/OPAtomAggregator.h>
#include <Kavrel/Types/Rational.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace OPAtom
{
namespace
{

namespace GC = Kavrel::GenericContainer;

/// A client analyzer of count edit units of size bytes each: in setMetadata
/// it makes its file track (duration unknown) with one source clip and its
/// descriptor, and finalize writes the duration it delivered.
template <class Tag>
class Track : public StubAnalyzer<Tag>
{
public:
    Track(K::Types::UniversalLabel dataDefinition, K::Types::UniversalLabel container, unsigned int count,
          unsigned int size)
        : dataDefinition(dataDefinition), container(container), count(count), size(size)
    {
    }
    bool setMetadata(K::Metadata::PartitionMetadata& metadata, St::SourcePackage* package, std::uint32_t trackNumber,
                     std::uint32_t trackID) override
    {
        track = St::createTimelineTrack(metadata, *package, dataDefinition, trackID, trackNumber, 0, R(25, 1), -1);
        St::addSourceClip(metadata, track->sequence(), dataDefinition, 0, -1);
        // A plain file descriptor holds all a closed header asks of a
        // descriptor; the picture and sound descriptors ask for the
        // essence's own parameters too.
        St::FileDescriptor* descriptor =
            St::createMetadataSet<St::FileDescriptor>(metadata, St::StructuralMetadataKeys::fileDescriptor());
        K::Types::Rational const rate(25, 1);
        descriptor->sampleRate(&rate);
        descriptor->essenceContainer(&container);
        descriptor->linkedTrack(track);
        package->descriptor(descriptor);
        return true;
    }
    bool nextEditUnit(GC::EditUnit& editUnit) override
    {
        if (delivered >= count)
            return false;
        K::DataIO::BlockHolder holder = K::DataIO::Memory::MemoryBlockFactory::instance()->create(size);
        for (unsigned int i = 0; i < size; ++i)
            holder.block()->buffer()[i] = static_cast<unsigned char>(delivered + i);
        editUnit.data.push_back(std::unique_ptr<K::DataIO::Slice>(new K::DataIO::Slice(holder.block(), 0, size)));
        editUnit.duration = R(1, 25);
        editUnit.counter = 1;
        editUnit.valid = true;
        ++delivered;
        return true;
    }
    bool done() override { return delivered >= count; }
    bool finalize() override
    {
        K::Types::Length const length(delivered);
        track->sequence()->duration(&length);
        dynamic_cast<St::SourceClip*>(track->sequence()->structuralComponent(0))->duration(&length);
        return true;
    }
    std::uint8_t itemTypeIdentifier() const override
    {
        return dataDefinition == St::DataDefinitionULs::picture() ? 0x15 : 0x16;
    }

    K::Types::UniversalLabel dataDefinition;
    K::Types::UniversalLabel container;
    unsigned int count;
    unsigned int size;
    unsigned int delivered = 0;
    St::TimelineTrack* track = nullptr;
};

/// One clip-wrapped OP-Atom file: the builder, the wrapper's source, and
/// the essence bytes the source gave.
struct ClipFile
{
    ClipFile(bool picture, unsigned int count, unsigned int size) : builder(OPAtom::builder())
    {
        proxy = builder->createMaterialPackage(startTimecode(), R(25, 1));
        K::Types::UniversalLabel const container = picture ? jpeg2000ClipWrapped() : bwfClipWrapped();
        GC::ClipWrapper::Wrapper wrapper(builder->metadata(), container, R(25, 1),
                                         K::Templates::SharedPtr<K::DataIO::BufferSliceSource>(), 0);
        if (picture)
            wrapper.addAnalyzer(K::Templates::SharedPtr<GC::EssenceAnalyzer>(new Track<GC::PictureAnalyzer>(
                St::DataDefinitionULs::picture(), container, count, size)));
        else
            wrapper.addAnalyzer(K::Templates::SharedPtr<GC::EssenceAnalyzer>(
                new Track<GC::SoundAnalyzer>(St::DataDefinitionULs::audio(), container, count, size)));
        source = wrapper.commit();
        file = source->sourcePackage();
        track = proxy->addPackage(0, *file).front();
        builder->topLevelFilePackage(*file);
        builder->update();
    }

    /// Pulls the whole element and finalizes the source, as a creator does.
    void write()
    {
        while (!source->done())
        {
            K::DataIO::Chain chain;
            bool complete = false;
            K::MXFIO::KLVSource::FutureUpdaterPtr updater;
            K::Templates::Rational<long long> duration(0);
            if (!source->next(chain, complete, updater, duration))
                break;
        }
        source->finalize();
    }

    std::unique_ptr<OPB::OPAtomBuilder> builder;
    OPB::MaterialPackageProxy* proxy = nullptr;
    std::unique_ptr<GC::Source> source;
    St::SourcePackage* file = nullptr;
    OPB::TrackProxy* track = nullptr;
};

TEST(ClipWrappedFile, TheHeaderBeforeAndAfterTheEssence)
{
    ClipFile f(false, 10, 1920 * 3 * 2);
    EXPECT_EQ(hex("06 0e 2b 34 04 01 01 02 0d 01 02 01 10 00 00 00"), prefaceOP(*f.builder));
    EXPECT_EQ(std::vector<Bytes>{bytesOf(bwfClipWrapped())}, prefaceContainers(*f.builder));
    EXPECT_EQ(f.file, prefaceOf(*f.builder).primaryPackage());
    ASSERT_EQ(2u, storageOf(*f.builder).packagesCount());

    // One material track clipping the file's one track; -1 while the length
    // is not known.
    St::MaterialPackage& mp = f.proxy->materialPackage();
    ASSERT_EQ((std::vector<unsigned int>{1, 0}), trackIDs(mp));
    St::SourceClip& clip = dynamic_cast<St::SourceClip&>(*f.track->track().sequence()->structuralComponent(0));
    EXPECT_TRUE(*f.file->packageUID() == *clip.sourcePackageUID());
    EXPECT_EQ(trackIDOf(&essenceTrackOf(*f.file)), clip.sourceTrack()->value());
    EXPECT_EQ(-1, durationOf(f.track->track().sequence()));
    EXPECT_EQ(-1, durationOf(mp.track(1)->sequence()));

    f.write();
    f.builder->update();
    EXPECT_EQ(10, durationOf(f.track->track().sequence()));
    EXPECT_EQ(10, clip.duration()->value());
    EXPECT_EQ(10, durationOf(mp.track(1)->sequence()));
    EXPECT_EQ(4, static_cast<int>(K::Metadata::verifyPartitionMetadataStatus(*f.builder->metadata(), true)));
    EXPECT_EQ(hex("06 0e 2b 34 04 01 01 02 0d 01 02 01 10 00 00 00"), prefaceOP(*f.builder));
}

TEST(ClipWrappedFile, TwoFilesAggregatedAndReadBack)
{
    ClipFile picture(true, 5, 4000);
    ClipFile sound(false, 5, 5760);
    picture.write();
    sound.write();
    picture.builder->update();
    sound.builder->update();

    OPB::OPAtomAggregator aggregator;
    aggregator.addOPAtomBuilder(picture.builder.get());
    aggregator.addOPAtomBuilder(sound.builder.get());
    aggregator.commit();
    picture.builder->update();
    sound.builder->update();

    K::Types::UMID32 const master = *picture.proxy->materialPackage().packageUID();
    for (ClipFile* f : {&picture, &sound})
    {
        // Nothing the builders and the aggregator made or edited is left
        // open: the header can be written closed and complete.
        EXPECT_EQ(4, static_cast<int>(K::Metadata::verifyPartitionMetadataStatus(*f->builder->metadata(), true)));
        Bytes const written = SerializationFixtures::serialized(
            *f->builder->metadata(), false, K::Metadata::PartitionMetadata::SERIALIZATIONORDER_KEY, true);
        // The Preface items as a reader meets them: OperationalPattern (tag
        // 3b.09) and the batch of one EssenceContainers label (3b.0a).
        Bytes const op = hex("3b 09 00 10 06 0e 2b 34 04 01 01 02 0d 01 02 01 10 02 00 00");
        Bytes const containers =
            hex("3b 0a 00 18 00 00 00 01 00 00 00 10") +
            bytesOf(f == &picture ? jpeg2000ClipWrapped() : bwfClipWrapped());
        EXPECT_NE(written.end(), std::search(written.begin(), written.end(), op.begin(), op.end()));
        EXPECT_NE(written.end(), std::search(written.begin(), written.end(), containers.begin(), containers.end()));
        std::unique_ptr<K::Metadata::PartitionMetadata> read = SerializationFixtures::reload(written);
        St::Preface& preface = *St::findPreface(*read);
        EXPECT_EQ(hex("06 0e 2b 34 04 01 01 02 0d 01 02 01 10 02 00 00"), bytesOf(*preface.operationalPattern()));
        St::SourcePackage* file = dynamic_cast<St::SourcePackage*>(preface.primaryPackage());
        ASSERT_NE(nullptr, file);
        St::MaterialPackage* mp = nullptr;
        for (unsigned int i = 0; i < preface.contentStorage()->packagesCount(); ++i)
            if (St::MaterialPackage* p = dynamic_cast<St::MaterialPackage*>(preface.contentStorage()->package(i)))
                mp = p;
        ASSERT_NE(nullptr, mp);
        EXPECT_TRUE(master == *mp->packageUID());
        EXPECT_EQ((std::vector<unsigned int>{0, 1, 2}), trackIDs(*mp));
        for (unsigned int t = 1; t <= 2; ++t)
            EXPECT_EQ(5, durationOf(mp->track(t)->sequence()));
        St::FileDescriptor& descriptor = dynamic_cast<St::FileDescriptor&>(*file->descriptor());
        unsigned int const own = f == &picture ? 1u : 2u;
        EXPECT_EQ(own, trackIDOf(&essenceTrackOf(*file)));
        EXPECT_EQ(own, descriptor.linkedTrack()->value());
        EXPECT_EQ(5, descriptor.containerDuration()->value());
    }
}

} // namespace
} // namespace OPAtom
