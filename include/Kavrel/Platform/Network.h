#ifndef KAVREL_PLATFORM_NETWORK_H
#define KAVREL_PLATFORM_NETWORK_H

#include <Kavrel/Export.h>

#include <vector>

namespace Kavrel
{
namespace Platform
{

/// The 6-byte hardware address of the first non-loopback interface (by
/// interface name) with a non-zero address; empty when there is none.
KAVREL_API std::vector<unsigned char> firstMACAddress();

namespace Network
{
/// firstMACAddress(), looked up once and kept; six zero bytes when there is
/// no interface.
KAVREL_API unsigned char const* macAddress();
} // namespace Network

} // namespace Platform
} // namespace Kavrel

#endif
