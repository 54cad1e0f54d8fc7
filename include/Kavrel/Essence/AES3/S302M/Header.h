#ifndef KAVREL_ESSENCE_AES3_S302M_HEADER_H
#define KAVREL_ESSENCE_AES3_S302M_HEADER_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace Essence
{
namespace AES3
{
namespace S302M
{

/// The 4-byte header in front of every SMPTE 302M AES3 packet, kept in wire
/// order: audio packet size (16 bits, big-endian), number of channels code
/// (2 bits), channel identification (8 bits), bits per sample code (2 bits)
/// and 4 alignment bits, each byte read from its most significant bit.
/// Setters ignore values they cannot code; only bitsPerSample() checks what
/// it reads.
class KAVREL_API Header
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Four zero bytes: size 0, 2 channels, identification 0, 16 bits.
    Header();
    /// Copies the 4 bytes at bytes.
    explicit Header(unsigned char const* bytes);
    Header(Header const& other);
    Header& operator=(Header const& other);
    ~Header();

    /// Bytes of audio data after the header.
    unsigned short audioPacketSize() const;
    void audioPacketSize(unsigned short size);
    /// 2, 4, 6 or 8.
    unsigned char numberOfChannels() const;
    /// Stores 2, 4, 6 or 8; any other count changes nothing.
    void numberOfChannels(unsigned char channels);
    unsigned char channelIdentification() const;
    void channelIdentification(unsigned char identification);
    /// 16, 20 or 24; the code 3 throws Exceptions::InvalidFormat.
    unsigned char bitsPerSample() const;
    /// Stores 16, 20 or 24; any other width changes nothing.
    void bitsPerSample(unsigned char bits);

    /// 4, the header's length on the wire.
    static unsigned int size();
    /// Copies the 4 bytes to out.
    void serialize(unsigned char* out) const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace S302M
} // namespace AES3
} // namespace Essence
} // namespace Kavrel

#endif
