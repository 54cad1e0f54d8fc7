#ifndef KAVREL_METADATA_STRUCTURAL_SOURCEPACKAGE_H
#define KAVREL_METADATA_STRUCTURAL_SOURCEPACKAGE_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

class GenericDescriptor;

/// A source package (a file package when its essence is in the file, a
/// physical package otherwise): its tracks and the descriptor of its
/// essence. A view of its set with no state of its own.
class KAVREL_API SourcePackage : public GenericPackage
{
public:
    /// Builds the set under the source package key; a class of another key
    /// throws Exceptions::InvalidMetadataSet. A null class gives a set without
    /// elements.
    SourcePackage(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~SourcePackage() override;

    /// Structural visitors get the visit of SourcePackage.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    /// The descriptor the strong reference names; null when absent or when it
    /// names no descriptor of the owner.
    GenericDescriptor* descriptor() const;
    /// References descriptor; null empties the reference. Exceptions::Assertion
    /// with the same-owner message for a descriptor of another owner; the
    /// element's refusals pass through.
    void descriptor(GenericDescriptor* descriptor);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
