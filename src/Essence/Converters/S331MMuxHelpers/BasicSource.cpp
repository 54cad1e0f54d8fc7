#include "Essence/Converters/S331MMuxHelpers/BasicSource.h"

#include "Essence/AES3/SubFrame.h"

#include <cstring>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{
namespace S331MMuxHelpers
{

namespace
{

// Silence as the multiplexer writes it: a sample of only bit 31 (none of
// whose 24 coded bits is set), F, C and U clear, V set.
unsigned int const SILENT_SAMPLE = 0x80000000u;

} // namespace

unsigned char* BasicSource::writeSilence(unsigned char* destination, unsigned int pairs) const
{
    for (unsigned int k = 0; k < pairs; ++k)
    {
        unsigned int const channel = firstChannel_ + 2u * k;
        destination = AES3::SubFrame::encode(destination, SILENT_SAMPLE, channel, false, false, false, true);
        destination = AES3::SubFrame::encode(destination, SILENT_SAMPLE, channel + 1, false, false, false, true);
    }
    return destination;
}

void NullAES3Source::preload(unsigned char& numberOfChannels, unsigned char& bitsPerSample)
{
    numberOfChannels = 0;
    bitsPerSample = 0;
}

unsigned char* NullAES3Source::writeSample(unsigned char* destination)
{
    return writeSilence(destination, 1);
}

void NullAES3Source::writeSamples(unsigned char* destination, unsigned long long count)
{
    if (count == 0)
        return;
    writeSample(destination);
    // The pair is the same in every sample: one 8-byte store each.
    unsigned long long pair;
    std::memcpy(&pair, destination, 8);
    for (unsigned long long i = 1; i < count; ++i)
        std::memcpy(destination + i * SAMPLE_STRIDE, &pair, 8);
}

} // namespace S331MMuxHelpers
} // namespace Converters
} // namespace Essence
} // namespace Kavrel
