#ifndef KAVREL_METADATA_STRUCTURAL_MULTIPLEDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_MULTIPLEDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

class FileDescriptor;

/// The descriptor of a container that holds the essence of several tracks:
/// one file descriptor per track, in order.
///
/// A view of its set with no state of its own: every accessor reads or
/// writes the set's element of that label, so two views never disagree.
///
/// Sets are found by the InstanceUID the references hold, through the set's
/// owner: a set without owner whose reference has a value fails with
/// Exceptions::Assertion.
class KAVREL_API MultipleDescriptor : public FileDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::multipleDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    MultipleDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~MultipleDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    /// The subDescriptorUIDs array of strong references, in order.
    unsigned int subDescriptorsCount() const;
    /// Item index resolved to an FileDescriptor; null when it names no set or
    /// one of another class. Exceptions::IndexOutOfBounds for an index at or
    /// past the count.
    FileDescriptor* subDescriptor(unsigned int index) const;
    /// Inserts a reference to the set before item index (index equal to the
    /// count appends); null changes nothing. Exceptions::Assertion when the set
    /// belongs to another owner; the element's refusals
    /// (Exceptions::InvalidChange, Exceptions::IndexOutOfBounds past the end)
    /// pass through.
    void addSubDescriptor(unsigned int index, FileDescriptor* descriptor);
    /// Removes item index; the set itself stays in the metadata.
    /// Exceptions::IndexOutOfBounds past the end.
    void removeSubDescriptor(unsigned int index);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
