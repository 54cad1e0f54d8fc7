#ifndef KAVREL_ESSENCE_AES3_AES3INFO_H
#define KAVREL_ESSENCE_AES3_AES3INFO_H

#include <Kavrel/Essence/AES3/ChannelStatus.h>
#include <Kavrel/Essence/Wave/PCMInfo.h>
#include <Kavrel/Export.h>

namespace Kavrel
{
namespace Essence
{
namespace AES3
{

/// The format of an AES3 stream: its PCM layout, four fields of the channel
/// status, the channel-status block they were taken from, and the SMPTE 337M
/// data type of a burst found in the audio.
struct AES3Info : public Wave::PCMInfo
{
    /// Value returned in dataType when no burst, or a burst of another type,
    /// was found.
    static constexpr unsigned char NO_DATA_TYPE = 0xFF;

    AES3Info()
        : lockIndication(false), useOfAuxiliarySampleBits(ChannelStatus::UseOfAuxiliarySampleBits(0)),
          channelMode(ChannelStatus::ChannelMode(0)), audioSignalEmphasis(ChannelStatus::AudioSignalEmphasis(0)),
          channelStatus(), dataType(NO_DATA_TYPE)
    {
    }

    bool lockIndication;
    ChannelStatus::UseOfAuxiliarySampleBits useOfAuxiliarySampleBits;
    ChannelStatus::ChannelMode channelMode;
    ChannelStatus::AudioSignalEmphasis audioSignalEmphasis;
    ChannelStatusDataFormat channelStatus;
    /// 1, 4, 5, 8 or 28, else NO_DATA_TYPE.
    unsigned char dataType;
};

/// Equal PCM parts and the four channel-status fields; channelStatus and
/// dataType are not compared.
KAVREL_API bool operator==(AES3Info const& a, AES3Info const& b);
KAVREL_API bool operator!=(AES3Info const& a, AES3Info const& b);
/// Lexicographic: the PCM part, lockIndication (false first), then
/// useOfAuxiliarySampleBits, channelMode and audioSignalEmphasis as signed
/// integers; channelStatus and dataType are not compared.
KAVREL_API bool operator<(AES3Info const& a, AES3Info const& b);

} // namespace AES3
} // namespace Essence
} // namespace Kavrel

#endif
