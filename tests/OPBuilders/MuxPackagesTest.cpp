// The builder over file packages the multiplexer makes: material tracks
// linked to the wrapped tracks, -1 durations while the essence is written
// and the final ones after it, and the labels of the multiple descriptor.

#include "../Multiplexer/MuxSupport.h"

#include <Kavrel/DataIO/Memory/MemoryDataSink.h>
#include <Kavrel/Metadata/PartitionMetadataHelpers.h>

#include "OPFixtures.h"

namespace
{

namespace O = OPFixtures;
namespace MT = MuxTests;

// An analyzer that, like a client's, makes its track (with one SourceClip
// of unknown Duration) and its descriptor, and writes the duration it
// delivered when the stream ends.
template <class Tag>
class Tracked : public MT::Stub<Tag>
{
public:
    // Runs the builder against a file package that the multiplexer's analyzers fill in. Tracked
    // makes the track, clip and descriptor of one essence stream in setMetadata(), with -1 as
    // Duration, and finalize() later replaces that with the count delivered. The test commits the
    // mux, links a material package to the resulting source package and updates, then reads the
    // essence to its end, finalizes the source and updates again. The order matters: addPackage()
    // needs the source package, and the second update can give final lengths only once the file
    // tracks have them.
    Tracked(MT::Bytes const& essence, unsigned int count, Kavrel::Types::UniversalLabel const& kind,
            Kavrel::Types::UniversalLabel const& container)
        : MT::Stub<Tag>(essence, count), kind_(kind)
    {
        this->ul = container;
    }

    // The track comes first because the descriptor links to it. Its pointer is kept in track_ for
    // finalize(), which therefore needs this call to have happened.
    bool setMetadata(Kavrel::Metadata::PartitionMetadata& metadata, O::St::SourcePackage* package,
                     std::uint32_t trackNumber, std::uint32_t trackID) override
    {
        track_ = O::St::createTimelineTrack(metadata, *package, kind_, trackID, trackNumber, Kavrel::Types::Position(0),
                                            this->editRate(), -1);
        O::St::addSourceClip(metadata, track_->sequence(), kind_, 0, -1);
        O::St::FileDescriptor* descriptor =
            O::St::createMetadataSet<O::St::FileDescriptor>(metadata, O::St::StructuralMetadataKeys::fileDescriptor());
        descriptor->essenceContainer(&this->ul);
        Kavrel::Types::Rational const rate(this->editRate());
        descriptor->sampleRate(&rate);
        descriptor->linkedTrack(track_);
        // A package with a MultipleDescriptor gets this descriptor appended as its last
        // sub-descriptor. In the other case it becomes the package's own descriptor; that includes
        // a package with none yet, since dynamic_cast of a null pointer gives null.
        O::St::MultipleDescriptor* multiple = dynamic_cast<O::St::MultipleDescriptor*>(package->descriptor());
        if (multiple != nullptr)
            multiple->addSubDescriptor(multiple->subDescriptorsCount(), descriptor);
        else
            package->descriptor(descriptor);
        return true;
    }

    bool finalize() override
    {
        // Sequence and clip get the same value in one step, so the two Durations cannot disagree
        // when the builder reads them.
        O::setFileDuration(*track_, this->delivered);
        return true;
    }

private:
    Kavrel::Types::UniversalLabel kind_;
    // Null until setMetadata() runs. The track is made in the metadata and is not deleted here.
    O::St::TimelineTrack* track_ = nullptr;
};

} // namespace

TEST(GenericOPBuilderOverMux, MaterialTracksFollowTheWrappedEssence)
{
    std::unique_ptr<O::OP::GenericOPBuilder> b = O::builder();
    MT::Bytes const frame(100, 0x5A);
    Kavrel::Templates::SharedPtr<Tracked<MT::GC::PictureAnalyzer>> picture(new Tracked<MT::GC::PictureAnalyzer>(
        frame, 10, O::St::DataDefinitionULs::picture(), O::pictureContainer()));
    Kavrel::Templates::SharedPtr<Tracked<MT::GC::SoundAnalyzer>> sound(new Tracked<MT::GC::SoundAnalyzer>(
        MT::Bytes(5760, 0x01), 10, O::St::DataDefinitionULs::audio(), O::soundContainer()));
    MT::Mx::Mux mux(b->metadata(), O::multipleWrappings(), O::Rational<int>(25), nullptr, 1, 1, 2, 1);
    mux.addAnalyzer(picture, false, MT::RL(0));
    mux.addAnalyzer(sound, false, MT::RL(0));
    std::unique_ptr<MT::GC::Source> source = mux.commit();
    ASSERT_NE(nullptr, source->sourcePackage());

    O::OP::MaterialPackageProxy* mp = b->createMaterialPackage(O::startAt(), O::Rational<int>(25), 1, 1);
    std::list<O::OP::TrackProxy*> tracks = mp->addPackage(0, *source->sourcePackage());
    ASSERT_EQ(2u, tracks.size());
    b->update();
    O::St::Preface* preface = O::St::findPreface(*b->metadata());
    // Two essence tracks in one file package give 0x01 + 0x08, which does not depend on the
    // durations being known.
    EXPECT_EQ(0x09, (*preface->operationalPattern())[14]);
    for (O::OP::TrackProxy* track : tracks)
        EXPECT_EQ(-1, O::lengthOf(track->track().sequence()->duration()));

    bool more = true;
    // The whole essence has to be read before finalize(), which writes the count delivered up to
    // then as the Duration.
    while (more)
        MT::nextPackage(*source, &more);
    source->finalize();
    b->update();

    unsigned int index = 0;
    for (O::OP::TrackProxy* track : tracks)
    {
        // The UInt32 makes this a lookup by TrackID, 2 for picture and 3 for sound. The plain
        // number used for the timecode track further down is a position instead.
        O::St::Track* fileTrack = source->sourcePackage()->track(O::Ty::UInt32(track == tracks.front() ? 2 : 3));
        ASSERT_NE(nullptr, fileTrack) << index;
        O::St::SourceClip* clip = dynamic_cast<O::St::SourceClip*>(track->track().sequence()->structuralComponent(0));
        ASSERT_NE(nullptr, clip);
        EXPECT_TRUE(*clip->sourcePackageUID() == *source->sourcePackage()->packageUID());
        EXPECT_EQ(fileTrack->trackID()->value(), clip->sourceTrack()->value());
        EXPECT_EQ(10, O::lengthOf(clip->duration()));
        EXPECT_EQ(10, O::lengthOf(track->track().sequence()->duration()));
        ++index;
    }
    O::St::GenericPackage& material = mp->materialPackage();
    O::St::Track* timecode = material.track(material.tracksCount() - 1);
    EXPECT_EQ(10, O::lengthOf(timecode->sequence()->duration()));

    // The two essence labels and the multiple descriptor's own. Their order follows the label
    // bytes, not the order of the analyzers: the byte at index 7 is 01 for sound, 03 for multiple
    // wrappings and 07 for picture.
    ASSERT_EQ(3u, preface->essenceContainersCount());
    EXPECT_TRUE(*preface->essenceContainer(0) == O::soundContainer());
    EXPECT_TRUE(*preface->essenceContainer(1) == O::multipleWrappings());
    EXPECT_TRUE(*preface->essenceContainer(2) == O::pictureContainer());
    // Leaves out the multiple-wrappings label from the next update on, so the list shrinks from 3
    // to 2 while the operational pattern stays as it was.
    b->suppressMultipleWrappingsUL(true);
    b->update();
    EXPECT_EQ(2u, preface->essenceContainersCount());
    EXPECT_EQ(O::opLabelBytes(1, 1, 9), O::bytesOf(*preface->operationalPattern()));

    // Every required property is there: the header can be written closed
    // and complete.
    Kavrel::Metadata::PartitionMetadata& md = *b->metadata();
    EXPECT_EQ(4, static_cast<int>(Kavrel::Metadata::verifyPartitionMetadataStatus(md, true)));
    Kavrel::DataIO::Memory::MemoryDataSink sink;
    md.serialize(sink, false, Kavrel::Metadata::PartitionMetadata::SERIALIZATIONORDER_KEY, true);
    // The size is asked for with the same flags as the serialization, so the prediction must match
    // what the sink took in.
    EXPECT_EQ(md.serializedSize(false, true), sink.serializedSize());
}
