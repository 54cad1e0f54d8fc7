#ifndef KAVREL_METADATA_STRUCTURAL_SMPTE331MTIMEDATEITEMDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_SMPTE331MTIMEDATEITEMDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>

namespace Kavrel
{
namespace Types
{
class Boolean;
class Rational;
class UniversalLabel;
} // namespace Types
namespace Metadata
{
namespace Structural
{

/// The descriptor of the time and date items of a SMPTE 331M system
/// element: their rate, drop frame, whether they are embedded, and their
/// kind.
///
/// A view of its set with no state of its own: every accessor reads or
/// writes the set's element of that label, so two views never disagree.
///
/// Getters give null (counts 0) for a property that is absent or empty, and
/// throw Exceptions::Assertion for a value of another type than the property's.
/// Setters store a copy of the value; null empties the property. What the
/// element refuses (a value of another type, none for a required property:
/// Exceptions::InvalidChange) passes through with the property unchanged; a
/// property the set's class does not declare gives Exceptions::NotFound.
class KAVREL_API SMPTE331MTimeDateItemDescriptor : public FileDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::smpte331MTimeDateItemDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    SMPTE331MTimeDateItemDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~SMPTE331MTimeDateItemDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::Rational const* dateTimeRate() const;
    void dateTimeRate(Types::Rational const* value);

    Types::Boolean const* dateTimeDropFrame() const;
    void dateTimeDropFrame(Types::Boolean const* value);

    Types::Boolean const* dateTimeEmbeded() const;
    void dateTimeEmbeded(Types::Boolean const* value);

    Types::UniversalLabel const* dateTimeKind() const;
    void dateTimeKind(Types::UniversalLabel const* value);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
