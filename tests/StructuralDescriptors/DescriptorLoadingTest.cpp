// Descriptors loaded from local sets written here by hand from SMPTE 377M
// (key, 4-byte BER length, items of 2-byte tag and 2-byte length), read
// back through their typed classes: a multiple descriptor with an MPEG-2
// video and an AES3 audio descriptor, the video one with an AVC
// sub-descriptor; and items whose bytes their type refuses.

#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>
#include <Kavrel/Metadata/Structural/AES3AudioEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/AVCSubDescriptor.h>
#include <Kavrel/Metadata/Structural/MPEG2VideoDescriptor.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "DescriptorFixtures.h"

#include <gtest/gtest.h>

using namespace DescriptorFixtures;
using namespace DescriptorClasses;
namespace Md = Kavrel::Metadata;
namespace Ty = Kavrel::Types;

namespace
{

/// Appends the bytes of tail to bytes.
void append(Bytes& bytes, Bytes const& tail)
{
    // The tail must not be the same vector as bytes, since push_back can reallocate it and
    // invalidate the iterators of this loop.
    for (unsigned char b : tail)
        bytes.push_back(b);
}

/// One item: tag, 2-byte length, value.
Bytes item(unsigned short tag, Bytes const& value)
{
    // Tag and length go out high byte first. Tag 0x3c0a with a 16-byte UID starts 3c 0a 00 10. The
    // length has two bytes, so a value must stay within 65535 bytes.
    Bytes bytes = {static_cast<unsigned char>(tag >> 8), static_cast<unsigned char>(tag),
                   static_cast<unsigned char>(value.size() >> 8), static_cast<unsigned char>(value.size())};
    append(bytes, value);
    return bytes;
}

/// A structural local set of key byte 14 (06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.xx.00).
Bytes localSet(unsigned char keyByte, std::vector<Bytes> const& items)
{
    // The items are joined first because the length written after the key counts them together.
    Bytes value;
    for (Bytes const& i : items)
        append(value, i);
    // In BER, 0x83 says that three length bytes follow, which makes the 4-byte form and limits a
    // set to 0xffffff bytes. The AVC set below holds items of 20 and 5 bytes, so its length reads
    // 83 00 00 19.
    Bytes bytes = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01, 0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, keyByte, 0x00,
                   0x83, static_cast<unsigned char>(value.size() >> 16), static_cast<unsigned char>(value.size() >> 8),
                   static_cast<unsigned char>(value.size())};
    append(bytes, value);
    return bytes;
}

// A UID that differs from another only through n. The same n gives a set its instance UID and lets
// another set refer to it, so the two calls must agree for a reference to resolve.
Bytes uid(unsigned char n)
{
    return {0xa0, n, n, n, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, n};
}

// Serves both as the item written and as the value expected back, so the comparison covers the
// whole 16-byte label.
Bytes const MPEG2_ES_FRAME_WRAPPED = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x02,
                                      0x0d, 0x01, 0x03, 0x01, 0x02, 0x04, 0x60, 0x01};
Bytes const AES3_FRAME_WRAPPED = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x01,
                                  0x0d, 0x01, 0x03, 0x01, 0x02, 0x06, 0x03, 0x00};

// Dynamic tags the primer explains.
unsigned short const BIT_RATE = 0x8001;
unsigned short const SUB_DESCRIPTORS = 0x8002;
unsigned short const AVC_PROFILE = 0x8003;

/// Metadata with a primer for the dynamic tags, and every set of bytes loaded.
std::unique_ptr<Md::PartitionMetadata> load(Bytes const& bytes)
{
    // The primer is filled before it is moved into the dictionary, because the pointer is null
    // after the move.
    std::unique_ptr<Kavrel::Packs::PrimerPack> primer(new Kavrel::Packs::PrimerPack());
    // Builds the tag from its two wire bytes, high byte first, so 0x8001 becomes 80 01, the same
    // bytes that item writes.
    auto tag = [](unsigned short t) {
        unsigned char const raw[2] = {static_cast<unsigned char>(t >> 8), static_cast<unsigned char>(t)};
        return Ty::LocalTag(raw);
    };
    // Tags from 0x8000 up have no fixed meaning in SMPTE 377M. Without these entries nothing would
    // tie the items under them to a property.
    primer->add(tag(BIT_RATE), Kavrel::Metadata::Structural::StructuralMetadataULs::bitRate());
    primer->add(tag(SUB_DESCRIPTORS), Kavrel::Metadata::Structural::StructuralMetadataULs::subDescriptors());
    primer->add(tag(AVC_PROFILE), Kavrel::Metadata::Structural::StructuralMetadataULs::avcProfile());
    std::unique_ptr<Md::PartitionMetadata> md(new Md::PartitionMetadata(std::unique_ptr<Md::PartitionDictionary>(
        new Md::PartitionDictionary(Kavrel::MetaMetadata::standardDictionary(), std::move(primer)))));

    Kavrel::DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
    Kavrel::KLV::Reader reader(source);
    // One packet is read and loaded per pass. The input must be whole sets back to back, as
    // localSet makes them, so that the last packet ends exactly at the end of the source.
    while (!source.endOfStream())
    {
        unsigned long long skipped = 0;
        std::unique_ptr<Kavrel::KLV::Packet> packet = reader.nextKLV(skipped, 0);
        md->load(*packet);
    }
    return md;
}

// Finds the set whose instance UID is uid(n) and casts it to T. The result is null both when no
// set has that UID and when the set found is of another class, so a non-null result also proves
// which class the key byte was loaded as.
template <class T>
T* byUID(Md::PartitionMetadata& md, unsigned char n)
{
    Bytes const bytes = uid(n);
    std::vector<Md::MetadataSet*> const found =
        md.find(Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), Ty::UUID(bytes.data()));
    return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
}

// An absent label gives empty bytes, so a comparison with an expected label fails instead of
// dereferencing null.
Bytes bytesOfLabel(Ty::UniversalLabel const* label)
{
    return label == nullptr ? Bytes() : bytesOf(*label);
}

} // namespace

TEST(DescriptorLoading, AMultipleDescriptorAndItsDescriptorsReadAsWrittenByHand)
{
    Bytes file;
    // This set comes before the two it refers to, so its references point forward in the file.
    append(file, localSet(0x44, {item(0x3c0a, uid(1)), item(0x3001, {0, 0, 0, 25, 0, 0, 0, 1}),
                                 item(0x3002, {0, 0, 0, 0, 0, 0, 0, 100}),
                                 item(0x3004, {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x03, 0x0d, 0x01, 0x03, 0x01,
                                               0x02, 0x7f, 0x01, 0x00}),
                                 // Two strong references: count 2, size 16.
                                 item(0x3f01, [] {
                                     // The order of the UIDs here is the order in which
                                     // subDescriptor(0) and subDescriptor(1) are expected.
                                     Bytes refs = {0, 0, 0, 2, 0, 0, 0, 16};
                                     Bytes const a = uid(2), b = uid(3);
                                     append(refs, a);
                                     append(refs, b);
                                     return refs;
                                 }())}));
    append(file, localSet(0x51, {item(0x3c0a, uid(2)), item(0x3006, {0, 0, 0, 2}),
                                 item(0x3001, {0, 0, 0, 25, 0, 0, 0, 1}), item(0x3004, MPEG2_ES_FRAME_WRAPPED),
                                 item(0x320c, {1}), item(0x3203, {0, 0, 0x02, 0xd0}), item(0x3202, {0, 0, 0x01, 0x20}),
                                 item(0x320e, {0, 0, 0, 16, 0, 0, 0, 9}),
                                 // Video line map: count 2, size 4, lines 23 and 335.
                                 item(0x320d, {0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 23, 0, 0, 0x01, 0x4f}),
                                 item(0x3301, {0, 0, 0, 8}), item(0x3302, {0, 0, 0, 2}),
                                 item(BIT_RATE, {0x02, 0xfa, 0xf0, 0x80}),
                                 item(SUB_DESCRIPTORS, [] {
                                     // A single reference still carries the count and item size
                                     // header, here 1 and 16.
                                     Bytes refs = {0, 0, 0, 1, 0, 0, 0, 16};
                                     Bytes const c = uid(4);
                                     append(refs, c);
                                     return refs;
                                 }())}));
    // The audio numbers agree with each other: 4 channels of 24 bits make a block of 12 bytes, and
    // 48000 blocks a second make 576000 bytes, written 0x0008ca00.
    append(file, localSet(0x47, {item(0x3c0a, uid(3)), item(0x3006, {0, 0, 0, 3}),
                                 item(0x3001, {0, 0, 0, 25, 0, 0, 0, 1}), item(0x3004, AES3_FRAME_WRAPPED),
                                 item(0x3d03, {0, 0, 0xbb, 0x80, 0, 0, 0, 1}), item(0x3d02, {1}),
                                 item(0x3d07, {0, 0, 0, 4}), item(0x3d01, {0, 0, 0, 24}), item(0x3d0a, {0, 12}),
                                 item(0x3d09, {0, 0x08, 0xca, 0x00}),
                                 // Channel status mode per channel: count 4, size 1.
                                 item(0x3d10, {0, 0, 0, 4, 0, 0, 0, 1, 1, 1, 2, 2})}));
    append(file, localSet(0x6e, {item(0x3c0a, uid(4)), item(AVC_PROFILE, {100})}));

    std::unique_ptr<Md::PartitionMetadata> md = load(file);
    ASSERT_EQ(4u, md->size());

    St::MultipleDescriptor* multiple = byUID<St::MultipleDescriptor>(*md, 1);
    St::MPEG2VideoDescriptor* video = byUID<St::MPEG2VideoDescriptor>(*md, 2);
    St::AES3AudioEssenceDescriptor* audio = byUID<St::AES3AudioEssenceDescriptor>(*md, 3);
    St::AVCSubDescriptor* avc = byUID<St::AVCSubDescriptor>(*md, 4);
    // These are assertions because the checks below dereference the pointers, and an expectation
    // would carry on with a null one.
    ASSERT_NE(nullptr, multiple);
    ASSERT_NE(nullptr, video);
    ASSERT_NE(nullptr, audio);
    ASSERT_NE(nullptr, avc);

    ASSERT_EQ(2u, multiple->subDescriptorsCount());
    // Comparing pointers shows that a reference leads to the very object found by UID, not to a
    // copy.
    EXPECT_EQ(video, multiple->subDescriptor(0));
    EXPECT_EQ(audio, multiple->subDescriptor(1));
    EXPECT_EQ(100, multiple->containerDuration()->value());
    // This set has no item 0x3006, and a property that was not written reads as null.
    EXPECT_EQ(nullptr, multiple->linkedTrack());

    EXPECT_EQ(2u, video->linkedTrack()->value());
    EXPECT_EQ(25, video->sampleRate()->numerator());
    EXPECT_EQ(1, video->sampleRate()->denominator());
    EXPECT_EQ(nullptr, video->containerDuration());
    EXPECT_EQ(MPEG2_ES_FRAME_WRAPPED, bytesOfLabel(video->essenceContainer()));
    EXPECT_EQ(1u, video->frameLayout()->value());
    EXPECT_EQ(720u, video->storedWidth()->value());
    EXPECT_EQ(288u, video->storedHeight()->value());
    // The sampled width is not filled in from the stored width of 720; it stays absent.
    EXPECT_EQ(nullptr, video->sampledWidth());
    EXPECT_EQ(16, video->aspectRatio()->numerator());
    EXPECT_EQ(9, video->aspectRatio()->denominator());
    ASSERT_EQ(2u, video->videoLineMapCount());
    EXPECT_EQ(23, video->videoLineMap(0)->value());
    // The second line was written as 0x014f, which is 335.
    EXPECT_EQ(335, video->videoLineMap(1)->value());
    EXPECT_EQ(8u, video->componentDepth()->value());
    EXPECT_EQ(2u, video->horizontalSubsampling()->value());
    // The bytes 02 fa f0 80 make 50000000. This item and the sub-descriptor reference are read
    // through dynamic tags, so they also test the primer.
    EXPECT_EQ(50000000u, video->bitRate()->value());
    ASSERT_EQ(1u, video->linkedSubDescriptorsCount());
    EXPECT_EQ(avc, video->linkedSubDescriptor(0));
    EXPECT_EQ(100u, avc->avcProfile()->value());

    EXPECT_EQ(3u, audio->linkedTrack()->value());
    EXPECT_EQ(AES3_FRAME_WRAPPED, bytesOfLabel(audio->essenceContainer()));
    EXPECT_EQ(48000, audio->audioSamplingRate()->numerator());
    EXPECT_TRUE(audio->lockedUnlocked()->value());
    EXPECT_EQ(4u, audio->channelCount()->value());
    EXPECT_EQ(24u, audio->quantizationBits()->value());
    EXPECT_EQ(12u, audio->blockAlign()->value());
    EXPECT_EQ(576000u, audio->avgBps()->value());
    ASSERT_EQ(4u, audio->channelStatusModeCount());
    EXPECT_EQ(1u, audio->channelStatusMode(0)->value());
    // The modes were written as 1, 1, 2, 2, so the first and last index tell the two values apart.
    EXPECT_EQ(2u, audio->channelStatusMode(3)->value());
    // A collection that was not written counts as empty.
    EXPECT_EQ(0u, audio->userDataModeCount());
}

TEST(DescriptorLoading, ItemsWhoseBytesTheirTypeRefusesReadAsAbsent)
{
    // A 2-byte StoredWidth, a video line map that claims three lines and
    // holds two, and a 7-byte sample rate: each is kept as an invalid
    // element, and the rest of the set reads.
    Bytes const file = localSet(0x28, {item(0x3c0a, uid(5)), item(0x3203, {0x02, 0xd0}),
                                       item(0x320d, {0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 23, 0, 0, 0x01, 0x4f}),
                                       item(0x3001, {0, 0, 0, 25, 0, 0, 0}), item(0x3202, {0, 0, 0x01, 0x20})});
    std::unique_ptr<Md::PartitionMetadata> md = load(file);
    St::CDCIEssenceDescriptor* cdci = byUID<St::CDCIEssenceDescriptor>(*md, 5);
    ASSERT_NE(nullptr, cdci);
    // The bytes 02 d0 would make 720 if widened to four bytes, but a value of the wrong size is
    // refused instead.
    EXPECT_EQ(nullptr, cdci->storedWidth());
    // Three lines of 4 bytes need 12 bytes and 8 are there. The collection is refused as a whole,
    // without keeping the two lines that fit.
    EXPECT_EQ(0u, cdci->videoLineMapCount());
    EXPECT_EQ(nullptr, cdci->sampleRate());
    // The height was written after the refused items, so reading it shows that loading goes on
    // past them.
    ASSERT_NE(nullptr, cdci->storedHeight());
    EXPECT_EQ(288u, cdci->storedHeight()->value());
    // The width, the line map and the sample rate make the three.
    EXPECT_EQ(3u, cdci->invalidSize());
}
