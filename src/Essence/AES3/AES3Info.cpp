#include <Kavrel/Essence/AES3/AES3Info.h>

namespace Kavrel
{
namespace Essence
{
namespace AES3
{

namespace
{

Wave::PCMInfo const& pcm(AES3Info const& info)
{
    return info;
}

} // namespace

bool operator==(AES3Info const& a, AES3Info const& b)
{
    return pcm(a) == pcm(b) && a.lockIndication == b.lockIndication &&
           a.useOfAuxiliarySampleBits == b.useOfAuxiliarySampleBits && a.channelMode == b.channelMode &&
           a.audioSignalEmphasis == b.audioSignalEmphasis;
}

bool operator!=(AES3Info const& a, AES3Info const& b)
{
    return !(a == b);
}

bool operator<(AES3Info const& a, AES3Info const& b)
{
    if (pcm(a) < pcm(b))
        return true;
    if (pcm(b) < pcm(a))
        return false;
    if (a.lockIndication != b.lockIndication)
        return !a.lockIndication;
    int const left[3] = {a.useOfAuxiliarySampleBits, a.channelMode, a.audioSignalEmphasis};
    int const right[3] = {b.useOfAuxiliarySampleBits, b.channelMode, b.audioSignalEmphasis};
    for (int i = 0; i < 3; ++i)
        if (left[i] != right[i])
            return left[i] < right[i];
    return false;
}

} // namespace AES3
} // namespace Essence
} // namespace Kavrel
