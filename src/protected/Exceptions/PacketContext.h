#ifndef KAVREL_PROTECTED_EXCEPTIONS_PACKETCONTEXT_H
#define KAVREL_PROTECTED_EXCEPTIONS_PACKETCONTEXT_H

// Readers that hold a KLV packet name it in the failures found while they
// work on it, so that what() tells a person where in the file to look.

#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>

#include <cstring>

namespace Kavrel
{
namespace Exceptions
{

/// Runs action and returns what it returns. A library exception that leaves
/// it is marked as found in the packet whose key starts at offset (key: its
/// 16 bytes, null when not known) and thrown on unchanged, unless a reader
/// nearer the failure has named a packet already.
template <class Action>
auto inPacket(unsigned long long offset, unsigned char const* key, Action&& action) -> decltype(action())
{
    try
    {
        return action();
    }
    catch (BaseException& e)
    {
        e.packet(offset, key);
        throw;
    }
}

/// The same for packet, whose offset and key are taken before action runs,
/// so that action may change or let go of the packet.
template <class Action>
auto inPacket(KLV::Packet const& packet, Action&& action) -> decltype(action())
{
    unsigned char key[16];
    std::memcpy(key, packet.key().rawBuffer(), sizeof key);
    return inPacket(packet.keyAbsoluteOffset(), key, static_cast<Action&&>(action));
}

} // namespace Exceptions
} // namespace Kavrel

#endif
