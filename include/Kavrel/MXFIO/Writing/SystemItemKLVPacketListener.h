#ifndef KAVREL_MXFIO_WRITING_SYSTEMITEMKLVPACKETLISTENER_H
#define KAVREL_MXFIO_WRITING_SYSTEMITEMKLVPACKETLISTENER_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/Platform/Allocation.h>

#include <memory>

namespace Kavrel
{
namespace MXFIO
{

/// Receives the system-item packets a reader would otherwise skip. A
/// reader keeps at most one, by raw pointer, and never deletes it.
class KAVREL_API SystemItemKLVPacketListener
{
    KAVREL_ALLOCATION_OPERATORS
public:
    virtual ~SystemItemKLVPacketListener() {}
    /// Takes the packet over (one not moved out is freed when the call
    /// returns). Its value is unread: the bytes stay readable at the
    /// packet's position only until the reader reads again.
    virtual void handleKLVPacket(std::unique_ptr<KLV::Packet> packet) = 0;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
