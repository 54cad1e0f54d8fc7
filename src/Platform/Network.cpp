#include <Kavrel/Platform/Network.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

namespace Kavrel
{
namespace Platform
{

namespace
{

typedef std::array<unsigned char, 6> Address;

bool usable(unsigned char const* bytes, std::size_t size)
{
    if (size != 6)
        return false;
    return std::any_of(bytes, bytes + size, [](unsigned char b) { return b != 0; });
}

} // namespace

std::vector<unsigned char> firstMACAddress()
{
    // Ordered by interface name, so that every call (and every run on the
    // same machine) picks the same interface.
    std::map<std::string, Address> candidates;
    struct ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0)
    {
        for (struct ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
        {
            if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_PACKET || entry->ifa_name == nullptr)
                continue;
            if ((entry->ifa_flags & IFF_LOOPBACK) != 0)
                continue;
            struct sockaddr_ll const* link = reinterpret_cast<struct sockaddr_ll const*>(entry->ifa_addr);
            if (!usable(link->sll_addr, link->sll_halen))
                continue;
            Address address;
            std::memcpy(address.data(), link->sll_addr, address.size());
            candidates.emplace(entry->ifa_name, address);
        }
        ::freeifaddrs(list);
    }
    if (candidates.empty())
        return std::vector<unsigned char>();
    Address const& first = candidates.begin()->second;
    return std::vector<unsigned char>(first.begin(), first.end());
}

namespace Network
{

unsigned char const* macAddress()
{
    // Looked up once; the initialisation of a local static is thread-safe,
    // so concurrent first calls see one address.
    static Address const mac = [] {
        Address address = Address();
        std::vector<unsigned char> found = firstMACAddress();
        std::copy_n(found.begin(), std::min(found.size(), address.size()), address.begin());
        return address;
    }();
    return mac.data();
}

} // namespace Network

} // namespace Platform
} // namespace Kavrel
