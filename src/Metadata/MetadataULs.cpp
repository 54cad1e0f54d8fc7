/*
 * Supplies the universal labels by which metadata elements are looked up, each as one shared
 * constant object. An accessor builds its label from a 16-byte table on the first call and returns
 * a reference to that same object from then on, so callers need not copy it.
 */
#include <Kavrel/Metadata/MetadataULs.h>

namespace Kavrel
{
namespace Metadata
{

namespace
{

// These tables hold constants only, so they are filled before any dynamic initialization and an
// accessor may be called from another static's constructor.
unsigned char const nullBytes[16] = {0};
unsigned char const instanceUIDBytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01,
                                            0x01, 0x01, 0x15, 0x02, 0x00, 0x00, 0x00, 0x00};
unsigned char const thisGenerationUIDBytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02,
                                                  0x05, 0x20, 0x07, 0x01, 0x01, 0x00, 0x00, 0x00};
unsigned char const linkedPackageUIDBytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02,
                                                 0x06, 0x01, 0x01, 0x06, 0x01, 0x00, 0x00, 0x00};
unsigned char const trackIDBytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02,
                                        0x01, 0x07, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00};
// Differs from instanceUIDBytes only in the twelfth byte, 0x10 against 0x02, so a slip there would
// turn one label into the other.
unsigned char const packageUIDBytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x01,
                                           0x01, 0x01, 0x15, 0x10, 0x00, 0x00, 0x00, 0x00};
unsigned char const packagesBytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02,
                                         0x06, 0x01, 0x01, 0x04, 0x05, 0x01, 0x00, 0x00};

} // namespace

Types::UniversalLabel const& MetadataULs::null()
{
    static Types::UniversalLabel const label(nullBytes);
    return label;
}

// PartitionMetadata::createMetadataSet finds the element for a new set's UUID by this label, and
// removeMetadataSet queries the index with it, so both depend on these exact bytes.
Types::UniversalLabel const& MetadataULs::instanceUID()
{
    static Types::UniversalLabel const label(instanceUIDBytes);
    return label;
}

Types::UniversalLabel const& MetadataULs::thisGenerationUID()
{
    static Types::UniversalLabel const label(thisGenerationUIDBytes);
    return label;
}

Types::UniversalLabel const& MetadataULs::linkedPackageUID()
{
    static Types::UniversalLabel const label(linkedPackageUIDBytes);
    return label;
}

Types::UniversalLabel const& MetadataULs::trackID()
{
    static Types::UniversalLabel const label(trackIDBytes);
    return label;
}

Types::UniversalLabel const& MetadataULs::packageUID()
{
    static Types::UniversalLabel const label(packageUIDBytes);
    return label;
}

Types::UniversalLabel const& MetadataULs::packages()
{
    static Types::UniversalLabel const label(packagesBytes);
    return label;
}

} // namespace Metadata
} // namespace Kavrel
