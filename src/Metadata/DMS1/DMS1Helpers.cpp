#include <Kavrel/Metadata/DMS1/DMS1Helpers.h>

#include <Kavrel/Exceptions/InvalidMetaElement.h>
#include <Kavrel/Exceptions/InvalidStructure.h>
#include <Kavrel/Exceptions/NotFound.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/MetaMetadata/MetaAttribute.h>
#include <Kavrel/MetaMetadata/MetaCollectionElement.h>
#include <Kavrel/MetaMetadata/MetaElement.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/Visitors/GetMetaElementVisitor.h>
#include <Kavrel/Metadata/DMS1/DMS1MetadataKeys.h>
#include <Kavrel/Metadata/DMS1/DMS1MetadataULs.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Structural/DMSegment.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Visitors/GetNonConstElementVisitor.h>
#include <Kavrel/Types/ISO7String.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>

#include "Exceptions/Raise.h"

#include <vector>

namespace Kavrel
{
namespace Metadata
{
namespace DMS1
{

namespace
{

std::wstring keyText(KLV::Key const& key)
{
    return key.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
}

/// The class of key in the client's meta-dictionary; Exceptions::NotFound,
/// worded as the partition metadata words it, when there is none.
MetaMetadata::MetaMetadataSet const& classOf(PartitionMetadata const& metadata, KLV::Key const& key)
{
    MetaMetadata::MetaMetadataSet const* found = metadata.partitionDictionary().dictionary()->find(key);
    if (found == nullptr)
    {
        std::wstring const message =
            L"A MetaMetadataSet with Key " + keyText(key) + L" was not found in the Dictionary.";
        KAVREL_THROW(Exceptions::NotFound, message.c_str());
    }
    return *found;
}

/// Refuses, before anything is created, a clip framework class that cannot
/// hold the text property label: it must declare it as a simple value of
/// type.
void checkTextProperty(MetaMetadata::MetaMetadataSet const& framework, Types::UniversalLabel const& label,
                       Types::Identifiers::Identifier type)
{
    std::wstring const labelText = label.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    Templates::SharedPtr<MetaMetadata::MetaAttribute> attribute = framework.findMetaAttribute(label);
    if (attribute.get() == nullptr)
    {
        std::wstring const explanation = L"the clip framework class declares no property " + labelText;
        Templates::enforcementFailed<Exceptions::NotFound>("attribute != 0", explanation, __FILE__, __LINE__);
    }
    MetaMetadata::MetaElement const& element = attribute->metaElement();
    MetaMetadata::Visitors::GetMetaElementVisitor<MetaMetadata::MetaCollectionElement> collection;
    element.accept(collection);
    if (collection.get() != nullptr || element.dataType() != type)
    {
        std::wstring const explanation = L"the clip framework property " + labelText + L" must be a simple " +
                                         Types::Identifiers::identifierToString(type) + L" value";
        Templates::enforcementFailed<Exceptions::InvalidMetaElement>("simpleElementVisitor.get () != 0",
                                                                      explanation, __FILE__, __LINE__);
    }
}

/// Stores value in the simple element of label; the class was checked, so
/// the element is there and simple.
void setText(MetadataSet& set, Types::UniversalLabel const& label, std::unique_ptr<Types::SimpleDataType> value)
{
    Visitors::GetNonConstElementVisitor<SimpleElement> simple;
    set.find(label)->accept(simple);
    KAVREL_ASSERT(simple.get() != nullptr, "simpleElementVisitor.get () != 0");
    simple.get()->set(std::move(value), false);
}

} // namespace

std::wstring clipKindToWString(ClipFrameworkClipKind kind)
{
    switch (kind)
    {
    case CLIPKIND_STILL:
        return L"Still";
    case CLIPKIND_GRAPHIC:
        return L"Graphic";
    case CLIPKIND_MOVING_PICTURES:
        return L"Moving Pictures";
    case CLIPKIND_SOUND:
        return L"Sound";
    case CLIPKIND_OTHER:
        return L"Other";
    }
    return L"Unknown";
}

MetadataSet* createClipFramework(PartitionMetadata& metadata, Structural::TimelineTrack* track,
                                 std::string const& languageCode, ClipFrameworkClipKind clipKind)
{
    // Everything that can be known to fail is checked before anything is
    // created, so that a refusal leaves the metadata as it was.
    KAVREL_ASSERT(track != nullptr, "track != 0");
    KAVREL_ENFORCE(track->owner() == &metadata, Exceptions::Assertion, "track -> owner () == &metadata",
                   "\"Both metadata sets must have the same owner\"");
    Structural::Sequence* sequence = track->sequence();
    KAVREL_ENFORCE(sequence != nullptr, Exceptions::InvalidStructure, "track -> sequence () != 0",
                   "the track has no sequence to hold the clip framework's DM segment");
    classOf(metadata, Structural::StructuralMetadataKeys::dmSegment());
    MetaMetadata::MetaMetadataSet const& frameworkClass = classOf(metadata, DMS1MetadataKeys::clipFramework());
    checkTextProperty(frameworkClass, DMS1MetadataULs::frameworkExtendedTextLanguageCode(),
                      Types::Identifiers::ISO7_BIT_CHAR_STRING);
    checkTextProperty(frameworkClass, DMS1MetadataULs::clipKind(), Types::Identifiers::UTF16_CHAR_STRING);

    // What a listener or an element refuses on the way is only known then:
    // the sets made so far go again, newest first (the segment names the
    // framework), and the segment enters the sequence last, complete.
    std::vector<Types::UUID> made;
    try
    {
        MetadataSet* framework = metadata.createMetadataSet(DMS1MetadataKeys::clipFramework());
        made.push_back(*framework->instanceUID());
        setText(*framework, DMS1MetadataULs::frameworkExtendedTextLanguageCode(),
                std::unique_ptr<Types::SimpleDataType>(new Types::ISO7String(languageCode.c_str())));
        setText(*framework, DMS1MetadataULs::clipKind(),
                std::unique_ptr<Types::SimpleDataType>(new Types::UTF16String(clipKindToWString(clipKind).c_str())));

        Structural::DMSegment* segment = Structural::createMetadataSet<Structural::DMSegment>(
            metadata, Structural::StructuralMetadataKeys::dmSegment());
        made.push_back(*segment->instanceUID());
        segment->dataDefinition(&Structural::DataDefinitionULs::descriptiveMetadata());
        segment->dmFramework(framework);
        sequence->addStructuralComponent(0, segment);
        return framework;
    }
    catch (...)
    {
        for (std::vector<Types::UUID>::reverse_iterator it = made.rbegin(); it != made.rend(); ++it)
        {
            try
            {
                metadata.removeMetadataSet(*it);
            }
            catch (...)
            {
                // A listener that refuses the removal keeps the set; the
                // caller hears of the first failure.
            }
        }
        throw;
    }
}

} // namespace DMS1
} // namespace Metadata
} // namespace Kavrel
