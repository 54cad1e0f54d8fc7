#ifndef KAVREL_TYPES_FACTORIES_UID_H
#define KAVREL_TYPES_FACTORIES_UID_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UUID.h>

namespace Kavrel
{
namespace Types
{

namespace UIDFactoriesImpl
{
/// The byte that fills reproducible UUIDs and UMIDs around their counter.
extern KAVREL_API unsigned char const FILL;
} // namespace UIDFactoriesImpl

namespace Factories
{

/// Generation of UUIDs and basic SMPTE 330M UMIDs. Every generation runs
/// under the library's global lock.
///
/// While the environment variable "deterministic_uids" is "true", the values
/// are reproducible: bytes of UIDFactoriesImpl::FILL with the next value of
/// a shared counter, least significant byte first, in bytes 0 to 3; the
/// arguments are then ignored.
class KAVREL_API UID
{
public:
    enum TimeSnapVersion
    {
        /// Time-based: 100-ns intervals since 15 October 1582 (RFC 4122
        /// version 1 layout), never repeated within a process.
        TIME_SNAP_VERSION_1 = 1,
        TIME_SNAP_VERSION_2 = 2, ///< not implemented
        TIME_SNAP_VERSION_3 = 3, ///< not implemented
        /// Random (RFC 4122 version 4 layout).
        TIME_SNAP_VERSION_4 = 4
    };

    /// The material-number method: upper nibble of UMID byte 11.
    enum MaterialNumberType
    {
        MNMI_UNDEFINED = 0x00,       ///< made as MNMI_SMPTE
        MNMI_SMPTE = 0x10,           ///< SMPTE time snap, 2 random bytes, node
        MNMI_UUID = 0x20,            ///< a UUID of the requested time-snap version
        MNMI_MASKED = 0x30,          ///< not implemented
        MNMI_IEEE1394NETWORK = 0x40  ///< SMPTE time snap and an 8-byte node
    };

    /// The instance-number method: lower nibble of UMID byte 11.
    enum InstanceNumberType
    {
        INMI_UNDEFINED = 0,              ///< three random bytes
        INMI_COPY_NUMBER = 1,            ///< the copy number, 24 bits
        INMI_RANDOM = 2,                 ///< three random bytes
        INMI_COPY_NUMBER_AND_RANDOM = 3  ///< low byte of the copy number, two random bytes
    };

    /// The SMPTE 330M material-type code, written unchanged as UMID byte 10.
    enum MaterialType : unsigned int
    {
    };

    static UUID generateUUID(TimeSnapVersion version);

    static UMID32 generateBasicUMID(MaterialType materialType, MaterialNumberType materialNumberType,
                                    InstanceNumberType instanceNumberType, TimeSnapVersion version,
                                    unsigned int copyNumber);
};

} // namespace Factories
} // namespace Types
} // namespace Kavrel

#endif
