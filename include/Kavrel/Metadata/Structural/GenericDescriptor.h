#ifndef KAVREL_METADATA_STRUCTURAL_GENERICDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_GENERICDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

class Locator;
class SubDescriptor;

/// What every descriptor of essence shares: where essence outside the file
/// is (locators) and the sub-descriptors that refine its coding.
///
/// A view of its set with no state of its own: every accessor reads or
/// writes the set's element of that label, so two views never disagree.
///
/// Sets are found by the InstanceUID the references hold, through the set's
/// owner: a set without owner whose reference has a value fails with
/// Exceptions::Assertion.
class KAVREL_API GenericDescriptor : public TrackableMetadataSet
{
public:
    ~GenericDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    /// The locators array of strong references, in order.
    unsigned int locatorsCount() const;
    /// Item index resolved to a Locator; null when it names no set or one of
    /// another class. Exceptions::IndexOutOfBounds for an index at or past the
    /// count.
    Locator* locator(unsigned int index) const;
    /// Inserts a reference to the set before item index (index equal to the
    /// count appends); null changes nothing. Exceptions::Assertion when the set
    /// belongs to another owner; the element's refusals
    /// (Exceptions::InvalidChange, Exceptions::IndexOutOfBounds past the end)
    /// pass through.
    void addLocator(unsigned int index, Locator* locator);
    /// Removes item index; the set itself stays in the metadata.
    /// Exceptions::IndexOutOfBounds past the end.
    void removeLocator(unsigned int index);

    /// The subDescriptors array of strong references, in order.
    unsigned int linkedSubDescriptorsCount() const;
    /// Item index resolved to a SubDescriptor; null when it names no set or one
    /// of another class. Exceptions::IndexOutOfBounds for an index at or past
    /// the count.
    SubDescriptor* linkedSubDescriptor(unsigned int index) const;
    /// Inserts a reference to the set before item index (index equal to the
    /// count appends); null changes nothing. Exceptions::Assertion when the set
    /// belongs to another owner; the element's refusals
    /// (Exceptions::InvalidChange, Exceptions::IndexOutOfBounds past the end)
    /// pass through.
    void addLinkedSubDescriptor(unsigned int index, SubDescriptor* subDescriptor);
    /// Removes item index; the set itself stays in the metadata.
    /// Exceptions::IndexOutOfBounds past the end.
    void removeLinkedSubDescriptor(unsigned int index);

protected:
    /// Builds the set under key (a subclass's); the class must agree with it,
    /// as for Metadata::MetadataSet.
    GenericDescriptor(KLV::Key const& key, MetaMetadata::MetaMetadataSet const* metaMetadataSet,
                      MetadataSetOwner* owner);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
