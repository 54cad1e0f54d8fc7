/*
 * Converts single audio samples to and from 4-byte words, handing the bit layout in both
 * directions to SubFrame.
 */
#include <Kavrel/Essence/AES3/S331M.h>

#include "Essence/AES3/SubFrame.h"

namespace Kavrel
{
namespace Essence
{
namespace AES3
{
namespace S331M
{

unsigned char const INVALID_SAMPLE_VALUE[3] = {0x00, 0x00, 0x80};

unsigned char* encodeSample(unsigned char* destination, unsigned int sample, unsigned char channel,
                            bool blockStart, bool channelStatus, bool userBit, bool validity)
{
    return SubFrame::encode(destination, sample, channel, blockStart, channelStatus, userBit, validity);
}

unsigned char const* decodeSample(unsigned char* destination, unsigned char const* source, bool ignoreValidity)
{
    SubFrame::decodeWord(destination, SubFrame::load(source), ignoreValidity);
    // One word takes 4 source bytes, so the result can be passed back in as the source of the next
    // sample.
    return source + 4;
}

} // namespace S331M
} // namespace AES3
} // namespace Essence
} // namespace Kavrel
