#ifndef KAVREL_PROTECTED_EXCEPTIONS_PACKETCONTEXT_H
#define KAVREL_PROTECTED_EXCEPTIONS_PACKETCONTEXT_H

// Readers that hold a KLV packet name it in the failures found while they
// work on it, so that what() tells a person where in the file to look.

#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>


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

/// The same with the key of a Key that outlives action; its bytes are only
/// looked at when there is a failure to name, so that the readers' steady
/// path pays nothing for it.
template <class Action>
auto inPacket(unsigned long long offset, KLV::Key const& key, Action&& action) -> decltype(action())
{
    try
    {
        return action();
    }
    catch (BaseException& e)
    {
        e.packet(offset, key.rawBuffer());
        throw;
    }
}

/// The same for a packet that outlives action.
template <class Action>
auto inPacket(KLV::Packet const& packet, Action&& action) -> decltype(action())
{
    try
    {
        return action();
    }
    catch (BaseException& e)
    {
        e.packet(packet.keyAbsoluteOffset(), packet.key().rawBuffer());
        throw;
    }
}

} // namespace Exceptions
} // namespace Kavrel

#endif
