#ifndef KAVREL_METADATA_STRUCTURAL_MATERIALPACKAGE_H
#define KAVREL_METADATA_STRUCTURAL_MATERIALPACKAGE_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

class PackageMarkerObject;

/// A material package: the output timeline of a file, whose tracks' source
/// clips point at the file (source) packages. Adds the optional package
/// marker to what GenericPackage offers; a view of its set with no state of
/// its own.
class KAVREL_API MaterialPackage : public GenericPackage
{
public:
    /// Builds the set under the material package key; a class of another key
    /// throws Exceptions::InvalidMetadataSet. A null class gives a set without
    /// elements.
    MaterialPackage(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~MaterialPackage() override;

    /// Structural visitors get the visit of MaterialPackage.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    /// The package marker the strong reference names; null when it is absent
    /// or names no package marker of the owner.
    PackageMarkerObject* packageMarker() const;
    /// References marker; null empties the reference. Exceptions::Assertion
    /// with the same-owner explanation for a marker of another owner; the
    /// element's refusals pass through.
    void packageMarker(PackageMarkerObject const* marker);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
