// The SMPTE 302M streams of the essence fixtures, written by an independent
// encoder, decoded with the library and compared with that encoder's own
// decoding of each stream (the PCM of its *.decoded.wav) and with the packet
// facts of the manifest.

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/Essence/AES3/S302M/Header.h>
#include <Kavrel/Essence/AES3/S302M/Source.h>
#include <Kavrel/Essence/Wave/WaveReader.h>

#include <EssenceManifest.h>
#include <S302MFixtures.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

using Kavrel::Essence::AES3::S302M::Header;
using Kavrel::Essence::AES3::S302M::Source;
using S302MFixtures::Bytes;

namespace
{

char const* const STREAMS[] = {"s302m_s16_2ch.302m", "s302m_s24_8ch.302m"};

std::string decodedName(std::string const& stream)
{
    // The five characters cut off are ".302m", so "s302m_s16_2ch.302m" becomes
    // "s302m_s16_2ch.decoded.wav". A name in STREAMS has to end in that extension, since nothing
    // here checks it.
    return stream.substr(0, stream.size() - 5) + ".decoded.wav";
}

} // namespace

TEST(S302MEssenceFixtures, PacketHeadersAreAsListed)
{
    EssenceManifest::Fixtures essence;
    if (!essence.available())
        GTEST_SKIP() << "no essence fixtures";
    for (char const* name : STREAMS)
    {
        SCOPED_TRACE(name);
        MiniJson::Value const& entry = essence.entry(name);
        Bytes const file = essence.bytes(name);
        // Fatal, because the walk below and its totals mean nothing on a file whose length is not
        // the listed one.
        ASSERT_EQ(file.size(), entry["totalLength"].asUInt());

        std::set<unsigned long long> sizes;
        unsigned long long packets = 0;
        size_t at = 0;
        // The walk goes from header to header by the declared sizes alone. It ends even on packets
        // of size 0, as each round moves on by at least the 4 header bytes.
        while (at + Header::size() <= file.size())
        {
            Header const header(file.data() + at);
            if (packets == 0)
            {
                MiniJson::Value const& first = entry["first"];
                EXPECT_EQ(at, first["offset"].asUInt());
                EXPECT_EQ(header.audioPacketSize(), first["size"].asUInt());
                EXPECT_EQ(header.numberOfChannels(), first["channels"].asUInt());
                EXPECT_EQ(header.channelIdentification(), first["identification"].asUInt());
                EXPECT_EQ(header.bitsPerSample(), first["bits"].asUInt());
            }
            // A set, so that repeated sizes count once and their order in the manifest does not
            // matter.
            sizes.insert(header.audioPacketSize());
            ++packets;
            at += Header::size() + header.audioPacketSize();
        }
        // One comparison catches both kinds of bad ending: a last packet that declares more than
        // the file holds leaves "at" beyond the size, and one to three stray bytes leave it short.
        EXPECT_EQ(at, file.size());
        EXPECT_EQ(packets, entry["packets"].asUInt());
        std::set<unsigned long long> listed;
        for (size_t i = 0; i < entry["sizes"].size(); ++i)
            listed.insert(entry["sizes"][i].asUInt());
        EXPECT_EQ(sizes, listed);
    }
}

TEST(S302MEssenceFixtures, StreamsDecodeToTheReferencePCM)
{
    EssenceManifest::Fixtures essence;
    if (!essence.available())
        GTEST_SKIP() << "no essence fixtures";
    for (char const* name : STREAMS)
    {
        SCOPED_TRACE(name);
        MiniJson::Value const& first = essence.entry(name)["first"];
        MiniJson::Value const& reference = essence.entry(decodedName(name));
        Bytes const file = essence.bytes(name);
        Kavrel::Essence::Wave::WaveReader wave(S302MFixtures::sourceOf(essence.bytes(decodedName(name))));
        Bytes const pcm = S302MFixtures::drain(wave);
        // The reference is itself held against the listed length and MD5 before use, so that a
        // fault in reading the WAV shows here and not as a decoder mismatch.
        ASSERT_EQ(pcm.size(), reference["dataLength"].asUInt());
        EXPECT_EQ(EssenceManifest::md5(pcm), reference["dataMd5"].asString());

        // Whole file in one slice, and in pieces that cut packets and frames.
        for (std::vector<size_t> pieces : {std::vector<size_t>(), std::vector<size_t>{4093}, std::vector<size_t>{1, 2, 3, 5, 8, 13, 21, 34}})
        {
            // Each way of cutting the input gets a new Source, because draining uses the stream
            // up.
            Source source(S302MFixtures::sourceOf(file, pieces));
            ASSERT_TRUE(source.preload());
            Kavrel::Essence::AES3::AES3Info const& info = source.info();
            EXPECT_EQ(info.numberOfChannels, first["channels"].asUInt());
            EXPECT_EQ(info.numberOfChannels, reference["channels"].asUInt());
            EXPECT_EQ(info.bitsPerSample, first["bits"].asUInt());
            // Bytes of one sample across all channels: 16-bit stereo gives 4, eight channels of 24
            // bits give 24.
            EXPECT_EQ(info.blockSize, reference["blockAlign"].asUInt());
            EXPECT_EQ(info.samplingFrequency, Kavrel::Templates::Rational<int>(int(reference["sampleRate"].asUInt())));
            EXPECT_EQ(info.dataType, 0xFF); // plain PCM, no burst
            Bytes const decoded = S302MFixtures::drain(source);
            ASSERT_EQ(decoded.size(), pcm.size());
            // Compared inside EXPECT_TRUE so that a failure prints this sentence and not both byte
            // arrays.
            EXPECT_TRUE(decoded == pcm) << "decoded PCM differs from the reference";
            EXPECT_TRUE(source.endOfStream());
            // The offset counts input bytes, headers included, so it ends at the file size and not
            // at the PCM size.
            EXPECT_EQ(source.absoluteOffset(), file.size());
        }

        // By samples, in counts that do not divide the packets.
        Source source(S302MFixtures::sourceOf(file));
        Kavrel::DataIO::Chain out;
        unsigned long long total = 0;
        unsigned long long got = 0;
        // Each call appends to the same chain. A count below 777 does not end the loop; only 0
        // does.
        while ((got = source.readSamples(777, out)) != 0)
            total += got;
        EXPECT_EQ(total, pcm.size() / reference["blockAlign"].asUInt());
        EXPECT_TRUE(S302MFixtures::bytesOf(out) == pcm);
    }
}
