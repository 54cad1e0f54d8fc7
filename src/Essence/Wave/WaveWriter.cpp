/*
 * Writes a Wave file to a sink, with the sizes in its header filled in at the end. Unless
 * writeHeader was called before, the first samples send out a header with unknown sizes, and
 * dataSize_ adds up what follows. finishData then closes an odd data chunk with a pad byte, and
 * updateHeader writes the header again with the real sizes. It writes where the sink stands, so
 * the caller has to bring the sink back to the header's place first.
 */
#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/Essence/Wave/WaveChunks.h>
#include <Kavrel/Essence/Wave/WaveWriter.h>

#include "Essence/Wave/FormatCoding.h"
#include "Exceptions/Raise.h"

#include <vector>

namespace Kavrel
{
namespace Essence
{
namespace Wave
{

namespace
{

unsigned int const UNKNOWN_SIZE = 0xFFFFFFFFu;
std::size_t const DRAIN_PIECE = 4096;

} // namespace

class WaveWriter::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(WaveWriter& owner, DataIO::DataSink& sink, unsigned short bitsPerSample, unsigned int samplesPerSecond,
         unsigned short numberOfChannels, unsigned short formatTag)
        : owner_(owner), sink_(sink), bitsPerSample_(bitsPerSample), samplesPerSecond_(samplesPerSecond),
          numberOfChannels_(numberOfChannels), formatTag_(formatTag)
    {
        KAVREL_ASSERT(bitsPerSample % 8 == 0, "bitsPerSample_ % 8 == 0");
        bytesPerSample_ = Coding::containerBytes(bitsPerSample);
        if (bytesPerSample_ == 0)
            KAVREL_THROW(Exceptions::InvalidValue, "Number of bits per sample is not supported");
        // The cast keeps 16 bits, and the checks below compare it with the product in int: 20000
        // channels of 4 bytes make 80000, which would be stored as 14464.
        blockAlign_ = static_cast<unsigned short>(bytesPerSample_ * numberOfChannels);
        KAVREL_ASSERT(blockAlign_ >= numberOfChannels * bitsPerSample / 8,
                      "blockAlign_ >= numberOfChannels * bitsPerSample / 8");
        KAVREL_ASSERT(bytesPerSample_ * numberOfChannels == blockAlign_,
                      "bytesPerSample_ * numberOfChannels == blockAlign_");
        // The format chunk gives the container bits per channel: the block
        // divided by the channels.
        KAVREL_ENFORCE(numberOfChannels != 0, Exceptions::InvalidValue, "numberOfChannels != 0",
                       "A Wave file needs at least one channel");
    }

    void writeChunkHeader(unsigned char const* id, unsigned int size)
    {
        padToEven();
        unsigned char header[8];
        Coding::encodeChunkHeader(header, id, size);
        sink_.write(header, sizeof header);
    }

    void writePad()
    {
        static unsigned char const zero = 0;
        sink_.write(&zero, 1);
    }

    // Run before each chunk header, so that chunks start at even offsets of the sink even when the
    // body before them was odd.
    void padToEven()
    {
        if (sink_.absoluteOffset() % 2 != 0)
            writePad();
    }

    // known false writes the unknown sizes whatever dataSize is.
    void writeHeader(bool known, unsigned int dataSize)
    {
        if (headerWritten_)
            return;
        // Counts what follows the RIFF size field: with 16-bit samples, 5 data bytes, their pad
        // and 36 bytes of headers give 42.
        unsigned int const riffSize =
            known ? dataSize + (padWritten_ ? 1u : 0u) + owner_.headerSize() : UNKNOWN_SIZE;
        writeChunkHeader(RIFF_CHUNK_LABEL, riffSize);
        sink_.write(WAVE_CHUNK_LABEL, sizeof WAVE_CHUNK_LABEL);
        Coding::FormatBody const body = Coding::encodeFormatBody(
            formatTag_, numberOfChannels_, samplesPerSecond_,
            static_cast<unsigned int>(numberOfChannels_ * samplesPerSecond_ * bitsPerSample_ / 8u), blockAlign_,
            bitsPerSample_);
        writeChunkHeader(FORMAT_CHUNK_LABEL, body.size);
        sink_.write(body.bytes, body.size);
        owner_.writeAdditionalChunks();
        writeChunkHeader(DATA_CHUNK_LABEL, known ? dataSize : UNKNOWN_SIZE);
        headerWritten_ = true;
    }

    // The header before the first samples, and the checks every sample
    // write makes before it writes size bytes.
    void beginSamples(unsigned long long size)
    {
        KAVREL_ENFORCE(!padWritten_, Exceptions::InvalidState, "!padWritten_",
                       "No samples can follow the pad byte that ends the data chunk");
        unsigned long long const data = static_cast<unsigned long long>(dataSize_) + size;
        // The RIFF size (header, data and its pad) must stay below the value
        // that means "unknown".
        KAVREL_ENFORCE(owner_.headerSize() + data + (data & 1) < UNKNOWN_SIZE, Exceptions::OperationNotAllowed,
                       "headerSize () + dataSize_ + size < 0xFFFFFFFF",
                       "A Wave file cannot hold more sample data");
        writeHeader(false, 0);
    }

    void writeSamples(unsigned char const* bytes, unsigned long long size)
    {
        beginSamples(size);
        sink_.write(bytes, size);
        // Counted after the write, so a write that throws adds nothing to the size. The cast loses
        // nothing, as beginSamples has checked the sum against the 32-bit limit.
        dataSize_ += static_cast<unsigned int>(size);
    }

    WaveWriter& owner_;
    DataIO::DataSink& sink_;
    unsigned short bitsPerSample_;
    unsigned int samplesPerSecond_;
    unsigned short numberOfChannels_;
    unsigned short formatTag_;

    unsigned short bytesPerSample_ = 0;
    unsigned short blockAlign_ = 0;
    // Staging for writeSample; the header is written from elsewhere, since
    // it goes out after the sample is staged.
    unsigned char scratch_[4] = {0, 0, 0, 0};
    std::vector<unsigned char> buffer_;
    unsigned int dataSize_ = 0;
    bool headerWritten_ = false;
    bool wasClosed_ = false;
    bool padWritten_ = false;
};

WaveWriter::WaveWriter(DataIO::DataSink& sink, unsigned short bitsPerSample, unsigned int samplesPerSecond,
                       unsigned short numberOfChannels, unsigned short formatTag)
    : impl_(new Impl(*this, sink, bitsPerSample, samplesPerSecond, numberOfChannels, formatTag))
{
}

WaveWriter::~WaveWriter() = default;

void WaveWriter::write(DataIO::Slice const& samples)
{
    impl_->writeSamples(samples.begin(), samples.size());
}

// With 24 bits per sample, 0x123456 is staged as 56 34 12 00 and the first three bytes are
// written; higher bits of the argument are dropped.
void WaveWriter::writeSample(unsigned int sample)
{
    Impl& d = *impl_;
    // All four bytes least significant first; the container takes the low ones.
    ByteCoders::encodeLittleEndian(d.scratch_, sample);
    d.writeSamples(d.scratch_, d.bytesPerSample_);
}

void WaveWriter::handleData(KLV::Value& value)
{
    Impl& d = *impl_;
    d.buffer_.resize(DRAIN_PIECE);
    while (!value.endOfStream())
    {
        d.writeHeader(false, 0);
        unsigned long long const got = value.read(d.buffer_.data(), d.buffer_.size());
        // A read of nothing ends the loop, which could otherwise spin on a value that does not
        // report its end.
        if (got == 0)
            break;
        d.writeSamples(d.buffer_.data(), got);
    }
}

// The pad counts in the RIFF size but not in that of the data chunk: 5 bytes of samples keep the
// size 5. padWritten_ makes a second call do nothing and bars further samples.
void WaveWriter::finishData()
{
    Impl& d = *impl_;
    if (d.dataSize_ % 2 != 0 && !d.padWritten_)
    {
        d.writePad();
        d.padWritten_ = true;
    }
}

void WaveWriter::updateHeader()
{
    Impl& d = *impl_;
    KAVREL_ASSERT(!d.wasClosed_, "!wasClosed_");
    d.wasClosed_ = true;
    // Reopens writeHeader, which otherwise returns at once. finishData has to come before this, or
    // the pad is missing from the RIFF size.
    d.headerWritten_ = false;
    d.writeHeader(true, d.dataSize_);
}

void WaveWriter::writeAdditionalChunks()
{
}

// Bytes after the RIFF size field other than samples and their pad: the form type, the format
// chunk and the data chunk header, 4 + (8 + 16) + 8 = 36, or 60 with a format body of 40. Whatever
// writeAdditionalChunks adds has to be counted as well.
unsigned int WaveWriter::headerSize() const
{
    return impl_->bitsPerSample_ <= 16 ? 36 : 60;
}

// Here 0 stands for a size not yet known. updateHeader does not come through this method, so a
// file without samples can still get a true size of 0.
void WaveWriter::writeHeader(unsigned int dataSize)
{
    impl_->writeHeader(dataSize != 0, dataSize);
}

// Four characters of id are used, so it needs no terminator.
void WaveWriter::writeChunkHeader(char const* id, unsigned int size)
{
    impl_->writeChunkHeader(reinterpret_cast<unsigned char const*>(id), size);
}

} // namespace Wave
} // namespace Essence
} // namespace Kavrel
