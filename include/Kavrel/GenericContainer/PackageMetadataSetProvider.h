#ifndef KAVREL_GENERICCONTAINER_PACKAGEMETADATASETPROVIDER_H
#define KAVREL_GENERICCONTAINER_PACKAGEMETADATASETPROVIDER_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>

#include <memory>

namespace Kavrel
{
namespace GenericContainer
{

/// Supplies the value of the package metadata set that follows the system
/// metadata pack in every system item. A provider is shared by
/// Templates::SharedPtr and asked once per content package.
class KAVREL_API PackageMetadataSetProvider
{
public:
    virtual ~PackageMetadataSetProvider();

    /// The value bytes of the next package metadata set, handed over. A
    /// null slice is taken as an empty value. 2^24 bytes or more cannot be
    /// coded in the set's 4-byte length.
    virtual std::unique_ptr<DataIO::Slice> payload() = 0;
    /// The key to write the set under, given the standard one; key itself by
    /// default.
    virtual KLV::Key proposeKey(KLV::Key const& key);
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
