// Interleaving PCM sources frame by frame.

#include <Kavrel/Essence/Converters/PCMAudioChannelMixer.h>
#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/Exceptions/NotImplemented.h>
#include <Kavrel/Exceptions/OperationNotAllowed.h>

#include "S331MTestSupport.h"

#include <gtest/gtest.h>

using namespace Kavrel;
using Essence::Converters::PCMAudioChannelMixer;
using namespace S331MTest;

namespace
{

// Frames of size bytes, frame i holding (tag, i, i, ...).
Bytes frames(unsigned char tag, std::size_t count, std::size_t size)
{
    // The index is cut to 8 bits, so frames 256 apart look the same. Tests that compare contents
    // use at most 100 frames.
    Bytes b;
    for (std::size_t i = 0; i < count; ++i)
    {
        b.push_back(tag);
        for (std::size_t k = 1; k < size; ++k)
            b.push_back(static_cast<unsigned char>(i));
    }
    return b;
}

TEST(Mixer, WithoutSourcesNeverEndsAndGivesNothing)
{
    PCMAudioChannelMixer mixer;
    // An empty mixer returns an empty slice and still does not report the end, before or after the
    // read. A loop that waits for endOfStream() alone would not finish.
    EXPECT_FALSE(mixer.endOfStream());
    std::unique_ptr<DataIO::Slice> slice = mixer.read(100);
    ASSERT_TRUE(slice);
    EXPECT_EQ(slice->size(), 0u);
    EXPECT_FALSE(mixer.endOfStream());
    EXPECT_EQ(mixer.size(), 0u);
}

TEST(Mixer, TwoMonoSourcesInterleaveFrameByFrame)
{
    PCMAudioChannelMixer mixer;
    mixer.addSource(scripted(frames(0xA0, 100, 2)), 16, 16, 1, 48000, 2);
    mixer.addSource(scripted(frames(0xB0, 100, 2)), 16, 16, 1, 48000, 2);
    EXPECT_EQ(mixer.size(), 2u);
    // Each output frame is one 2-byte frame of either source, in the order they were added, so 100
    // frames give 400 bytes.
    Bytes const out = drain(mixer);
    ASSERT_EQ(out.size(), 400u);
    for (std::size_t i = 0; i < 100; ++i)
    {
        EXPECT_EQ(out[4 * i], 0xA0);
        EXPECT_EQ(out[4 * i + 1], i);
        EXPECT_EQ(out[4 * i + 2], 0xB0);
        EXPECT_EQ(out[4 * i + 3], i);
    }
    EXPECT_TRUE(mixer.endOfStream());
    // The offset counts bytes of mixed output, not of one source. A read after the end gives an
    // empty slice and no exception.
    EXPECT_EQ(mixer.absoluteOffset(), 400u);
    EXPECT_EQ(mixer.read(1)->size(), 0u);
}

TEST(Mixer, OneReadYieldsAtMostASecondPerSource)
{
    PCMAudioChannelMixer mixer;
    mixer.addSource(scripted(frames(1, 100000, 2)), 16, 16, 1, 48000, 2);
    mixer.addSource(scripted(frames(2, 100000, 2)), 16, 16, 1, 48000, 2);
    // The argument 1 does not limit the result. The first read gives 96000 output frames of 4
    // bytes, the second the 4000 that remain of 100000, and the third nothing.
    EXPECT_EQ(mixer.read(1)->size(), 96000u * 4);
    EXPECT_EQ(mixer.read(1)->size(), 4000u * 4);
    EXPECT_EQ(mixer.read(1)->size(), 0u);
    EXPECT_TRUE(mixer.endOfStream());
}

TEST(Mixer, FramesStraddlingSlicesAreJoined)
{
    // 3-byte frames delivered in pieces that cut frames apart.
    PCMAudioChannelMixer mixer;
    // The first cuts fall after bytes 1, 5 and 12, and those of the other source after 2, 4 and 6.
    // Each source therefore has to keep its own partial frame until the rest arrives, and a slip
    // of one byte would move the tags 0xA0 and 0xB0 from their places.
    mixer.addSource(scripted(frames(0xA0, 50, 3), {1, 4, 7, 2, 3, 5, 11}), 24, 24, 1, 48000, 3);
    mixer.addSource(scripted(frames(0xB0, 50, 3), {2, 2, 2}), 24, 24, 1, 48000, 3);
    Bytes const out = drain(mixer);
    ASSERT_EQ(out.size(), 300u);
    for (std::size_t i = 0; i < 50; ++i)
    {
        EXPECT_EQ(Bytes(out.begin() + 6 * i, out.begin() + 6 * i + 6),
                  (Bytes{0xA0, (unsigned char)i, (unsigned char)i, 0xB0, (unsigned char)i, (unsigned char)i}))
            << i;
    }
}

TEST(Mixer, AFrameCutShortAtTheEndIsDropped)
{
    // B has 10 whole frames and half of an eleventh; A has more.
    Bytes b = frames(0xB0, 10, 4);
    // These two bytes start frame 10 of B, which needs four.
    b.push_back(0xB0);
    b.push_back(0x0A);
    PCMAudioChannelMixer mixer;
    mixer.addSource(scripted(frames(0xA0, 20, 4)), 16, 16, 2, 48000, 4);
    mixer.addSource(scripted(b), 16, 16, 2, 48000, 4);
    Bytes const out = drain(mixer);
    // Ten frames of 4 + 4 bytes. A's frame 10 is complete but has no partner, so it is not given
    // out either.
    EXPECT_EQ(out.size(), 10u * 8);
    EXPECT_TRUE(mixer.endOfStream());
    // Neither the half frame of B nor the unused frames of A count towards the offset.
    EXPECT_EQ(mixer.absoluteOffset(), 80u);
}

TEST(Mixer, SourceRunningDryEndsTheStreamAfterTheLastWholeFrame)
{
    PCMAudioChannelMixer mixer;
    mixer.addSource(scripted(frames(0xA0, 20, 2)), 16, 16, 1, 48000, 2);
    mixer.addSource(scripted(frames(0xB0, 7, 2)), 16, 16, 1, 48000, 2);
    // The shorter source sets the length: 7 frames * (2 + 2) bytes, although the other has 13
    // more.
    EXPECT_EQ(drain(mixer).size(), 28u);
    EXPECT_TRUE(mixer.endOfStream());
}

TEST(Mixer, MismatchedSourcesAreRefused)
{
    PCMAudioChannelMixer mixer;
    mixer.addSource(scripted(frames(1, 4, 2)), 16, 16, 1, 48000, 2);
    EXPECT_EQ(messageOf<Exceptions::OperationNotAllowed>(
                  [&] { mixer.addSource(scripted(frames(1, 4, 3)), 24, 24, 1, 48000, 3); }),
              L"(*firstSource) -> bitsPerSample () == sourceProvider -> bitsPerSample (): Different bits per "
              L"sample received");
    EXPECT_EQ(messageOf<Exceptions::OperationNotAllowed>(
                  [&] { mixer.addSource(scripted(frames(1, 4, 2)), 16, 16, 1, 44100, 2); }),
              L"(*firstSource) -> samplingFrequency () == sourceProvider -> samplingFrequency (): Different "
              L"sampling frequency received");
    // A refused source is not kept. The first one stays usable and gives its 4 frames of 2 bytes.
    EXPECT_EQ(mixer.size(), 1u);
    EXPECT_EQ(drain(mixer).size(), 8u);
}

TEST(Mixer, ZeroBlockAlignIsRefused)
{
    PCMAudioChannelMixer mixer;
    // The block align is the step from frame to frame, so 0 could not advance through the input.
    // It is refused on adding, and the mixer stays empty.
    EXPECT_THROW(mixer.addSource(scripted(frames(1, 4, 2)), 16, 16, 1, 48000, 0), Exceptions::InvalidValue);
    EXPECT_EQ(mixer.size(), 0u);
}

TEST(Mixer, ZeroFrequencyStillProgresses)
{
    PCMAudioChannelMixer mixer;
    // A read whose size followed the sampling frequency alone would be 0 bytes here, and the
    // stream would never end. All three frames must still come out.
    mixer.addSource(scripted(frames(1, 3, 2)), 16, 16, 1, 0, 2);
    EXPECT_EQ(drain(mixer, 10).size(), 6u);
    EXPECT_TRUE(mixer.endOfStream());
}

TEST(Mixer, SkipIsNotSupported)
{
    PCMAudioChannelMixer mixer;
    // Even skipping nothing is refused, so callers cannot use skip(0) as a harmless call.
    EXPECT_EQ(messageOf<Exceptions::NotImplemented>([&] { mixer.skip(0); }), L"");
    EXPECT_THROW(mixer.skip(10), Exceptions::NotImplemented);
}

} // namespace
