// The generic OP builder: the label's item and package complexity and its
// qualifier bits, the Preface it brings up to date, and the refusals of
// file packages it cannot read.

#include "OPFixtures.h"

using namespace OPFixtures;

namespace
{

// Drives the builder with material packages, clips and hand-made file packages, then compares the
// Preface's label and container list with the expected bytes. Adding a package or flipping a
// switch changes the builder or the metadata, and update() carries the result into the Preface, so
// several tests look both before and after that call. currentOP() is the builder's own view: it
// runs ahead of the Preface for a second material package, but waits for update() where ganged
// file packages are concerned. Each test makes its own builder, so no state passes between tests.
St::Preface* prefaceOf(OP::GenericOPBuilder const& b)
{
    return St::findPreface(*b.metadata());
}

std::vector<unsigned char> opLabel(unsigned char item, unsigned char package, unsigned char qualifier)
{
    return opLabelBytes(item, package, qualifier);
}

// The bytes are copied out, so a result kept from before an update can be compared with one read
// after it. A missing label is recorded as a failure and gives an empty vector, which equals no
// 16-byte label.
std::vector<unsigned char> prefaceOP(OP::GenericOPBuilder const& b)
{
    Ty::UniversalLabel const* ul = prefaceOf(b)->operationalPattern();
    EXPECT_NE(nullptr, ul);
    return ul == nullptr ? std::vector<unsigned char>() : bytesOf(*ul);
}

} // namespace

TEST(GenericOPBuilder, TheLabelFollowsTheFilePackages)
{
    // picture; picture + sound; the same as a non-stream file; picture +
    // timecode; two file packages of one sound track each.
    struct Case
    {
        char const* name;
        bool nonStream;
        std::vector<std::vector<TrackShape>> packages;
        // A sum of bits: 0x01 is set in every case here, 0x08 comes with more than one essence
        // track in a file package, and 0x04 with a non-stream file, so the third case is 1 + 4 + 8
        // = 0x0D. A timecode track does not count as essence, and two packages of one track each
        // do not set 0x08.
        unsigned char qualifier;
    } const cases[] = {
        {"picture", false, {{picture(2, 10)}}, 0x01},
        {"picture and sound", false, {{picture(2, 10), sound(3, 19200)}}, 0x09},
        {"non-stream picture and sound", true, {{picture(2, 10), sound(3, 19200)}}, 0x0D},
        {"picture and timecode", false, {{timecode(1, 10), picture(2, 10)}}, 0x01},
        {"two sound packages", false, {{sound(2, 19200)}, {sound(2, 19200)}}, 0x01},
    };
    for (Case const& c : cases)
    {
        std::unique_ptr<OP::GenericOPBuilder> b = builder(false, c.nonStream);
        OP::MaterialPackageProxy* mp = b->createMaterialPackage(startAt(), Rational<int>(25), 1, 1);
        // Each package goes in at origin 0, so two file packages run side by side instead of one
        // after the other, which is why the package byte becomes 2 while the item byte stays 1.
        for (std::vector<TrackShape> const& tracks : c.packages)
            mp->addPackage(0, *filePackage(*b->metadata(), tracks));
        b->update();
        EXPECT_EQ(opLabel(1, c.packages.size() > 1 ? 2 : 1, c.qualifier), prefaceOP(*b)) << c.name;
        EXPECT_EQ(prefaceOP(*b), bytesOf(b->currentOP())) << c.name;
    }
}

TEST(GenericOPBuilder, UpdateWithoutMaterialPackagesFillsTheContainers)
{
    std::unique_ptr<OP::GenericOPBuilder> b = builder();
    // No material package refers to this file package; being in the metadata is enough for its
    // container to be listed.
    filePackage(*b->metadata(), {picture(1, 10)});
    b->update();
    EXPECT_EQ(opLabel(1, 1, 1), prefaceOP(*b));
    ASSERT_EQ(1u, prefaceOf(*b)->essenceContainersCount());
    EXPECT_TRUE(*prefaceOf(*b)->essenceContainer(0) == pictureContainer());
}

TEST(GenericOPBuilder, ASecondMaterialPackageMakesAlternatePackages)
{
    std::unique_ptr<OP::GenericOPBuilder> b = builder();
    b->createMaterialPackage(startAt(), Rational<int>(25), 1, 1);
    EXPECT_EQ(1, b->currentOP()[13]);
    b->createMaterialPackage(startAt(), Rational<int>(25), 1, 1);
    // The number of material packages shows in currentOP() at once: 1 with one package, 3 with
    // two.
    EXPECT_EQ(3, b->currentOP()[13]);
    // createMaterialPackage() leaves the Preface's label alone, so it lags behind currentOP()
    // until the update below.
    EXPECT_EQ(opLabel(1, 1, 1), prefaceOP(*b));
    b->update();
    EXPECT_EQ(opLabel(1, 3, 1), prefaceOP(*b));
    EXPECT_EQ(2u, prefaceOf(*b)->contentStorage()->packagesCount());
}

TEST(GenericOPBuilder, TracksOfTwoFilePackagesMakeGangedPackages)
{
    {
        std::unique_ptr<OP::GenericOPBuilder> b = builder();
        OP::MaterialPackageProxy* mp = b->createMaterialPackage(startAt(), Rational<int>(25), 1, 1);
        mp->addPackage(0, *filePackage(*b->metadata(), {picture(2, 10)}));
        mp->addPackage(0, *filePackage(*b->metadata(), {sound(2, 19200)}, &soundContainer()));
        // Unlike a second material package, ganged file packages do not show in currentOP()
        // straight away: the byte is still 1 here and becomes 2 with update().
        EXPECT_EQ(1, b->currentOP()[13]);
        b->update();
        EXPECT_EQ(opLabel(1, 2, 1), prefaceOP(*b));
    }
    {
        std::unique_ptr<OP::GenericOPBuilder> b = builder();
        OP::MaterialPackageProxy* mp = b->createMaterialPackage(startAt(), Rational<int>(25), 1, 1);
        // The counterpart: two tracks out of one file package leave the package byte at 1 and
        // raise the qualifier by 8 instead.
        mp->addPackage(0, *filePackage(*b->metadata(), {picture(2, 10), sound(3, 19200)}));
        b->update();
        EXPECT_EQ(opLabel(1, 1, 9), prefaceOP(*b));
    }
}

TEST(GenericOPBuilder, ExternalEssenceCanBeSwitchedBetweenUpdates)
{
    std::unique_ptr<OP::GenericOPBuilder> b = builder();
    b->createMaterialPackage(startAt(), Rational<int>(25), 1, 1)->addPackage(0, *filePackage(*b->metadata(), {picture(2, 10)}));
    b->externalEssence(true);
    // The setter alone does not change the label. The next update() adds 0x02 to the qualifier (1
    // + 2 = 3) and empties the container list.
    EXPECT_EQ(1, b->currentOP()[14]);
    b->update();
    EXPECT_EQ(opLabel(1, 1, 3), prefaceOP(*b));
    EXPECT_EQ(0u, prefaceOf(*b)->essenceContainersCount());
    // Switching back has to undo both effects, so update() must work out the qualifier and the
    // list afresh, not add to what it finds.
    b->externalEssence(false);
    b->update();
    EXPECT_EQ(opLabel(1, 1, 1), prefaceOP(*b));
    EXPECT_EQ(1u, prefaceOf(*b)->essenceContainersCount());
}

TEST(GenericOPBuilder, ASecondUpdateChangesNothing)
{
    std::unique_ptr<OP::GenericOPBuilder> b = builder();
    Kavrel::Metadata::PartitionMetadata& md = *b->metadata();
    OP::MaterialPackageProxy* mp = b->createMaterialPackage(startAt(), Rational<int>(25), 1, 1);
    // Two different container labels put two entries in the list, so an update that appended them
    // again would show in the count and in the serialized size.
    mp->addPackage(0, *filePackage(md, {picture(2, 250), sound(3, 480000)}, &soundContainer()));
    mp->addPackage(0, *filePackage(md, {picture(2, 250)}));
    b->update();
    unsigned long long const size = md.serializedSize(false, true);
    std::vector<unsigned char> const op = prefaceOP(*b);
    b->update();
    EXPECT_EQ(size, md.serializedSize(false, true));
    EXPECT_EQ(op, prefaceOP(*b));
    EXPECT_EQ(2u, prefaceOf(*b)->essenceContainersCount());
}

TEST(GenericOPBuilder, TheFiveArgumentFormKeepsTheGivenPackageUID)
{
    std::unique_ptr<OP::GenericOPBuilder> b = builder();
    Ty::UMID32 const uid(L"06.0a.2b.34.01.01.01.05.01.01.0d.12.13.00.00.00.01.02.03.04.05.06.07.08.09.0a.0b.0c.0d.0e.0f.10",
                         Ty::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    // The last argument, 3, is the timecode track's TrackID, so the first material track gets 3 +
    // 1 = 4.
    OP::MaterialPackageProxy* mp = b->createMaterialPackage(startAt(), Rational<int>(25), uid, 7, 3);
    EXPECT_TRUE(*mp->materialPackage().packageUID() == uid);
    OP::TrackProxy* track = mp->addTrack(0, nullptr);
    EXPECT_EQ(4u, track->track().trackID()->value());
}

TEST(GenericOPBuilder, UnreadableFilePackagesAreRefused)
{
    {
        std::unique_ptr<OP::GenericOPBuilder> b = builder();
        Kavrel::Metadata::PartitionMetadata& md = *b->metadata();
        St::SourcePackage* file = filePackage(md, {picture(2, 10)});
        St::TimelineTrack* bare = St::createMetadataSet<St::TimelineTrack>(md, St::StructuralMetadataKeys::timelineTrack());
        // With no material package at all, update() still reads the tracks of the file package, so
        // the bare track is enough to stop it. The test then repairs one thing at a time and meets
        // the next check.
        file->addTrack(1, bare);
        EXPECT_EQ("seq != 0: Track has no sequence", messageOf<Ex::InvalidFormat>([&] { b->update(); }));
        bare->sequence(St::createMetadataSet<St::Sequence>(md, St::StructuralMetadataKeys::sequence()));
        EXPECT_EQ("definition != 0: Sequence has no Data Definition",
                  messageOf<Ex::InvalidFormat>([&] { b->update(); }));
        // The Preface's label is not written by a failing update.
        EXPECT_EQ(opLabel(1, 1, 1), prefaceOP(*b));
        // The container list is still empty although the file descriptor carries a label: the
        // refusal comes before the list is filled.
        EXPECT_EQ(0u, prefaceOf(*b)->essenceContainersCount());
        // Mended, the next update runs through.
        Ty::UniversalLabel const& picture = St::DataDefinitionULs::picture();
        bare->sequence()->dataDefinition(&picture);
        b->update();
        // Two picture tracks in one file package are enough for the 0x08 bit; the kinds need not
        // differ.
        EXPECT_EQ(opLabel(1, 1, 9), prefaceOP(*b));
    }
    {
        std::unique_ptr<OP::GenericOPBuilder> b = builder();
        Kavrel::Metadata::PartitionMetadata& md = *b->metadata();
        St::SourcePackage* file = filePackage(md, {picture(2, 10), sound(3, 10)});
        // A copy, so the key does not depend on the set that is about to be removed. The package
        // keeps its reference to the track, which no longer leads to one afterwards.
        Ty::UUID const uid(*file->track(1)->instanceUID());
        md.removeMetadataSet(uid);
        EXPECT_EQ("track != 0: Track is null", messageOf<Ex::InvalidFormat>([&] { b->update(); }));
    }
}

TEST(GenericOPBuilder, AnEmptyEssenceContainersBatchIsStillWritten)
{
    // Nothing to list, from no file package or from external essence: the
    // required property is there all the same, so the Preface is complete.
    std::unique_ptr<OP::GenericOPBuilder> none = builder();
    none->update();
    std::unique_ptr<OP::GenericOPBuilder> external = builder(true);
    external->createMaterialPackage(startAt(), Rational<int>(25), 1, 1)
        ->addPackage(0, *filePackage(*external->metadata(), {picture(2, 10)}));
    external->update();
    // Plain pointers just for the loop; the two unique_ptrs above keep the ownership.
    for (OP::GenericOPBuilder const* b : {none.get(), external.get()})
    {
        St::Preface* preface = prefaceOf(*b);
        EXPECT_EQ(0u, preface->essenceContainersCount());
        std::vector<Kavrel::Metadata::Element*> open;
        preface->openElements(open);
        EXPECT_TRUE(open.empty());
    }
}

TEST(GenericOPBuilder, PlayListAndEditItemsReachThePreface)
{
    // OP2a: two whole clips on one material track; OP3a: a sub-clip.
    {
        std::unique_ptr<OP::GenericOPBuilder> b = builder();
        OP::MaterialPackageProxy* mp = b->createMaterialPackage(startAt(), Rational<int>(25), 1, 1);
        St::SourcePackage* file = filePackage(*b->metadata(), {picture(2, 10)});
        OP::TrackProxy* track = mp->addTrack(0, nullptr);
        track->addClip(*file, *file->track(0));
        // The second clip follows the first on the same track. That makes the item byte 2, even
        // though both clips show the same file track in full.
        track->addClip(*file, *file->track(0));
        b->update();
        // Written out instead of going through opLabel(), so this check does not lean on that
        // helper for the twelve leading bytes.
        EXPECT_EQ((std::vector<unsigned char>{0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01,
                                              0x02, 0x01, 0x01, 0x00}),
                  prefaceOP(*b));
    }
    {
        std::unique_ptr<OP::GenericOPBuilder> b = builder();
        OP::MaterialPackageProxy* mp = b->createMaterialPackage(startAt(), Rational<int>(25), 1, 1);
        St::SourcePackage* file = filePackage(*b->metadata(), {picture(2, 10)});
        // Start 2 and length 5 out of 10 edit units: one clip that covers part of its file track
        // is enough for item byte 3.
        mp->addTrack(0, nullptr)->addClip(*file, *file->track(0), 2, 5);
        b->update();
        EXPECT_EQ((std::vector<unsigned char>{0x06, 0x0E, 0x2B, 0x34, 0x04, 0x01, 0x01, 0x01, 0x0D, 0x01, 0x02, 0x01,
                                              0x03, 0x01, 0x01, 0x00}),
                  prefaceOP(*b));
    }
}
