#ifndef KAVREL_KLV_PACKET_H
#define KAVREL_KLV_PACKET_H

#include <Kavrel/DataIO/DataSource.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace KLV
{

/// One KLV triplet as found in a stream: the key, the width of its BER
/// length, a view on the value (unread) and the offset of the key. The value
/// reads from the caller's source; destroying the packet skips what is left
/// of the value, so destroy it before reading on.
class KAVREL_API Packet
{
public:
    // A reader hands out one packet after the other, each destroyed before
    // the next is made: the memory of the last one destroyed on a thread is
    // kept for the next instead of going back to the allocator.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}


    /// source must stand at the first value byte.
    Packet(Key const& key, unsigned char berLength, unsigned long long length, DataIO::DataSource& source,
           unsigned long long keyAbsoluteOffset);
    ~Packet();
    Packet(Packet const&) = delete;
    Packet& operator=(Packet const&) = delete;

    Key const& key() const;
    /// Replaces the key's 16 bytes.
    void key(Key const& key);

    Value const& value() const;
    Value& value();

    /// The value length.
    unsigned long long length() const;
    /// Number of bytes of the length field (1 to 9).
    unsigned char berLength() const;
    /// Bytes the whole triplet takes in the stream: key, length field and
    /// value (held at the largest count for a length that would overflow).
    unsigned long long klvLength() const;
    /// Absolute offset of the first key byte.
    unsigned long long keyAbsoluteOffset() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace KLV
} // namespace Kavrel

#endif
