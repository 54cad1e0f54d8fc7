#ifndef KAVREL_METADATA_STRUCTURAL_TRACKABLEMETADATASET_H
#define KAVREL_METADATA_STRUCTURAL_TRACKABLEMETADATASET_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/MetadataSet.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

class Identification;

/// The base of every structural class but Identification: a set that may
/// name, by its GenerationUID, the identification of the application that
/// made or last changed it.
///
/// Like every structural class it is a typed view of its elements: it holds
/// nothing of its own, so every accessor reads or writes the current element of
/// the property's label, and references resolve through the owner's index on
/// each call. Getters read null (counts 0) for a property the set's class does
/// not declare and for an empty one; setters store a copy, null empties a
/// property; linking two sets requires both to have the same owner
/// (Exceptions::Assertion).
class KAVREL_API TrackableMetadataSet : public MetadataSet
{
public:
    ~TrackableMetadataSet() override;

    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    /// The identification whose ThisGenerationUID is this set's GenerationUID;
    /// null without one, when none matches or the first match is no
    /// Identification. Exceptions::Assertion for a set with a GenerationUID but
    /// no owner.
    virtual Identification* generation() const;
    /// Sets the GenerationUID to identification's ThisGenerationUID (emptied
    /// when it has none, or identification is null). Exceptions::Assertion for
    /// an identification of another owner, nothing changed.
    void generation(Identification* identification);

protected:
    TrackableMetadataSet(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                         MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
