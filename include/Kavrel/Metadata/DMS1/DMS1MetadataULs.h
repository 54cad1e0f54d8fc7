/*
 * Gives clients named access to the labels that identify DMS-1 properties, so that calling code
 * never spells out label bytes. A label is the second of two steps: a KLV::Key from
 * DMS1MetadataKeys says which class of set is meant, and a label from here says which property
 * inside that set. The functions take no arguments, keep no state between calls and may be called
 * in any order. They hand out identifiers only: whether a set can hold the property, and as what
 * type, is decided by the client's meta-dictionary.
 */
#ifndef KAVREL_METADATA_DMS1_DMS1METADATAULS_H
#define KAVREL_METADATA_DMS1_DMS1METADATAULS_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace Kavrel
{
namespace Metadata
{
namespace DMS1
{

/// The property labels of the DMS-1 (SMPTE 380M) sets, all in the SMPTE
/// metadata dictionary (06.0e.2b.34.01.01.01.vv...), through which clients
/// reach the properties of those sets with the generic element interface.
/// Person and location sets are named by two properties each: a weak
/// reference batch (personSetsWeak, locationSetsWeak) and a strong one
/// (personSetsStrong, locationSetsStrong).
///
/// Every label is distinct but astronomicalBodyName, which is an object of
/// its own holding the same bytes as geographicalCoordinate
/// (06.0e.2b.34.01.01.01.07.07.01.20.01.04.01.15.00): the two properties
/// cannot be told apart by label.
///
/// Every function returns the same constant object on every call; the
/// objects exist while the library is loaded, so a caller may keep the
/// reference. A call never fails and never allocates.
class KAVREL_API DMS1MetadataULs
{
public:
    // Deleting the default constructor turns a declared variable of this class into a compile
    // error. The class has no non-static members, so an object would carry nothing; callers write
    // DMS1MetadataULs::clipKind() and the like.
    DMS1MetadataULs() = delete;

    // The label is returned by const reference. A caller that binds it to a const reference keeps
    // the shared object, while plain auto makes a copy with equal bytes but another address, so
    // labels are to be compared by value and not by address. The label itself is not written with
    // an item: Element::serialize writes the 2-byte tag that the partition dictionary gives for
    // it, and throws Exceptions::LocalTagNotFound when the primer has no entry.
    static Types::UniversalLabel const& deviceDesignation();
    static Types::UniversalLabel const& deviceModel();
    static Types::UniversalLabel const& deviceSerialNumber();
    static Types::UniversalLabel const& sceneNumber();
    static Types::UniversalLabel const& takeNumber();
    static Types::UniversalLabel const& supplyContractNumber();
    static Types::UniversalLabel const& maximumNumberOfUsages();
    static Types::UniversalLabel const& contentClassification();
    static Types::UniversalLabel const& qualityFlag();
    static Types::UniversalLabel const& descriptiveComment();
    static Types::UniversalLabel const& processSteps();
    static Types::UniversalLabel const& numericalPositionInSequence();
    static Types::UniversalLabel const& telephoneNumber();
    static Types::UniversalLabel const& faxNumber();
    static Types::UniversalLabel const& eventStartDateAndTime();
    static Types::UniversalLabel const& eventEndDateAndTime();
    // Only the first letter is lowered, here and in sMPTEUniversalLabelLocator, so a
    // case-sensitive search for IEEEDeviceIdentifier does not find this function.
    static Types::UniversalLabel const& iEEEDeviceIdentifier();
    static Types::UniversalLabel const& projectNumber();
    static Types::UniversalLabel const& manufacturer();
    static Types::UniversalLabel const& viewportAspectRatio();
    static Types::UniversalLabel const& mainTitle();
    static Types::UniversalLabel const& secondaryTitle();
    static Types::UniversalLabel const& versionTitle();
    static Types::UniversalLabel const& copyrightOwner();
    static Types::UniversalLabel const& intellectualPropertyType();
    static Types::UniversalLabel const& intellectualPropertyRight();
    static Types::UniversalLabel const& rightsHolder();
    static Types::UniversalLabel const& rightsManagementAuthority();
    static Types::UniversalLabel const& rightCondition();
    static Types::UniversalLabel const& rightRemarks();
    static Types::UniversalLabel const& contributionStatus();
    static Types::UniversalLabel const& contactUID();
    static Types::UniversalLabel const& natureOfOrganisation();
    static Types::UniversalLabel const& jobFunction();
    static Types::UniversalLabel const& jobFunctionCode();
    static Types::UniversalLabel const& roleOrIdentityName();
    static Types::UniversalLabel const& contactDepartment();
    static Types::UniversalLabel const& familyName();
    static Types::UniversalLabel const& firstGivenName();
    static Types::UniversalLabel const& personDescription();
    static Types::UniversalLabel const& organisationMainName();
    static Types::UniversalLabel const& colourDescriptor();
    static Types::UniversalLabel const& perceivedDisplayFormat();
    static Types::UniversalLabel const& logoFlag();
    static Types::UniversalLabel const& regionOrAreaOfIPLicense();
    static Types::UniversalLabel const& roomOrSuiteNumber();
    static Types::UniversalLabel const& streetNumber();
    static Types::UniversalLabel const& streetName();
    static Types::UniversalLabel const& postalTown();
    static Types::UniversalLabel const& city();
    static Types::UniversalLabel const& stateOrProvinceOrCounty();
    static Types::UniversalLabel const& postalCode();
    static Types::UniversalLabel const& country();
    static Types::UniversalLabel const& geographicalCoordinate();
    // A comparison by value with geographicalCoordinate gives equal, one by address gives
    // different. A map ordered or hashed by label bytes therefore has a single entry for both, and
    // a tag looked up by label is the same for both. Code that must know which of the two is meant
    // has to take it from elsewhere, such as the class of the set that holds the element.
    static Types::UniversalLabel const& astronomicalBodyName();
    static Types::UniversalLabel const& emailAddress();
    static Types::UniversalLabel const& sMPTEUniversalLabelLocator();
    static Types::UniversalLabel const& workingTitle();
    static Types::UniversalLabel const& originalTitle();
    static Types::UniversalLabel const& clipNumber();
    static Types::UniversalLabel const& extendedClipID();
    static Types::UniversalLabel const& clipCreationDateAndTime();
    static Types::UniversalLabel const& identifierKind();
    static Types::UniversalLabel const& identifierValue();
    static Types::UniversalLabel const& organisationCode();
    static Types::UniversalLabel const& episodicStartNumber();
    static Types::UniversalLabel const& episodicEndNumber();
    static Types::UniversalLabel const& publicationOrganisationName();
    static Types::UniversalLabel const& publicationServiceName();
    static Types::UniversalLabel const& publicationMedium();
    static Types::UniversalLabel const& publicationRegion();
    static Types::UniversalLabel const& salutation();
    static Types::UniversalLabel const& honoursQualificationsEtc();
    static Types::UniversalLabel const& otherGivenNames();
    static Types::UniversalLabel const& alternateName();
    // Not the same label as extendedCaptionsLanguageCode: a value stored under one is not found by
    // asking for the other.
    static Types::UniversalLabel const& captionLanguageCode();
    static Types::UniversalLabel const& primaryExtendedSpokenLanguageCode();
    static Types::UniversalLabel const& secondaryExtendedSpokenLanguageCode();
    static Types::UniversalLabel const& originalExtendedSpokenLanguageCode();
    static Types::UniversalLabel const& thesaurusName();
    static Types::UniversalLabel const& inCueWords();
    static Types::UniversalLabel const& outCueWords();
    static Types::UniversalLabel const& keyPointKind();
    static Types::UniversalLabel const& keyPointValue();
    static Types::UniversalLabel const& festival();
    static Types::UniversalLabel const& awardName();
    static Types::UniversalLabel const& awardClassification();
    static Types::UniversalLabel const& nominationCategory();
    static Types::UniversalLabel const& slateInformation();
    static Types::UniversalLabel const& captionKind();
    static Types::UniversalLabel const& integrationIndication();
    static Types::UniversalLabel const& eventIndication();
    static Types::UniversalLabel const& graphicUsageType();
    static Types::UniversalLabel const& centralTelephoneNumber();
    static Types::UniversalLabel const& mobileTelephoneNumber();
    static Types::UniversalLabel const& locationDescription();
    static Types::UniversalLabel const& locationKind();
    static Types::UniversalLabel const& keyPointPosition();
    static Types::UniversalLabel const& timePeriodKeyword();
    static Types::UniversalLabel const& settingDateAndTime();
    static Types::UniversalLabel const& rightsStartDateAndTime();
    static Types::UniversalLabel const& rightsStopDateAndTime();
    static Types::UniversalLabel const& deviceType();
    static Types::UniversalLabel const& deviceAssetNumber();
    static Types::UniversalLabel const& identificationLocator();
    static Types::UniversalLabel const& projectName();
    // This label and brandOriginalTitle stand apart from mainTitle and originalTitle, so code that
    // gathers titles has to ask for each label it wants.
    static Types::UniversalLabel const& brandMainTitle();
    static Types::UniversalLabel const& brandOriginalTitle();
    static Types::UniversalLabel const& frameworkTitle();
    static Types::UniversalLabel const& shotTrackIDs();
    static Types::UniversalLabel const& programmingGroupKind();
    static Types::UniversalLabel const& progammingGroupTitle();
    static Types::UniversalLabel const& identificationIssuingAuthority();
    static Types::UniversalLabel const& linkingName();
    static Types::UniversalLabel const& nameSuffix();
    static Types::UniversalLabel const& formerFamilyName();
    static Types::UniversalLabel const& nationality();
    static Types::UniversalLabel const& citizenship();
    // Labels the property in which DMS1::createClipFramework stores its languageCode argument. The
    // class must declare it as a simple ISO 7-bit text value; otherwise that function throws
    // Exceptions::InvalidMetaElement before it creates anything.
    static Types::UniversalLabel const& frameworkExtendedTextLanguageCode();
    static Types::UniversalLabel const& itemName();
    static Types::UniversalLabel const& itemValue();
    static Types::UniversalLabel const& frameworkThesaurusName();
    static Types::UniversalLabel const& groupSynopsis();
    static Types::UniversalLabel const& annotationSynopsis();
    static Types::UniversalLabel const& annotationDescription();
    static Types::UniversalLabel const& scriptingKind();
    static Types::UniversalLabel const& scriptingText();
    static Types::UniversalLabel const& scriptingLocators();
    static Types::UniversalLabel const& shotDescription();
    static Types::UniversalLabel const& shotCommentKind();
    static Types::UniversalLabel const& shotComment();
    static Types::UniversalLabel const& annotationKind();
    static Types::UniversalLabel const& relatedMaterialDescription();
    // Labels the property that holds the clip kind as UTF-16 text, not as the enumerator's number:
    // CLIPKIND_MOVING_PICTURES, whose value is 3, is stored as "Moving Pictures". A reader has to
    // compare text, and "Unknown" is what a value outside the enumeration turns into.
    static Types::UniversalLabel const& clipKind();
    static Types::UniversalLabel const& deviceUsageDescription();
    static Types::UniversalLabel const& generationCopyNumber();
    static Types::UniversalLabel const& generationCloneNumber();
    static Types::UniversalLabel const& imageFormatSet();
    static Types::UniversalLabel const& processingSet();
    static Types::UniversalLabel const& projectSet();
    static Types::UniversalLabel const& contactsListSet();
    static Types::UniversalLabel const& annotationCueWordsSet();
    static Types::UniversalLabel const& shotCueWordsSet();
    static Types::UniversalLabel const& awardParticipantSets();
    static Types::UniversalLabel const& participantUID();
    // Participants are named through four labels: this one, awardParticipantSets,
    // contractParticipantSets and participantSets. They are not interchangeable, and the first
    // part of the name tells which is meant.
    static Types::UniversalLabel const& annotationParticipantSets();
    static Types::UniversalLabel const& contractParticipantSets();
    // Each item of such a batch is the 16-byte InstanceUID of its target, after an 8-byte header:
    // three persons take 8 + 3 * 16 = 56 bytes. The items are never resolved by the element, so a
    // reference may name a set that is not there.
    static Types::UniversalLabel const& personSetsWeak();
    static Types::UniversalLabel const& participantOrganisationSets();
    static Types::UniversalLabel const& personOrganisationSets();
    static Types::UniversalLabel const& locationSetsWeak();
    // Labels the property that refers to titles sets; the key that marks a titles set itself is
    // DMS1MetadataKeys::titles().
    static Types::UniversalLabel const& titlesSets();
    static Types::UniversalLabel const& groupRelationshipSets();
    static Types::UniversalLabel const& identificationSets();
    static Types::UniversalLabel const& brandingSets();
    static Types::UniversalLabel const& eventSets();
    static Types::UniversalLabel const& publicationSets();
    static Types::UniversalLabel const& eventAnnotationSets();
    static Types::UniversalLabel const& awardSets();
    static Types::UniversalLabel const& captionsDescriptionSets();
    static Types::UniversalLabel const& extendedCaptionsLanguageCode();
    static Types::UniversalLabel const& annotationSets();
    static Types::UniversalLabel const& productionSettingPeriodSets();
    static Types::UniversalLabel const& sceneSettingPeriodSets();
    static Types::UniversalLabel const& scriptingSets();
    static Types::UniversalLabel const& classificationSets();
    static Types::UniversalLabel const& sceneShotSets();
    static Types::UniversalLabel const& clipShotSets();
    static Types::UniversalLabel const& keyPointSets();
    static Types::UniversalLabel const& participantSets();
    // The reference kind must match the label chosen: appendUnverifiedReference throws
    // Exceptions::InvalidChange when given a weak reference for a strong batch, or the reverse.
    // DMS-1 sets use 2-byte item lengths, which also bounds the batch: 4095 references take 8 +
    // 4095 * 16 = 65528 bytes and fit, while 4096 take 65544, above 65535, and Element::serialize
    // refuses them with Exceptions::InvalidElementLength.
    static Types::UniversalLabel const& personSetsStrong();
    static Types::UniversalLabel const& organisationSets();
    static Types::UniversalLabel const& locationSetsStrong();
    static Types::UniversalLabel const& addressSets();
    static Types::UniversalLabel const& communicationsSets();
    static Types::UniversalLabel const& contractSets();
    static Types::UniversalLabel const& rightsSets();
    static Types::UniversalLabel const& deviceParametersSets();
    // The four name-value labels starting here differ by the set they belong to, so the label has
    // to follow the set at hand.
    static Types::UniversalLabel const& classificationNameValueSets();
    static Types::UniversalLabel const& contactsListNameValueSets();
    static Types::UniversalLabel const& deviceParametersNameValueSets();
    static Types::UniversalLabel const& addressNameValueSets();
    static Types::UniversalLabel const& metadataServerLocators();
    static Types::UniversalLabel const& relatedMaterialLocators();
    static Types::UniversalLabel const& totalNumberInTheSequence();
    // Easily confused with roomOrSuiteNumber. All functions here share one signature, so the
    // compiler accepts either in place of the other.
    static Types::UniversalLabel const& roomOrSuiteName();
    static Types::UniversalLabel const& placeName();
    static Types::UniversalLabel const& buildingName();
    static Types::UniversalLabel const& webPage();
    static Types::UniversalLabel const& festivalDateAndTime();
    static Types::UniversalLabel const& shotStartPosition();
    static Types::UniversalLabel const& settingPeriodDescription();
    // The order of declarations carries no meaning. The functions are static and not virtual, so
    // one can be added anywhere without changing which label existing callers get.
    static Types::UniversalLabel const& shotDuration();
};

} // namespace DMS1
} // namespace Metadata
} // namespace Kavrel

#endif
