#ifndef KAVREL_METADATA_STRUCTURAL_WAVEAUDIOPHYSICALDESCRIPTOR_H
#define KAVREL_METADATA_STRUCTURAL_WAVEAUDIOPHYSICALDESCRIPTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Metadata/Structural/PhysicalDescriptor.h>

namespace Kavrel
{
namespace Types
{
class UInt32;
class UTF16String;
} // namespace Types
namespace Metadata
{
namespace Structural
{

class UnknownChunkSet;

/// The physical descriptor of a BWF file the essence was taken from: the
/// texts of its broadcast extension and quality chunks and the chunks kept as
/// they were found.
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
///
/// Sets are found by the InstanceUID the references hold, through the set's
/// owner: a set without owner whose reference has a value fails with
/// Exceptions::Assertion.
class KAVREL_API WAVEAudioPhysicalDescriptor : public PhysicalDescriptor
{
public:
    /// Builds the set under StructuralMetadataKeys::waveAudioPhysicalDescriptor().
    /// A class of another key is refused as by Metadata::MetadataSet; a null
    /// class is accepted.
    WAVEAudioPhysicalDescriptor(MetaMetadata::MetaMetadataSet const* metaMetadataSet, MetadataSetOwner* owner);
    ~WAVEAudioPhysicalDescriptor() override;

    /// A structural visitor gets the visit of this class, any other the
    /// visit of Metadata::MetadataSet.
    void accept(Metadata::Visitors::MetadataSetVisitor& visitor) const override;
    void accept(Metadata::Visitors::NonConstMetadataSetVisitor& visitor) override;

    Types::UTF16String const* codingHistory() const;
    void codingHistory(Types::UTF16String const* value);

    Types::UInt32 const* fileSecurityReport() const;
    void fileSecurityReport(Types::UInt32 const* value);

    Types::UInt32 const* fileSecurityWave() const;
    void fileSecurityWave(Types::UInt32 const* value);

    Types::UTF16String const* basicData() const;
    void basicData(Types::UTF16String const* value);

    Types::UTF16String const* startModulation() const;
    void startModulation(Types::UTF16String const* value);

    Types::UTF16String const* qualityEvent() const;
    void qualityEvent(Types::UTF16String const* value);

    Types::UTF16String const* endModulation() const;
    void endModulation(Types::UTF16String const* value);

    Types::UTF16String const* qualityParameter() const;
    void qualityParameter(Types::UTF16String const* value);

    Types::UTF16String const* operatorComment() const;
    void operatorComment(Types::UTF16String const* value);

    Types::UTF16String const* cueSheet() const;
    void cueSheet(Types::UTF16String const* value);

    /// The unknownBWFChunks array of strong references, in order.
    unsigned int unknownBWFChunksCount() const;
    /// Item index resolved to an UnknownChunkSet; null when it names no set or
    /// one of another class. Exceptions::IndexOutOfBounds for an index at or
    /// past the count.
    UnknownChunkSet* unknownBWFChunk(unsigned int index) const;
    /// Inserts a reference to the set before item index (index equal to the
    /// count appends); null changes nothing. Exceptions::Assertion when the set
    /// belongs to another owner; the element's refusals
    /// (Exceptions::InvalidChange, Exceptions::IndexOutOfBounds past the end)
    /// pass through.
    void addUnknownBWFChunk(unsigned int index, UnknownChunkSet* chunk);
    /// Removes item index; the set itself stays in the metadata.
    /// Exceptions::IndexOutOfBounds past the end.
    void removeUnknownBWFChunk(unsigned int index);
};

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#endif
