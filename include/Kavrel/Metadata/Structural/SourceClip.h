#ifndef KAVREL_METADATA_STRUCTURAL_SOURCECLIP_H
#define KAVREL_METADATA_STRUCTURAL_SOURCECLIP_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/StructuralComponent.h>

namespace Kavrel
{
namespace Types
{
class Position;
class UInt32;
class UMID32;
} // namespace Types
namespace Metadata
{
namespace Structural
{

class GenericPackage;
class Track;

/// A stretch of the essence of another package: from startPosition, for
/// duration edit units, of the track sourceTrackID of the package whose
/// PackageUID is sourcePackageID. The null UMID (32 zero bytes) and track 0
/// mean "no source": the end of a chain of packages. A view of its set with
/// no state of its own.
class KAVREL_API SourceClip : public StructuralComponent
{
public:
    /// Builds the set under the source clip key; a class of another key throws
    /// Exceptions::InvalidMetadataSet.
    SourceClip(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~SourceClip() override;

    /// Structural visitors get the visit of SourceClip.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UniversalLabel const* dataDefinition() const override;
    Types::Length const* duration() const override;
    void dataDefinition(Types::UniversalLabel const* value) override;
    void duration(Types::Length const* value) override;

    /// Null for an absent or empty property; setters store a copy, null
    /// empties; the element's refusals pass through.
    Types::Position const* startPosition() const;
    void startPosition(Types::Position const* value);
    Types::UMID32 const* sourcePackageUID() const;
    void sourcePackageUID(Types::UMID32 const* value);
    void sourceTrackID(Types::UInt32 const* value);

    /// The SourceTrackID value, null when absent; the track is not looked up.
    Types::UInt32 const* sourceTrack() const;
    /// SourceTrackID becomes a copy of track's TrackID (emptied when it has
    /// none); a null track writes 0. Exceptions::Assertion for a track of
    /// another owner, nothing changed.
    void sourceTrack(Track const* track);

    /// The first package of the owner whose PackageUID equals SourcePackageID;
    /// null when SourcePackageID is absent or the null UMID (the owner is then
    /// not asked) or when no package matches. Exceptions::Assertion for a clip
    /// without owner that names a package.
    GenericPackage* sourcePackage() const;
    /// SourcePackageID becomes a copy of package's PackageUID (emptied when it
    /// has none); a null package writes the null UMID. Exceptions::Assertion
    /// for a package of another owner, nothing changed.
    void sourcePackage(GenericPackage const* package);

protected:
    /// Builds the set under key (that of a subclass).
    SourceClip(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
