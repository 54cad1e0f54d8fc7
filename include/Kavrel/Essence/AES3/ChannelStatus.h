#ifndef KAVREL_ESSENCE_AES3_CHANNELSTATUS_H
#define KAVREL_ESSENCE_AES3_CHANNELSTATUS_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace Essence
{
namespace AES3
{

/// The raw 24-byte AES3 channel-status block of one channel. Bit n of the
/// channel-status stream (in order of arrival) is bit n % 8 of bytes[n / 8],
/// bit 0 being the least significant.
struct ChannelStatusDataFormat
{
    unsigned char bytes[24];
};

class ChannelStatusLoader;

/// Owns one channel-status block and reads and writes the fields the library
/// uses; every other bit is kept as it is. Each setter touches only its own
/// bits. The CRC byte is stored and returned, never computed nor checked.
/// Not copyable: holders keep one instance and hand out references.
class KAVREL_API ChannelStatus
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // The enumerations carry raw codes: any value of the field is one, named
    // or not.

    /// Raw code of byte 1 bits 4-7 (4 bits).
    enum UserBitsManagement : int
    {
        USERBITS_NOT_INDICATED = 0
    };
    /// Raw code of byte 2 bits 0-2 (3 bits): it chooses the maximum against
    /// which the source word length is coded.
    enum UseOfAuxiliarySampleBits : int
    {
        AUXILIARYBITS_MAXIMUM_20_NOT_DEFINED = 0,
        AUXILIARYBITS_MAXIMUM_20_COORDINATION = 2,
        AUXILIARYBITS_MAXIMUM_24_AUDIO = 4
    };
    /// Raw code of byte 1 bits 0-3 (4 bits).
    enum ChannelMode : int
    {
        CHANNELMODE_NOT_INDICATED = 0
    };
    /// Raw code of byte 0 bits 2-4 (3 bits).
    enum AudioSignalEmphasis : int
    {
        EMPHASIS_NOT_INDICATED = 0
    };

    /// 24 zero bytes.
    ChannelStatus();
    /// A copy of block.
    explicit ChannelStatus(ChannelStatusDataFormat const& block);
    ~ChannelStatus();
    ChannelStatus(ChannelStatus const&) = delete;
    ChannelStatus& operator=(ChannelStatus const&) = delete;

    /// Sets all 24 bytes to 0.
    void reset();

    /// Byte 0 bit 0.
    bool professionalUse() const;
    void professionalUse(bool value);
    /// True when byte 0 bit 1 is clear.
    bool linearPCM() const;
    void linearPCM(bool value);
    UserBitsManagement userBitsManagement() const;
    void userBitsManagement(UserBitsManagement value);
    ChannelMode channelMode() const;
    void channelMode(ChannelMode value);
    AudioSignalEmphasis audioSignalEmphasis() const;
    void audioSignalEmphasis(AudioSignalEmphasis value);
    /// Byte 0 bit 5.
    bool lockIndication() const;
    void lockIndication(bool value);
    /// Byte 23.
    unsigned char crc() const;
    void crc(unsigned char value);

    UseOfAuxiliarySampleBits useOfAuxiliarySampleBits() const;
    /// Stores the code and codes the source word length held before against
    /// the maximum the new code chooses; a length that maximum cannot code
    /// clears the word-length code.
    void useOfAuxiliarySampleBits(UseOfAuxiliarySampleBits value);

    /// The source word length in bits; an unset code counts as the maximum
    /// (20 or 24). 0 when the auxiliary-bits code chooses no maximum.
    unsigned char sourceWordLength() const;
    /// Codes bits against the chosen maximum (20: 16 to 20 bits, 24: 20 to 24
    /// bits); another number of bits clears the code. Nothing is stored when
    /// the auxiliary-bits code chooses no maximum.
    void sourceWordLength(unsigned char bits);
    /// True when a source word length code is stored.
    bool isSourceWordLenghtLoaded() const;

    /// The rate of byte 0 bits 6-7; 48000/1 when it is not indicated.
    Templates::Rational<int> samplingFrequencyFromByte0() const;
    /// The rate of byte 4 bits 3-6; 48000/1 when it is not indicated or not
    /// recognised.
    Templates::Rational<int> samplingFrequencyFromByte4() const;
    /// The rate of byte 0, times 1000/1001 when byte 4 bit 7 is set.
    Templates::Rational<int> samplingFrequency() const;
    /// Codes rate. A denominator of 1001 sets byte 4 bit 7 and the rate is
    /// taken times 1001/1000; any other denominator leaves that bit alone.
    /// The rate must then be 48000, 44100, 32000, 24000, 96000, 192000, 22050,
    /// 88200 or 176400, else Exceptions::InvalidValue (byte 4 bit 7 is already
    /// set then when the denominator was 1001).
    void samplingFrequency(Templates::Rational<int> const& rate);

    /// The 24 bytes of the block.
    unsigned char const* rawBuffer() const;
    /// 24.
    unsigned long serializedSize() const;
    /// Copies the 24 bytes to buffer. Exceptions::InvalidLength when bufferSize
    /// is below 24; nothing is written then.
    void serializeData(unsigned char* buffer, unsigned long bufferSize) const;

    class Impl;

private:
    friend class ChannelStatusLoader;
    unsigned char* writableBuffer();

    Templates::Pimpl<Impl> impl_;
};

} // namespace AES3
} // namespace Essence
} // namespace Kavrel

#endif
