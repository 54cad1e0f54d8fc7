// The OP-Atom builder: the header metadata it makes, the qualifier of its
// label, the top-level file package and the essence container labels.

#include "OPAtomSupport.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/VersionType.h>

#include <gtest/gtest.h>

namespace OPAtom
{
namespace
{

// The OP-Atom label written out from the standard: item complexity byte 12
// is 10h, byte 13 the qualifier.
Bytes opAtom(unsigned char qualifier)
{
    // The bytes are counted from 0: opAtom(0x02) replaces byte 13 and ends in 10 02 00 00.
    Bytes bytes = hex("06 0e 2b 34 04 01 01 02 0d 01 02 01 10 00 00 00");
    bytes[13] = qualifier;
    return bytes;
}

TEST(OPAtomBuilder, RefusesANullTextBeforeMakingAnything)
{
    // Each case leaves out one or more texts and names the condition expected to fail.
    struct Case
    {
        wchar_t const* company;
        wchar_t const* product;
        wchar_t const* version;
        char const* message;
    };
    // The row with all three texts null expects the company name to be reported, which fixes the
    // order of the checks: company, product, version.
    Case const cases[] = {
        {nullptr, L"p", L"v", "companyName != 0"},
        {nullptr, nullptr, nullptr, "companyName != 0"},
        {L"c", nullptr, L"v", "productName != 0"},
        {L"c", L"p", nullptr, "versionString != 0"},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.message, messageOf<K::Exceptions::Assertion>([&] {
                      OPB::OPAtomBuilder b(Kavrel::MetaMetadata::standardDictionary(), c.company, c.product, c.version,
                                           productUID(), nullptr, nullptr, OPB::WrappingContext());
                  }))
            << c.message;
    }
    // The message alone does not tell where the check was made. This block catches the exception
    // itself to see that it was raised in the builder's own source and not deeper down.
    try
    {
        OPB::OPAtomBuilder b(Kavrel::MetaMetadata::standardDictionary(), L"c", L"p", nullptr, productUID(), nullptr, nullptr,
                             OPB::WrappingContext());
        // Reached only if the constructor accepted the null text.
        ADD_FAILURE() << "no exception";
    }
    catch (K::Exceptions::Assertion const& e)
    {
        // Only a part of the path is searched for, so the directory before it and the file
        // extension do not matter.
        EXPECT_NE(std::wstring::npos, std::wstring(e.filename()).find(L"OPBuilders/OPAtomBuilder")) << e.filename();
    }
}

TEST(OPAtomBuilder, StartsWithTheOPAtomLabelAndTheCommonSets)
{
    // The values 1 and 3 are set here so that the preface version read back below can be traced to
    // the context.
    OPB::WrappingContext context;
    context.majorVersion = 1;
    context.minorVersion = 3;
    K::Types::ProductVersion const version(2, 1, 0, 0, K::Types::ProductVersion::ReleaseVersion(1));
    OPB::OPAtomBuilder b(Kavrel::MetaMetadata::standardDictionary(), L"Kavrel", L"Atom Test", L"1.0", productUID(), &version,
                         nullptr, context);
    St::Preface& preface = prefaceOf(b);
    // With no material package yet there is nothing to count, so the qualifier is 00.
    EXPECT_EQ(opAtom(0x00), prefaceOP(b));
    ASSERT_NE(nullptr, preface.version());
    EXPECT_EQ(1u, preface.version()->major());
    EXPECT_EQ(3u, preface.version()->minor());
    ASSERT_EQ(1u, preface.identificationsCount());
    EXPECT_EQ(std::wstring(L"Atom Test"), preface.identification(0)->productName()->value());
    ASSERT_NE(nullptr, preface.contentStorage());
    // The ContentStorage exists from the start but is empty: the packages are added by later
    // calls.
    EXPECT_EQ(0u, preface.contentStorage()->packagesCount());
    EXPECT_EQ(0u, preface.dmSchemesCount());
    // Stays null until topLevelFilePackage names one.
    EXPECT_EQ(nullptr, preface.primaryPackage());
}

TEST(OPAtomBuilder, MakesOneMaterialPackageWithATimecodeTrackZero)
{
    std::unique_ptr<OPB::OPAtomBuilder> b = builder();
    OPB::MaterialPackageProxy* proxy = b->createMaterialPackage(startTimecode(), R(25, 1));
    ASSERT_NE(nullptr, proxy);
    St::MaterialPackage& mp = proxy->materialPackage();
    ASSERT_EQ(1u, storageOf(*b).packagesCount());
    // The proxy and the ContentStorage must refer to the same object, or edits through the proxy
    // would not reach the header metadata.
    EXPECT_EQ(&mp, storageOf(*b).package(0));

    ASSERT_EQ(1u, mp.tracksCount());
    St::TimelineTrack* timecode = dynamic_cast<St::TimelineTrack*>(mp.track(0));
    ASSERT_NE(nullptr, timecode);
    // The timecode track takes ID 0, which leaves the IDs from 1 on for the essence tracks added
    // further down.
    EXPECT_EQ(0u, timecode->trackID()->value());
    EXPECT_EQ(0u, timecode->trackNumber()->value());
    EXPECT_EQ(std::wstring(L"Timecode"), timecode->trackName()->value());
    EXPECT_EQ(0, timecode->origin()->value());
    EXPECT_EQ(25, timecode->editRate()->numerator());
    St::Sequence* sequence = timecode->sequence();
    ASSERT_NE(nullptr, sequence);
    EXPECT_EQ(bytesOf(St::DataDefinitionULs::timecode12MInactive()), bytesOf(*sequence->dataDefinition()));
    ASSERT_EQ(1u, sequence->structuralComponentsCount());
    St::TimecodeComponent* component = dynamic_cast<St::TimecodeComponent*>(sequence->structuralComponent(0));
    ASSERT_NE(nullptr, component);
    // The start is counted in frames: 10 hours of 3600 seconds at 25 frames make 900000.
    EXPECT_EQ(10 * 3600 * 25, component->startTimecode()->value());
    EXPECT_EQ(25u, component->roundedTimecodeBase()->value());

    // A basic UMID of material type 0Dh, SMPTE time snap and random instance.
    K::Types::UMID32 const& umid = *mp.packageUID();
    EXPECT_EQ(0x0D, umid[10]);
    EXPECT_EQ(0x12, umid[11]);
    // The length byte of a basic UMID: 13h is 19, the bytes that follow it. With the 13 bytes up
    // to and including this one that makes 32.
    EXPECT_EQ(0x13, umid[12]);

    // Material tracks count from 1.
    EXPECT_EQ(1u, trackIDOf(&proxy->addTrack(0, nullptr)->track()));
    EXPECT_EQ(2u, trackIDOf(&proxy->addTrack(0, nullptr)->track()));
}

TEST(OPAtomBuilder, ASecondMaterialPackageIsRefusedAndTheFirstStays)
{
    std::unique_ptr<OPB::OPAtomBuilder> b = builder();
    OPB::MaterialPackageProxy* proxy = b->createMaterialPackage(startTimecode(), R(25, 1));
    St::MaterialPackage* mp = &proxy->materialPackage();
    // The assertion has to come before a new package is stored. The checks below show that the
    // storage still has one package, that the proxy still leads to it, and that it gained no
    // second timecode track.
    EXPECT_EQ("proxy_.get () == 0",
              messageOf<K::Exceptions::Assertion>([&] { b->createMaterialPackage(startTimecode(), R(50, 1)); }));
    ASSERT_EQ(1u, storageOf(*b).packagesCount());
    EXPECT_EQ(mp, storageOf(*b).package(0));
    EXPECT_EQ(mp, &proxy->materialPackage());
    EXPECT_EQ(1u, mp->tracksCount());
}

TEST(OPAtomBuilder, UpdateWithoutMaterialPackageIsRefused)
{
    std::unique_ptr<OPB::OPAtomBuilder> b = builder();
    // The storage is not empty, so the refusal shows that update() looks for a material package
    // and does not settle for whatever package it finds.
    filePackage(*b);
    EXPECT_EQ("materialPackage != 0", messageOf<K::Exceptions::Assertion>([&] { b->update(); }));
    // The refused update leaves the label as the constructor set it.
    EXPECT_EQ(opAtom(0x00), prefaceOP(*b));
}

TEST(OPAtomBuilder, ANullTimestampIsTheOneDateOfEverySet)
{
    std::unique_ptr<OPB::OPAtomBuilder> b = builder();
    St::MaterialPackage& mp = b->createMaterialPackage(startTimecode(), R(25, 1))->materialPackage();
    // The date itself is not known to the test, only that all sets agree on it. Reading the clock
    // anew for each set could give values that differ slightly.
    K::Types::Timestamp const date = *prefaceOf(*b).lastModifiedDate();
    EXPECT_TRUE(date == *mp.packageCreationDate());
    EXPECT_TRUE(date == *mp.packageModifiedDate());
    EXPECT_TRUE(date == *prefaceOf(*b).identification(0)->modifiedDate());
}

TEST(OPAtomBuilder, AGivenTimestampIsCopied)
{
    // A fixed date in the past cannot be mistaken for the current time, so equality shows that the
    // given value was used.
    K::Types::Timestamp const given(2021, 3, 4, 5, 6, 7, static_cast<unsigned short>(8));
    std::unique_ptr<OPB::OPAtomBuilder> b = builder(&given);
    St::MaterialPackage& mp = b->createMaterialPackage(startTimecode(), R(25, 1))->materialPackage();
    EXPECT_TRUE(given == *prefaceOf(*b).lastModifiedDate());
    EXPECT_TRUE(given == *mp.packageCreationDate());
}

// The qualifier, byte 13: 01 for a track of more than one clip, 02 for two
// or more essence tracks.
TEST(OPAtomBuilder, TheQualifierCountsClipsAndTracks)
{
    struct Case
    {
        unsigned int firstClips;
        bool secondTrack;
        unsigned char qualifier;
    };
    // The two bits are independent and add up: two clips give 01, a second track gives 02, both
    // together 03.
    Case const cases[] = {
        {1, false, 0x00},
        {2, false, 0x01},
        {1, true, 0x02},
        {2, true, 0x03},
    };
    for (Case const& c : cases)
    {
        std::unique_ptr<OPB::OPAtomBuilder> b = builder();
        OPB::MaterialPackageProxy* proxy = b->createMaterialPackage(startTimecode(), R(25, 1));
        St::SourcePackage& file = filePackage(*b);
        St::TimelineTrack& fileTrack = essenceTrackOf(file);
        OPB::TrackProxy* track = proxy->addTrack(0, nullptr);
        for (unsigned int i = 0; i < c.firstClips; ++i)
            track->addClip(file, fileTrack);
        // The second track gets a single clip, so it contributes the 02 bit and never the 01 bit.
        if (c.secondTrack)
            proxy->addTrack(0, nullptr)->addClip(file, fileTrack);
        // The qualifier is worked out here; adding tracks and clips through the proxy is not
        // enough to test it.
        b->update();
        EXPECT_EQ(opAtom(c.qualifier), prefaceOP(*b)) << int(c.qualifier);
    }
}

TEST(OPAtomBuilder, QualifierBitsAreNeverCleared)
{
    std::unique_ptr<OPB::OPAtomBuilder> b = builder();
    OPB::MaterialPackageProxy* proxy = b->createMaterialPackage(startTimecode(), R(25, 1));
    St::SourcePackage& file = filePackage(*b);
    proxy->addTrack(0, nullptr)->addClip(file, essenceTrackOf(file));
    proxy->addTrack(0, nullptr)->addClip(file, essenceTrackOf(file));
    b->update();
    // The bit must be set first, or finding it after the removal would prove nothing.
    ASSERT_EQ(opAtom(0x02), prefaceOP(*b));
    // The second essence track is taken out again: the bit stays.
    St::MaterialPackage& mp = proxy->materialPackage();
    // What remains is one essence track with one clip, which would give 00 in a new file. update()
    // only adds bits to the label it finds, so 02 persists.
    mp.removeTrack(1);
    b->update();
    EXPECT_EQ(opAtom(0x02), prefaceOP(*b));
}

TEST(OPAtomBuilder, TheTopLevelFilePackageIsThePrimaryPackage)
{
    std::unique_ptr<OPB::OPAtomBuilder> b = builder();
    OPB::MaterialPackageProxy* proxy = b->createMaterialPackage(startTimecode(), R(25, 1));
    St::SourcePackage& file = filePackage(*b);
    // Returns the proxies of the material tracks made for the package: one here, as the file
    // package has one essence track.
    std::list<OPB::TrackProxy*> const tracks = proxy->addPackage(0, file);
    ASSERT_EQ(1u, tracks.size());
    // Sets the PrimaryPackage to a file package, so from now on it cannot serve update() as the
    // material package to read.
    b->topLevelFilePackage(file);
    EXPECT_EQ(&file, prefaceOf(*b).primaryPackage());
    // The material package is still found, through the ContentStorage.
    b->update();
    EXPECT_EQ(opAtom(0x00), prefaceOP(*b));
    EXPECT_EQ(&file, prefaceOf(*b).primaryPackage());
    // The material track took the file track's rate: 48000 samples.
    EXPECT_EQ(48000, durationOf(tracks.front()->track().sequence()));
}

TEST(OPAtomBuilder, AMaterialPrimaryPackageIsTheOneTheQualifierReads)
{
    std::unique_ptr<OPB::OPAtomBuilder> b = builder();
    OPB::MaterialPackageProxy* proxy = b->createMaterialPackage(startTimecode(), R(25, 1));
    St::SourcePackage& file = filePackage(*b);
    proxy->addPackage(0, file);
    // Another material package with two sound tracks, outside the
    // ContentStorage, named the PrimaryPackage.
    K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata = b->metadata();
    // Created in the same metadata but never added to the ContentStorage, so it can be reached
    // only through the PrimaryPackage.
    St::MaterialPackage* other =
        St::createMetadataSet<St::MaterialPackage>(*metadata, St::StructuralMetadataKeys::materialPackage());
    // The two packages must give different labels: the stored one has a single sound track and
    // would give 00, this one has two and gives 02. No clips are added, so the 01 bit stays out of
    // it.
    for (unsigned int id = 1; id <= 2; ++id)
        St::createTimelineTrack(*metadata, *other, St::DataDefinitionULs::audio(), id, 0, 0, R(25, 1), 10);
    prefaceOf(*b).primaryPackage(other);
    b->update();
    EXPECT_EQ(opAtom(0x02), prefaceOP(*b));
}

TEST(OPAtomBuilder, EssenceContainersAreTheDescriptorsLabelsAscendingOnce)
{
    std::unique_ptr<OPB::OPAtomBuilder> b = builder();
    OPB::MaterialPackageProxy* proxy = b->createMaterialPackage(startTimecode(), R(25, 1));
    FileShape picture;
    picture.dataDefinition = St::DataDefinitionULs::picture();
    picture.essenceContainer = jpeg2000ClipWrapped();
    picture.rate = R(25, 1);
    picture.duration = 50;
    // The picture is added first although its label sorts last, so the expected order can come
    // only from sorting. The two sound files after it share one label, which must appear once.
    proxy->addPackage(0, filePackage(*b, picture));
    proxy->addPackage(0, filePackage(*b));
    proxy->addPackage(0, filePackage(*b));
    // BWF (version byte 01) sorts before JPEG 2000 (07).
    std::vector<Bytes> const expected = {bytesOf(bwfClipWrapped()), bytesOf(jpeg2000ClipWrapped())};
    b->update();
    EXPECT_EQ(expected, prefaceContainers(*b));
    // A repeated update must rebuild the batch, not append to it: still two labels.
    b->update();
    EXPECT_EQ(expected, prefaceContainers(*b));
}

TEST(OPAtomBuilder, AFileDescriptorWithoutLabelIsReported)
{
    std::unique_ptr<OPB::OPAtomBuilder> b = builder();
    OPB::MaterialPackageProxy* proxy = b->createMaterialPackage(startTimecode(), R(25, 1));
    proxy->addPackage(0, filePackage(*b));
    // Puts one good label in the batch, so that the failed update below has something it could
    // lose.
    b->update();
    FileShape shape;
    // Makes a descriptor without an essence container label; the rest of the shape keeps its
    // defaults.
    shape.labelled = false;
    proxy->addPackage(0, filePackage(*b, shape));
    EXPECT_EQ("ul != 0: FileDescriptor doesn't have a EssenceContainer UL",
              messageOf<K::Exceptions::InvalidFormat>([&] { b->update(); }));
    // The labels are collected before the batch is emptied: it stays.
    EXPECT_EQ(std::vector<Bytes>{bytesOf(bwfClipWrapped())}, prefaceContainers(*b));
}

TEST(OPAtomBuilder, DurationsStayUnknownUntilTheFileTrackHasOne)
{
    std::unique_ptr<OPB::OPAtomBuilder> b = builder();
    OPB::MaterialPackageProxy* proxy = b->createMaterialPackage(startTimecode(), R(25, 1));
    FileShape shape;
    // A duration of -1 means unknown, and durationOf reports it as the same number.
    shape.duration = -1;
    St::SourcePackage& file = filePackage(*b, shape);
    OPB::TrackProxy* track = proxy->addPackage(0, file).front();
    b->update();
    EXPECT_EQ(-1, durationOf(track->track().sequence()));
    // The timecode track has ID 0 but stands at index 1 here, because the essence track comes
    // before it.
    St::TimelineTrack& timecode = dynamic_cast<St::TimelineTrack&>(*proxy->materialPackage().track(1));
    EXPECT_EQ(-1, durationOf(timecode.sequence()));

    // 2 s of sound and one sample: the material track counts samples, the
    // timecode 51 frames, rounded up.
    K::Types::Length const samples(96001);
    St::Sequence* fileSequence = essenceTrackOf(file).sequence();
    // The sequence and its clip are set to the same length, to keep the file track consistent in
    // itself before update() reads it.
    fileSequence->duration(&samples);
    dynamic_cast<St::SourceClip*>(fileSequence->structuralComponent(0))->duration(&samples);
    b->update();
    EXPECT_EQ(96001, durationOf(track->track().sequence()));
    // 96001 samples at 48000 a second and 25 frames a second are a little over 50 frames. Rounding
    // down would leave the last sample without timecode.
    EXPECT_EQ(51, durationOf(timecode.sequence()));
}

TEST(OPAtomBuilder, TheMetadataOutlivesTheBuilder)
{
    K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata;
    K::Types::UMID32 umid = K::Types::UMID32(hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                                 "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")
                                                 .data());
    {
        std::unique_ptr<OPB::OPAtomBuilder> b = builder();
        umid = *b->createMaterialPackage(startTimecode(), R(25, 1))->materialPackage().packageUID();
        // The shared pointer is copied out of the block and holds the metadata after the builder
        // is destroyed at its end.
        metadata = b->metadata();
    }
    // The helper prefaceOf needs a builder, which is gone by now, so the preface is looked up in
    // the metadata directly.
    St::Preface* preface = St::findPreface(*metadata);
    ASSERT_EQ(1u, preface->contentStorage()->packagesCount());
    EXPECT_TRUE(umid == *preface->contentStorage()->package(0)->packageUID());
}

} // namespace
} // namespace OPAtom
