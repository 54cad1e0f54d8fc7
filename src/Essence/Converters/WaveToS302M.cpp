/*
 * Turns the PCM data of a wave file into packets, each a header followed by coded frames of sample
 * pairs. The inner reader walks the chunks, and its handlers note the format and the data length;
 * preparation then checks them and works out how many coded bytes one PCM block yields. Each read
 * takes whole blocks from the source, encodes them and moves two counters, one for PCM bytes
 * consumed and one for packet bytes delivered. Reading and skipping run the preparation themselves
 * if it has not happened yet. The public class only forwards to this reader.
 */
#include <Kavrel/Essence/Converters/WaveToS302M.h>

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Essence/AES3/S302M/Header.h>
#include <Kavrel/Essence/Wave/WaveChunks.h>
#include <Kavrel/Essence/Wave/WaveReader.h>

#include "Essence/AES3/S302MFrame.h"
#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{

namespace
{

unsigned long long const UNKNOWN_LENGTH = 0xFFFFFFFFULL;

// Codes count pair frames, two samples of Bits bits each from in (little
// endian, one after the other), to out. Every frame but the last leaves room
// for 8-byte loads and stores.
template <unsigned Bits>
void encode(unsigned char* out, unsigned char const* in, unsigned long long count)
{
    typedef AES3::S302MFrame::Pair<Bits> Pair;
    unsigned const bytes = Bits / 8;
    unsigned const sampleBits = 8 * bytes;
    // Kept because out moves with each frame, and the bit reversal at the end needs the start.
    unsigned char* const begin = out;
    for (unsigned long long i = 0; i < count; ++i, in += 2 * bytes, out += Pair::BYTES)
    {
        // The last frame must stay within its own bytes. At 16 bits a pair is 4 input bytes, so an
        // 8-byte load there would run 4 bytes past the input.
        bool const wide = i + 1 < count;
        std::uint64_t const samples = AES3::S302MFrame::loadLittleEndian(in, 2 * bytes, wide);
        // The earlier sample sits in the low bits. The 4 bytes 34 12 78 56 load as 0x56781234,
        // which gives first 0x1234 and second 0x5678.
        std::uint32_t const first = static_cast<std::uint32_t>(samples & ((std::uint64_t(1) << sampleBits) - 1));
        std::uint32_t const second = static_cast<std::uint32_t>(samples >> sampleBits);
        Pair::put(out, Pair::make(first, second), wide);
    }
    // Done in place in one pass over everything written, after the loop, when out points just past
    // the last frame.
    AES3::S302MFrame::reverseBitsOfBuffer(begin, begin, static_cast<std::size_t>(out - begin));
}

} // namespace

class WaveToS302M::Impl : public Wave::WaveReader
{
public:
    explicit Impl(Templates::SharedPtr<DataIO::SliceSource> const& wave)
        : WaveReader(wave), hasPCMInfo_(false), formatTag_(0), numberOfChannels_(0), samplesPerSecond_(0),
          avgBytesPerSecond_(0), blockAlign_(0), bitsPerSample_(0), frameGroupSize_(0), blockSize_(0),
          header_(), preparation_(PREPARATION_NOT_DONE), dataSeen_(false), dataLength_(0), consumed_(0),
          delivered_(0)
    {
    }

    bool preload() override
    {
        // The walk to the data calls preload again: that call only needs the
        // RIFF/WAVE header.
        if (preparation_ == PREPARATION_RUNNING)
            return WaveReader::preload();
        // The first outcome is final: a failed preparation is not tried again, and after an
        // exception later calls return false.
        if (preparation_ != PREPARATION_NOT_DONE)
            return preparation_ == PREPARATION_DONE;
        preparation_ = PREPARATION_RUNNING;
        try
        {
            bool const prepared = prepare();
            preparation_ = prepared ? PREPARATION_DONE : PREPARATION_FAILED;
            return prepared;
        }
        catch (...)
        {
            // Without this the state would stay at PREPARATION_RUNNING, and the next call would
            // answer for the RIFF/WAVE header alone.
            preparation_ = PREPARATION_FAILED;
            throw;
        }
    }

    std::unique_ptr<DataIO::Slice> read(unsigned long long size) override
    {
        KAVREL_ENFORCE(preload(), Exceptions::InvalidFormat, "this -> preload ()", "Wave file contains invalid data");
        // Must come before the divisions below: frameGroupSize_ stays 0 for widths such as 8 bits.
        // As the check is made here, preload can succeed on a file that read then rejects.
        checkWidth();
        unsigned long long const largest = AES3::S302MFrame::MAXIMUM_AUDIO_PACKET_SIZE;
        unsigned long long const limit = std::min(size, AES3::S302M::Header::size() + largest);
        // A size smaller than one coded block still asks for one block, so that small reads make
        // progress.
        unsigned long long frames = std::max<unsigned long long>(limit / frameGroupSize_, 1);
        // limit includes the header size, so the audio has to be capped again on its own.
        frames = std::min(frames, largest / frameGroupSize_);
        // With 2 channels of 16 bits a block is 4 bytes and codes to 5: a limit of 1000 gives 200
        // blocks, thus 800 PCM bytes, or fewer near the end of the data.
        unsigned long long const wanted = std::min(frames * blockSize_, wholeBlocksLeft());
        // An empty slice can mean the end or merely that input has not arrived; endOfStream tells
        // the two apart.
        if (wanted == 0)
            return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());

        std::unique_ptr<DataIO::Slice> pcm = source_.nextSliceAligned(wanted, blockSize_);
        if (pcm->size() < blockSize_)
        {
            // Part of a block: at the end it is no audio, otherwise the rest
            // of it has not come yet.
            if (source_.endOfStream())
                consumed_ += pcm->size();
            else
                source_.unget(std::move(pcm));
            return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
        }
        // The source may hand over less than was wanted, so the packet is sized by the blocks that
        // came.
        unsigned long long const blocks = pcm->size() / blockSize_;
        consumed_ += blocks * blockSize_;
        unsigned long long const audio = blocks * frameGroupSize_;
        unsigned long long const total = AES3::S302M::Header::size() + audio;

        DataIO::Memory::MemoryBlockFactory* const factory = DataIO::Memory::MemoryBlockFactory::instance();
        KAVREL_ASSERT(factory != nullptr, "factory_ != 0");
        DataIO::BlockHolder holder = factory->create(total);
        unsigned char* const out = holder.block()->buffer();
        // The length field covers the audio without the header, and has to be set before serialize
        // writes the header out.
        header_.audioPacketSize(static_cast<unsigned short>(audio));
        header_.serialize(out);
        // Four pairs a block for 8 channels, one for 2.
        unsigned const pairs = numberOfChannels_ / 2u;
        unsigned char* const frames302M = out + AES3::S302M::Header::size();
        // Blocks hold exactly their channels' samples, so the pairs of all
        // blocks follow each other.
        if (bitsPerSample_ == 16)
            encode<16>(frames302M, pcm->begin(), blocks * pairs);
        else
            encode<24>(frames302M, pcm->begin(), blocks * pairs);
        delivered_ += total;
        return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(holder.block(), 0, total));
    }

    // Both size and the result count PCM bytes in the source, not packet bytes; delivered_ does
    // not change.
    unsigned long long skip(unsigned long long size) override
    {
        if (!preload())
            return 0;
        // With a known length the skip is held inside the data chunk, so it does not run into
        // whatever follows.
        unsigned long long const wanted = dataKnown() ? std::min(size, dataLength_ - consumed_) : size;
        unsigned long long const skipped = source_.skip(wanted);
        consumed_ += skipped;
        return skipped;
    }

    // The test for a zero blockSize_ protects the remainder taken in wholeBlocksLeft, since a
    // block alignment of 0 is only refused for 16 and 24 bits. A trailing part of a block does not
    // count as data left.
    bool finished() const
    {
        return endOfStream() || (preparation_ == PREPARATION_DONE && blockSize_ != 0 && wholeBlocksLeft() == 0);
    }

    unsigned long long delivered() const { return delivered_; }

protected:
    void handleFormatChunk(unsigned long long chunkLength) override
    {
        KAVREL_ENFORCE(chunkLength >= sizeof(Wave::FormatBaseChunk), Exceptions::InvalidFormat,
                       "chunkLength >= sizeof (Wave::FormatBaseChunk)",
                       "Wave file Format chunk is shorter than expected");
        // Nothing beyond the extensible layout is looked at; the rest of a
        // longer chunk is skipped by the walk.
        std::unique_ptr<DataIO::Slice> headerSlice =
            source_.readAligned(std::min<unsigned long long>(chunkLength, sizeof(Wave::FormatExtensibleChunk)));
        unsigned short tag = 0;
        ByteCoders::decodeLittleEndian(headerSlice->begin(), tag);
        // Another tag is no error here: hasPCMInfo_ stays unset, and prepare returns false if no
        // PCM format turns up before the data.
        if (tag != Wave::FORMAT_TAG_PCM && tag != Wave::FORMAT_TAG_EXTENSIBLE)
            return;
        KAVREL_ENFORCE(headerSlice->size() >= sizeof(Wave::FormatPCMChunk), Exceptions::InvalidFormat,
                       "headerSlice.size () >= sizeof (Wave::FormatPCMChunk)",
                       "Wave PCM Format chunk is shorter than expected");
        Wave::FormatPCMChunk format;
        std::memcpy(&format, headerSlice->begin(), sizeof format);
        formatTag_ = tag;
        ByteCoders::decodeLittleEndian(format.numberOfChannels, numberOfChannels_);
        ByteCoders::decodeLittleEndian(format.samplesPerSecond, samplesPerSecond_);
        ByteCoders::decodeLittleEndian(format.avgBytesPerSecond, avgBytesPerSecond_);
        ByteCoders::decodeLittleEndian(format.blockAlign, blockAlign_);
        ByteCoders::decodeLittleEndian(format.bitsPerSample, bitsPerSample_);
        hasPCMInfo_ = true;
        if (tag == Wave::FORMAT_TAG_EXTENSIBLE)
            KAVREL_ENFORCE(headerSlice->size() >= sizeof(Wave::FormatExtensibleChunk), Exceptions::InvalidFormat,
                           "headerSlice.size () >= sizeof (Wave::FormatExtensibleChunk)",
                           "Wave Format Extensible Format chunk is shorter than expected");
    }

    void handleDataChunkBegin(unsigned long long chunkLength) override
    {
        // Only the first data chunk sets the length, because consumed_ is counted against that
        // one.
        if (dataSeen_)
            return;
        dataSeen_ = true;
        dataLength_ = chunkLength;
    }

private:
    // Moves from not done to running, then to done or failed, and never back.
    enum Preparation
    {
        PREPARATION_NOT_DONE,
        PREPARATION_RUNNING,
        PREPARATION_DONE,
        PREPARATION_FAILED
    };

    bool prepare()
    {
        if (!WaveReader::preload())
            return false;
        gotoNextDataChunk();
        // Fails when no data chunk was reached, or when it came before a PCM format chunk.
        if (!hasPCMInfo_ || state_ != STATE_DATA_CHUNK)
            return false;
        unsigned const channels = numberOfChannels_;
        KAVREL_ENFORCE(channels == 2 || channels == 4 || channels == 6 || channels == 8, Exceptions::InvalidFormat,
                       "numberOfChannels == 2 || numberOfChannels == 4 || numberOfChannels == 6 || "
                       "numberOfChannels == 8",
                       "SMPTE 302M carries 2, 4, 6 or 8 channels");
        KAVREL_ENFORCE(samplesPerSecond_ == 48000, Exceptions::InvalidFormat, "samplesPerSecond == 48000",
                       "SMPTE 302M carries audio sampled at 48 kHz");
        blockSize_ = blockAlign_;
        if (bitsPerSample_ == 16 || bitsPerSample_ == 20 || bitsPerSample_ == 24)
        {
            // Each sample grows by 4 bits when coded: 2 channels of 16 bits make 40 bits or 5
            // bytes, 8 channels of 24 bits make 224 bits or 28 bytes. An even number of channels
            // keeps the total on a byte boundary.
            unsigned const totalBits = channels * (bitsPerSample_ + 4u);
            KAVREL_ASSERT(totalBits % 8 == 0, "totalBits % 8 == 0");
            frameGroupSize_ = totalBits / 8;
        }
        // Each block is read as channels samples of the sample width: a block
        // of another size would be read past its end or out of step.
        if (bitsPerSample_ == 16 || bitsPerSample_ == 24)
            KAVREL_ENFORCE(blockAlign_ == channels * (bitsPerSample_ / 8u), Exceptions::InvalidFormat,
                           "blockAlign == numberOfChannels * bitsPerSample / 8",
                           "Wave file block alignment does not match its channels and sample width");
        // These header fields are the same for all packets and are set once; read only changes the
        // audio size.
        header_.bitsPerSample(static_cast<unsigned char>(bitsPerSample_));
        header_.channelIdentification(0);
        header_.numberOfChannels(static_cast<unsigned char>(channels));
        return true;
    }

    void checkWidth() const
    {
        if (bitsPerSample_ == 20)
            KAVREL_THROW(Exceptions::NotImplemented, "AES3 source still does not support 20 bit per sample.");
        if (bitsPerSample_ != 16 && bitsPerSample_ != 24)
            KAVREL_THROW(Exceptions::InvalidFormat,
                         ("SMPTE 302M does not support " + std::to_string(bitsPerSample_) + " bits per sample.")
                             .c_str());
    }

    bool dataKnown() const { return dataLength_ != UNKNOWN_LENGTH; }

    // The payload bytes of whole blocks still in the data chunk; without a
    // known length the data runs to the end of the input.
    unsigned long long wholeBlocksLeft() const
    {
        // The largest multiple of the block size that fits, so that the minimum taken in read
        // leaves its request as it is. Needs a blockSize_ other than 0.
        if (!dataKnown())
            return ~0ULL - ~0ULL % blockSize_;
        // read and skip ask for no more than is left, which keeps this from wrapping. With 10
        // bytes of data, blocks of 4 and 8 consumed, 2 are left and the result is 0.
        unsigned long long const left = dataLength_ - consumed_;
        return left - left % blockSize_;
    }

    bool hasPCMInfo_;
    unsigned short formatTag_;
    unsigned short numberOfChannels_;
    unsigned int samplesPerSecond_;
    unsigned int avgBytesPerSecond_;
    unsigned short blockAlign_;
    unsigned short bitsPerSample_;
    // Coded bytes that one PCM block turns into, over all its channels; 0 until prepared and for
    // widths other than 16, 20 and 24 bits.
    unsigned int frameGroupSize_;
    // PCM bytes of one block, as given by the file's block alignment.
    unsigned int blockSize_;
    AES3::S302M::Header header_;

    Preparation preparation_;
    bool dataSeen_;
    // The length field of the data chunk, UNKNOWN_LENGTH when not given.
    unsigned long long dataLength_;
    // Payload bytes taken from the data chunk, converted or skipped.
    unsigned long long consumed_;
    // Bytes of the packets handed out.
    unsigned long long delivered_;
};

WaveToS302M::WaveToS302M(Templates::SharedPtr<DataIO::SliceSource> wave) : impl_(new Impl(wave)) {}

WaveToS302M::~WaveToS302M() = default;

bool WaveToS302M::preload()
{
    return impl_->preload();
}

std::unique_ptr<DataIO::Slice> WaveToS302M::read(unsigned long long size)
{
    return impl_->read(size);
}

// The position in the converted output, headers included, not the position in the wave file.
unsigned long long WaveToS302M::absoluteOffset() const
{
    return impl_->delivered();
}

bool WaveToS302M::endOfStream() const
{
    return impl_->finished();
}

unsigned long long WaveToS302M::skip(unsigned long long size)
{
    return impl_->skip(size);
}

} // namespace Converters
} // namespace Essence
} // namespace Kavrel
