#ifndef KAVREL_PROTECTED_ESSENCE_CONVERTERS_S331MMUXHELPERS_AES3SOURCE_H
#define KAVREL_PROTECTED_ESSENCE_CONVERTERS_S331MMUXHELPERS_AES3SOURCE_H

#include "Essence/Converters/S331MMuxHelpers/EssenceSource.h"

#include <Kavrel/Templates/SharedPtr.h>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{
namespace S331MMuxHelpers
{

/// A stream of SMPTE 302M packets (4-byte header, then the packed sample
/// frames), whose own V, U, C and F bits go into the sub-frames. Only
/// stereo streams of 16 or 24 bits are written; others are refused at
/// placement (channels) or at their first frame (20 bits).
class AES3Source : public EssenceSource
{
public:
    AES3Source(unsigned char firstChannel, Templates::SharedPtr<DataIO::SliceSource> input)
        : EssenceSource(firstChannel), source_(input), bitsPerSample_(0), bytesPerSample_(0)
    {
    }

    void preload(unsigned char& numberOfChannels, unsigned char& bitsPerSample) override;
    /// Buffers one packet.
    bool loadPacket(unsigned short sampleCount) override;
    DataIO::SliceReader& source() override { return source_; }
    DataIO::SliceReader const& source() const override { return source_; }
    unsigned char* writeValidSamples(unsigned char* destination) override;

private:
    DataIO::SliceReader source_;
    // Of the first packet; every later packet must have the same.
    unsigned char bitsPerSample_;
    unsigned short bytesPerSample_;
};

} // namespace S331MMuxHelpers
} // namespace Converters
} // namespace Essence
} // namespace Kavrel

#endif
