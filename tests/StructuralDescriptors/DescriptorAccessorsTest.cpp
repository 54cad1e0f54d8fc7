// Every accessor of the descriptor classes, on every concrete class that has
// it, through the standard dictionary: one row per property, run on
// each class that inherits it. The typed view and the set's own element
// always agree, because the view keeps nothing of its own.

#include <Kavrel/Metadata/ArrayElement.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include "DictionaryFacts.h"
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/ArrayReferenceElement.h>
#include <Kavrel/Metadata/SimpleElement.h>
#include <Kavrel/Metadata/Structural/AES3AudioEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/AVCSubDescriptor.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericDataEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/JPEG2000PictureSubDescriptor.h>
#include <Kavrel/Metadata/Structural/MPEG2VideoDescriptor.h>
#include <Kavrel/Metadata/Structural/MPEGAudioDescriptor.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/NetworkLocator.h>
#include <Kavrel/Metadata/Structural/RGBAEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/SMPTE331MTimeDateItemDescriptor.h>
#include <Kavrel/Metadata/Structural/TextLocator.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/UnknownChunkSet.h>
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/WAVEAudioPhysicalDescriptor.h>
#include <Kavrel/Metadata/Visitors/GetElementVisitor.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/DataValue.h>
#include <Kavrel/Types/Int16.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/Int8.h>
#include <Kavrel/Types/J2KCodingStyleDefault.h>
#include <Kavrel/Types/J2KPictureComponent.h>
#include <Kavrel/Types/J2KQuantisationDefault.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Orientation.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/RGBALayout.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/SignalStandard.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "DescriptorFixtures.h"

#include <gtest/gtest.h>

#include <set>

using namespace DescriptorFixtures;
using namespace DescriptorClasses;
namespace Md = Kavrel::Metadata;
namespace Ty = Kavrel::Types;
namespace Ex = Kavrel::Exceptions;
namespace MM = Kavrel::MetaMetadata;

namespace
{

// The rows pass values around through this common base, so a single function signature fits
// accessors whose parameter types differ. The macros below cast back to the concrete type where
// the accessor is called.
typedef Ty::SimpleDataType Value;

/// One simple property, through the class that declares it.
struct SimpleRow
{
    // Text for the failure trace only, built by the macro from class and accessor, for example
    // "FileDescriptor::sampleRate". No test compares it.
    char const* accessor;
    P property;
    // Tells whether the set's class is the declaring class or derives from it, so
    // FileDescriptor::sampleRate also runs on a CDCIEssenceDescriptor. It has to be asked first:
    // the other functions cast to a reference, which throws std::bad_cast on a set of an unrelated
    // class.
    std::function<bool(Md::MetadataSet const&)> applies;
    // Gives a null pointer while the property has no value. The pointer refers to the object held
    // by the set's element, so a later set on the same property may leave it dangling.
    std::function<Value const*(Md::MetadataSet const&)> get;
    // Passes a null pointer through to the accessor, which asks for the property to be emptied. A
    // value must really be of the type named in the row, or the cast to it throws std::bad_cast.
    std::function<void(Md::MetadataSet&, Value const*)> set;
};

// One name serves three purposes here: the property's label, the getter and the setter, so SIMPLE
// fits only where the label function and the accessors are spelled alike. The null test in the
// setter is needed because a null pointer cannot be dereferenced for the reference cast. A type T
// that disagrees with the value built from the dictionary's type surfaces as std::bad_cast when
// the tests run the row.
#define SIMPLE(Class, name, T)                                                                                       \
    SimpleRow                                                                                                        \
    {                                                                                                                \
        #Class "::" #name, Kavrel::Metadata::Structural::StructuralMetadataULs::name(),                                                                                  \
            [](Md::MetadataSet const& s) { return dynamic_cast<St::Class const*>(&s) != nullptr; },                  \
            [](Md::MetadataSet const& s) -> Value const* { return dynamic_cast<St::Class const&>(s).name(); },       \
            [](Md::MetadataSet& s, Value const* v) {                                                                 \
                dynamic_cast<St::Class&>(s).name(v == nullptr ? nullptr : &dynamic_cast<Ty::T const&>(*v));          \
            }                                                                                                        \
    }

// The table is a function-local static, so it is built once, on the first call, and the label
// functions run inside a test rather than during static initialisation. Later calls return the
// same vector, which lets the tests loop over it for each class at little cost.
std::vector<SimpleRow> const& simpleRows()
{
    // Each row names the class that declares the accessor, not each class that inherits it; the
    // applies function spreads the row over the derived classes. A new simple accessor needs a row
    // here to be tested, because the tests learn of accessors from these tables alone. The order
    // of the rows does not matter, since a row touches nothing but its own property.
    static std::vector<SimpleRow> const rows = {
        SIMPLE(FileDescriptor, sampleRate, Rational),
        SIMPLE(FileDescriptor, containerDuration, Length),
        SIMPLE(FileDescriptor, essenceContainer, UniversalLabel),
        SIMPLE(FileDescriptor, codec, UniversalLabel),
        SIMPLE(GenericPictureEssenceDescriptor, signalStandard, SignalStandard),
        SIMPLE(GenericPictureEssenceDescriptor, frameLayout, UInt8),
        SIMPLE(GenericPictureEssenceDescriptor, storedWidth, UInt32),
        SIMPLE(GenericPictureEssenceDescriptor, storedHeight, UInt32),
        SIMPLE(GenericPictureEssenceDescriptor, storedF2Offset, Int32),
        SIMPLE(GenericPictureEssenceDescriptor, sampledWidth, UInt32),
        SIMPLE(GenericPictureEssenceDescriptor, sampledHeight, UInt32),
        SIMPLE(GenericPictureEssenceDescriptor, sampledXOffset, Int32),
        SIMPLE(GenericPictureEssenceDescriptor, sampledYOffset, Int32),
        SIMPLE(GenericPictureEssenceDescriptor, displayHeight, UInt32),
        SIMPLE(GenericPictureEssenceDescriptor, displayWidth, UInt32),
        SIMPLE(GenericPictureEssenceDescriptor, displayXOffset, Int32),
        SIMPLE(GenericPictureEssenceDescriptor, displayYOffset, Int32),
        SIMPLE(GenericPictureEssenceDescriptor, displayF2Offset, Int32),
        SIMPLE(GenericPictureEssenceDescriptor, aspectRatio, Rational),
        SIMPLE(GenericPictureEssenceDescriptor, activeFormatDescriptor, UInt8),
        SIMPLE(GenericPictureEssenceDescriptor, alphaTransparency, UInt8),
        SIMPLE(GenericPictureEssenceDescriptor, captureGamma, UniversalLabel),
        SIMPLE(GenericPictureEssenceDescriptor, imageAlignmentOffset, UInt32),
        SIMPLE(GenericPictureEssenceDescriptor, imageStartOffset, UInt32),
        SIMPLE(GenericPictureEssenceDescriptor, imageEndOffset, UInt32),
        SIMPLE(GenericPictureEssenceDescriptor, fieldDominance, UInt8),
        SIMPLE(GenericPictureEssenceDescriptor, pictureEssenceCoding, UniversalLabel),
        SIMPLE(CDCIEssenceDescriptor, componentDepth, UInt32),
        SIMPLE(CDCIEssenceDescriptor, horizontalSubsampling, UInt32),
        SIMPLE(CDCIEssenceDescriptor, verticalSubsampling, UInt32),
        SIMPLE(CDCIEssenceDescriptor, colorSiting, UInt8),
        SIMPLE(CDCIEssenceDescriptor, reversedByteOrder, Boolean),
        SIMPLE(CDCIEssenceDescriptor, paddingBits, Int16),
        SIMPLE(CDCIEssenceDescriptor, alphaSampleDepth, UInt32),
        SIMPLE(CDCIEssenceDescriptor, blackRefLevel, UInt32),
        SIMPLE(CDCIEssenceDescriptor, whiteRefLevel, UInt32),
        SIMPLE(CDCIEssenceDescriptor, colorRange, UInt32),
        SIMPLE(RGBAEssenceDescriptor, componentMaxRef, UInt32),
        SIMPLE(RGBAEssenceDescriptor, componentMinRef, UInt32),
        SIMPLE(RGBAEssenceDescriptor, alphaMaxRef, UInt32),
        SIMPLE(RGBAEssenceDescriptor, alphaMinRef, UInt32),
        SIMPLE(RGBAEssenceDescriptor, scanningDirection, Orientation),
        SIMPLE(RGBAEssenceDescriptor, pixelLayout, RGBALayout),
        SIMPLE(RGBAEssenceDescriptor, palette, DataValue),
        SIMPLE(RGBAEssenceDescriptor, paletteLayout, RGBALayout),
        SIMPLE(MPEG2VideoDescriptor, singleSequence, Boolean),
        SIMPLE(MPEG2VideoDescriptor, constantBFrames, Boolean),
        SIMPLE(MPEG2VideoDescriptor, codedContentType, UInt8),
        SIMPLE(MPEG2VideoDescriptor, lowDelay, Boolean),
        SIMPLE(MPEG2VideoDescriptor, closedGOP, Boolean),
        SIMPLE(MPEG2VideoDescriptor, identicalGOP, Boolean),
        SIMPLE(MPEG2VideoDescriptor, maxGOP, UInt16),
        SIMPLE(MPEG2VideoDescriptor, bPictureCount, UInt16),
        SIMPLE(MPEG2VideoDescriptor, bitRate, UInt32),
        SIMPLE(MPEG2VideoDescriptor, profileAndLevel, UInt8),
        SIMPLE(GenericSoundEssenceDescriptor, audioSamplingRate, Rational),
        SIMPLE(GenericSoundEssenceDescriptor, lockedUnlocked, Boolean),
        SIMPLE(GenericSoundEssenceDescriptor, audioRefLevel, Int8),
        SIMPLE(GenericSoundEssenceDescriptor, electroSpatialFormulation, UInt8),
        SIMPLE(GenericSoundEssenceDescriptor, channelCount, UInt32),
        SIMPLE(GenericSoundEssenceDescriptor, quantizationBits, UInt32),
        SIMPLE(GenericSoundEssenceDescriptor, dialNorm, Int8),
        SIMPLE(GenericSoundEssenceDescriptor, soundEssenceCompression, UniversalLabel),
        SIMPLE(WAVEAudioEssenceDescriptor, blockAlign, UInt16),
        SIMPLE(WAVEAudioEssenceDescriptor, sequenceOffset, UInt8),
        SIMPLE(WAVEAudioEssenceDescriptor, avgBps, UInt32),
        SIMPLE(WAVEAudioEssenceDescriptor, channelAssignment, UniversalLabel),
        SIMPLE(WAVEAudioEssenceDescriptor, peakEnvelopeVersion, UInt32),
        SIMPLE(WAVEAudioEssenceDescriptor, peakEnvelopeFormat, UInt32),
        SIMPLE(WAVEAudioEssenceDescriptor, pointsPerPeakValue, UInt32),
        SIMPLE(WAVEAudioEssenceDescriptor, peakEnvelopeBlockSize, UInt32),
        SIMPLE(WAVEAudioEssenceDescriptor, peakChannels, UInt32),
        SIMPLE(WAVEAudioEssenceDescriptor, peakFrames, UInt32),
        SIMPLE(WAVEAudioEssenceDescriptor, peakOfPeaksPosition, Position),
        SIMPLE(WAVEAudioEssenceDescriptor, peakEnvelopeTimestamp, Timestamp),
        SIMPLE(WAVEAudioEssenceDescriptor, peakEnvelopeData, DataStream),
        SIMPLE(AES3AudioEssenceDescriptor, emphasis, UInt8),
        SIMPLE(AES3AudioEssenceDescriptor, blockStartOffset, UInt16),
        SIMPLE(AES3AudioEssenceDescriptor, auxBitsMode, UInt8),
        SIMPLE(AES3AudioEssenceDescriptor, linkedTimecodeTrackID, UInt32),
        SIMPLE(AES3AudioEssenceDescriptor, smpte337mDataStreamNumber, UInt8),
        SIMPLE(MPEGAudioDescriptor, mpegAudioBitRate, UInt32),
        SIMPLE(GenericDataEssenceDescriptor, dataEssenceCoding, UniversalLabel),
        SIMPLE(SMPTE331MTimeDateItemDescriptor, dateTimeRate, Rational),
        SIMPLE(SMPTE331MTimeDateItemDescriptor, dateTimeDropFrame, Boolean),
        SIMPLE(SMPTE331MTimeDateItemDescriptor, dateTimeEmbeded, Boolean),
        SIMPLE(SMPTE331MTimeDateItemDescriptor, dateTimeKind, UniversalLabel),
        SIMPLE(WAVEAudioPhysicalDescriptor, codingHistory, UTF16String),
        SIMPLE(WAVEAudioPhysicalDescriptor, fileSecurityReport, UInt32),
        SIMPLE(WAVEAudioPhysicalDescriptor, fileSecurityWave, UInt32),
        SIMPLE(WAVEAudioPhysicalDescriptor, basicData, UTF16String),
        SIMPLE(WAVEAudioPhysicalDescriptor, startModulation, UTF16String),
        SIMPLE(WAVEAudioPhysicalDescriptor, qualityEvent, UTF16String),
        SIMPLE(WAVEAudioPhysicalDescriptor, endModulation, UTF16String),
        SIMPLE(WAVEAudioPhysicalDescriptor, qualityParameter, UTF16String),
        SIMPLE(WAVEAudioPhysicalDescriptor, operatorComment, UTF16String),
        SIMPLE(WAVEAudioPhysicalDescriptor, cueSheet, UTF16String),
        SIMPLE(AVCSubDescriptor, avcDecodingDelay, UInt8),
        SIMPLE(AVCSubDescriptor, avcConstantBPictureFlag, Boolean),
        SIMPLE(AVCSubDescriptor, avcCodedContentKind, UInt8),
        SIMPLE(AVCSubDescriptor, avcClosedGOPIndicator, Boolean),
        SIMPLE(AVCSubDescriptor, avcIdenticalGOPIndicator, Boolean),
        SIMPLE(AVCSubDescriptor, avcMaximumGOPSize, UInt16),
        SIMPLE(AVCSubDescriptor, avcMaximumBPictureCount, UInt16),
        SIMPLE(AVCSubDescriptor, avcMaximumBitrate, UInt32),
        SIMPLE(AVCSubDescriptor, avcAverageBitrate, UInt32),
        SIMPLE(AVCSubDescriptor, avcProfile, UInt8),
        SIMPLE(AVCSubDescriptor, avcProfileConstraint, UInt8),
        SIMPLE(AVCSubDescriptor, avcLevel, UInt8),
        SIMPLE(AVCSubDescriptor, avcMaximumRefFrames, UInt8),
        SIMPLE(AVCSubDescriptor, avcSequenceParameterSetFlag, UInt8),
        SIMPLE(AVCSubDescriptor, avcPictureParameterSetFlag, UInt8),
        SIMPLE(JPEG2000PictureSubDescriptor, rsiz, UInt16),
        SIMPLE(JPEG2000PictureSubDescriptor, xsiz, UInt32),
        SIMPLE(JPEG2000PictureSubDescriptor, ysiz, UInt32),
        SIMPLE(JPEG2000PictureSubDescriptor, xOsiz, UInt32),
        SIMPLE(JPEG2000PictureSubDescriptor, yOsiz, UInt32),
        SIMPLE(JPEG2000PictureSubDescriptor, xTsiz, UInt32),
        SIMPLE(JPEG2000PictureSubDescriptor, yTsiz, UInt32),
        SIMPLE(JPEG2000PictureSubDescriptor, xTOsiz, UInt32),
        SIMPLE(JPEG2000PictureSubDescriptor, yTOsiz, UInt32),
        SIMPLE(JPEG2000PictureSubDescriptor, csiz, UInt16),
        SIMPLE(JPEG2000PictureSubDescriptor, codingStyleDefault, J2KCodingStyleDefault),
        SIMPLE(JPEG2000PictureSubDescriptor, quantisationDefault, J2KQuantisationDefault),
    };
    return rows;
}

#undef SIMPLE

/// One array of values, through the class that declares it.
struct ValuesRow
{
    // Trace text made from the class and the item accessor, not from the label, so one row reads
    // "JPEG2000PictureSubDescriptor::j2KPictureComponent" although its label is
    // pictureComponentSizing.
    char const* accessor;
    P property;
    // As with the simple rows, this guards the functions below, whose reference casts throw on a
    // set of an unrelated class.
    std::function<bool(Md::MetadataSet const&)> applies;
    // Gives 0 both for an empty array and for a set that lacks the element altogether, so a count
    // alone does not show whether the property is declared.
    std::function<unsigned int(Md::MetadataSet const&)> count;
    // Valid indexes run from 0 to count - 1. Reading past them throws IndexOutOfBounds, while a
    // set without the element throws NotFound instead.
    std::function<Value const*(Md::MetadataSet const&, unsigned int)> item;
    // Inserts before the index given. An index equal to the count appends, and a greater one is
    // refused.
    std::function<void(Md::MetadataSet&, unsigned int, Value const&)> add;
    // Takes out one item and closes the gap, so the items after it move down by one index.
    std::function<void(Md::MetadataSet&, unsigned int)> remove;
};

// The label and the accessors are separate arguments because their names need not follow one from
// the other, as with pictureComponentSizing and removeJ2KPictureComponent. The parameters count,
// item, add and remove are replaced wherever they stand as whole words in the body, so a local
// name added to these lambdas must not be one of them.
#define VALUES(Class, label, count, item, add, remove, T)                                                            \
    ValuesRow                                                                                                        \
    {                                                                                                                \
        #Class "::" #item, Kavrel::Metadata::Structural::StructuralMetadataULs::label(),                                                                                 \
            [](Md::MetadataSet const& s) { return dynamic_cast<St::Class const*>(&s) != nullptr; },                  \
            [](Md::MetadataSet const& s) { return dynamic_cast<St::Class const&>(s).count(); },                      \
            [](Md::MetadataSet const& s, unsigned int i) -> Value const* {                                           \
                return dynamic_cast<St::Class const&>(s).item(i);                                                    \
            },                                                                                                       \
            [](Md::MetadataSet& s, unsigned int i, Value const& v) {                                                 \
                dynamic_cast<St::Class&>(s).add(i, dynamic_cast<Ty::T const&>(v));                                   \
            },                                                                                                       \
            [](Md::MetadataSet& s, unsigned int i) { dynamic_cast<St::Class&>(s).remove(i); }                        \
    }

// Built on first use and shared by the tests, like the table of simple rows.
std::vector<ValuesRow> const& valuesRows()
{
    // T is the type of one item, not of the whole array. The dictionary's type for the property,
    // looked up by valueType, has to yield values of that same type, or the cast in add throws
    // std::bad_cast.
    static std::vector<ValuesRow> const rows = {
        VALUES(GenericPictureEssenceDescriptor, videoLineMap, videoLineMapCount, videoLineMap, addVideoLineMap,
               removeVideoLineMap, Int32),
        VALUES(AES3AudioEssenceDescriptor, channelStatusMode, channelStatusModeCount, channelStatusMode,
               addChannelStatusMode, removeChannelStatusMode, UInt8),
        VALUES(AES3AudioEssenceDescriptor, fixedChannelStatusData, fixedChannelStatusDataCount, fixedChannelStatusData,
               addFixedChannelStatusData, removeFixedChannelStatusData, DataStream),
        VALUES(AES3AudioEssenceDescriptor, userDataMode, userDataModeCount, userDataMode, addUserDataMode,
               removeUserDataMode, UInt8),
        VALUES(AES3AudioEssenceDescriptor, fixedUserData, fixedUserDataCount, fixedUserData, addFixedUserData,
               removeFixedUserData, DataStream),
        VALUES(JPEG2000PictureSubDescriptor, pictureComponentSizing, j2KPictureComponentCount, j2KPictureComponent,
               addJ2KPictureComponent, removeJ2KPictureComponent, J2KPictureComponent),
    };
    return rows;
}

#undef VALUES

/// One array of strong references, through the class that declares it, with
/// two classes of set it may name.
struct ReferencesRow
{
    // Trace text from the class and the item accessor, for instance
    // "GenericDescriptor::linkedSubDescriptor" for the property labelled subDescriptors.
    char const* accessor;
    P property;
    std::function<bool(Md::MetadataSet const&)> applies;
    std::function<unsigned int(Md::MetadataSet const&)> count;
    // Resolves the reference to the set it names and returns that set itself, not a copy, so the
    // tests compare pointers. On a set that lacks the element it gives a null pointer.
    std::function<Md::MetadataSet*(Md::MetadataSet const&, unsigned int)> item;
    // Accepts a null set, which leaves the array as it was. Otherwise the set must derive from the
    // row's Target class, or the cast throws, and it must have the same owner as the set that
    // holds the array.
    std::function<void(Md::MetadataSet&, unsigned int, Md::MetadataSet*)> add;
    std::function<void(Md::MetadataSet&, unsigned int)> remove;
    // Key of a class the array may refer to. It must not be the class of a set the row applies to,
    // since the reference test counts the sets of this class in the metadata and expects just
    // those it made as items.
    C first;
    // May be the same key as first, as for the unknown chunks, where one class of target is used
    // twice. Code that counts sets by key must then allow for two of them.
    C second;
};

// Target is the parameter type of add and may be a base of the classes made from the two keys:
// Locator covers both networkLocator and textLocator. The null test comes before the cast so that
// a null set reaches the accessor as a null pointer. The body replaces first and second as whole
// words too, so they cannot serve as local names in these lambdas.
#define REFERENCES(Class, label, count, item, add, remove, Target, first, second)                                    \
    ReferencesRow                                                                                                    \
    {                                                                                                                \
        #Class "::" #item, Kavrel::Metadata::Structural::StructuralMetadataULs::label(),                                                                                 \
            [](Md::MetadataSet const& s) { return dynamic_cast<St::Class const*>(&s) != nullptr; },                  \
            [](Md::MetadataSet const& s) { return dynamic_cast<St::Class const&>(s).count(); },                      \
            [](Md::MetadataSet const& s, unsigned int i) -> Md::MetadataSet* {                                       \
                return dynamic_cast<St::Class const&>(s).item(i);                                                    \
            },                                                                                                       \
            [](Md::MetadataSet& s, unsigned int i, Md::MetadataSet* t) {                                             \
                dynamic_cast<St::Class&>(s).add(i, t == nullptr ? nullptr : &dynamic_cast<St::Target&>(*t));        \
            },                                                                                                       \
            [](Md::MetadataSet& s, unsigned int i) { dynamic_cast<St::Class&>(s).remove(i); }, Kavrel::Metadata::Structural::StructuralMetadataKeys::first(), Kavrel::Metadata::Structural::StructuralMetadataKeys::second()   \
    }

// Built on first use and then shared, as are the two tables above.
std::vector<ReferencesRow> const& referencesRows()
{
    // The two GenericDescriptor rows run on each concrete class derived from it, whereas the
    // MultipleDescriptor row covers a different array with similar accessor names:
    // subDescriptorUIDs holds file descriptors, while subDescriptors holds linked sub-descriptors.
    static std::vector<ReferencesRow> const rows = {
        REFERENCES(GenericDescriptor, locators, locatorsCount, locator, addLocator, removeLocator, Locator,
                   networkLocator, textLocator),
        REFERENCES(GenericDescriptor, subDescriptors, linkedSubDescriptorsCount, linkedSubDescriptor,
                   addLinkedSubDescriptor, removeLinkedSubDescriptor, SubDescriptor, avcSubDescriptor,
                   jpeg2000PictureSubDescriptor),
        REFERENCES(MultipleDescriptor, subDescriptorUIDs, subDescriptorsCount, subDescriptor, addSubDescriptor,
                   removeSubDescriptor, FileDescriptor, cdciEssenceDescriptor, aes3AudioEssenceDescriptor),
        REFERENCES(WAVEAudioPhysicalDescriptor, unknownBWFChunks, unknownBWFChunksCount, unknownBWFChunk,
                   addUnknownBWFChunk, removeUnknownBWFChunk, UnknownChunkSet, unknownChunkSet, unknownChunkSet),
    };
    return rows;
}

#undef REFERENCES

// The inner quotation marks are part of the expected text. The tests put the failed condition and
// a colon in front of it, because that condition differs between the array accessors and
// linkedTrack.
std::string const sameOwner = "\"Both metadata sets must have the same owner\"";

/// The properties every structural set has, which no descriptor row covers.
std::set<P> const trackableProperties = {Kavrel::Metadata::Structural::StructuralMetadataULs::instanceUID(), Kavrel::Metadata::Structural::StructuralMetadataULs::generationUID(), Kavrel::Metadata::Structural::StructuralMetadataULs::objectClass(), Kavrel::Metadata::Structural::StructuralMetadataULs::applicationPlugInBatch()};

// Reaches the stored element without the typed accessors, so a test can compare the two routes.
// The visitor picks out the element as a SimpleElement. The result of find is used unchecked, so
// the property must be one that the set declares; callers pass the property of a row that applies.
// The pointer is meant to be used while the set is alive.
Md::SimpleElement const* simpleElement(Md::MetadataSet const& set, P property)
{
    Md::Visitors::GetElementVisitor<Md::SimpleElement> visitor;
    set.find(property)->accept(visitor);
    return visitor.get();
}

// The same route for an array property. The property must again be declared by the set, and the
// caller checks the result for null before using it.
Md::ArrayElement const* arrayElement(Md::MetadataSet const& set, P property)
{
    Md::Visitors::GetElementVisitor<Md::ArrayElement> visitor;
    set.find(property)->accept(visitor);
    return visitor.get();
}

} // namespace

// Compares two independent answers for each class: the properties whose accessors its C++ type
// inherits, and those the dictionary declares for its key. The sets must be equal, so a mismatch
// in either direction fails. If the dictionary did not give a class a property whose accessor it
// inherits, that property would be in covered only; if it declared one whose accessor sits on an
// unrelated class, it would be in declared only.
TEST(DescriptorAccessors, EveryPropertyOfEveryClassHasItsAccessorsAndTheDictionaryDeclaresIt)
{
    for (ConcreteClass const& concrete : concreteClasses())
    {
        SCOPED_TRACE(concrete.name);
        std::unique_ptr<Md::PartitionMetadata> md = metadata();
        Md::MetadataSet* set = md->createMetadataSet(concrete.setClass);
        // The typeid of the dereferenced pointer is the dynamic type, and the comparison is exact,
        // so a base class object would not pass. Were the pointer null, typeid would throw
        // std::bad_typeid. A failed ASSERT leaves the whole test, so the remaining classes are not
        // visited.
        ASSERT_TRUE(typeid(*set) == concrete.type) << "the factory yields the class of the key";

        // Gathers the properties this class can reach through its accessors. A set is used, so the
        // order of the tables has no effect on the comparison.
        std::set<P> covered;
        for (SimpleRow const& row : simpleRows())
            if (row.applies(*set))
                covered.insert(row.property);
        for (ValuesRow const& row : valuesRows())
            if (row.applies(*set))
                covered.insert(row.property);
        for (ReferencesRow const& row : referencesRows())
            if (row.applies(*set))
                covered.insert(row.property);
        // This property has no row because its setter takes a track rather than a value, which
        // does not fit SimpleRow. It is added by hand here and to withAccessors below, and both
        // are needed for the comparison to balance.
        if (dynamic_cast<St::FileDescriptor const*>(set) != nullptr)
            covered.insert(Kavrel::Metadata::Structural::StructuralMetadataULs::linkedTrackID());

        // The dictionary declares more than the classes have accessors for
        // (every registered property): of the properties some descriptor has
        // accessors for, this class declares exactly its own.
        std::set<P> withAccessors = {Kavrel::Metadata::Structural::StructuralMetadataULs::linkedTrackID()};
        // Unlike covered, this takes the rows of all classes without asking applies. For a
        // CDCIEssenceDescriptor it includes blockAlign, so if the dictionary wrongly gave that
        // class blockAlign, it would show up in declared and not in covered.
        for (SimpleRow const& row : simpleRows())
            withAccessors.insert(row.property);
        for (ValuesRow const& row : valuesRows())
            withAccessors.insert(row.property);
        for (ReferencesRow const& row : referencesRows())
            withAccessors.insert(row.property);
        std::set<P> declared;
        // The first part of each member is its property label. A declared property that no table
        // names is skipped, so it does not count as a mismatch.
        for (auto const& member : DictionaryFacts::members(concrete.setClass))
            if (trackableProperties.count(member.first) == 0 && withAccessors.count(member.first) != 0)
                declared.insert(member.first);
        EXPECT_EQ(declared, covered);
    }
}

// Takes each simple property through its life: empty, first value, second value, then an attempt
// to empty it. One set serves all the rows of a class, which works because a row reads and writes
// its own property only.
TEST(DescriptorAccessors, SimplePropertiesStoreACopyThatTheElementHoldsAndNullEmptiesThem)
{
    for (ConcreteClass const& concrete : concreteClasses())
    {
        std::unique_ptr<Md::PartitionMetadata> md = metadata();
        Md::MetadataSet* set = md->createMetadataSet(concrete.setClass);
        for (SimpleRow const& row : simpleRows())
        {
            if (!row.applies(*set))
                continue;
            SCOPED_TRACE(std::string(concrete.name) + " " + row.accessor);
            // The type comes from the dictionary and not from the row, so building values with it
            // also checks the type written in the table.
            Id::Identifier const type = valueType(row.property);

            // This holds for required properties as well: being required does not give a new set a
            // value, it only restricts later changes.
            EXPECT_EQ(nullptr, row.get(*set)) << "a new set has no value";

            std::unique_ptr<Value> first = valueOf(type, wireBytes(type, 1));
            row.set(*set, first.get());
            Value const* stored = row.get(*set);
            ASSERT_NE(nullptr, stored);
            // The addresses must differ because the caller keeps ownership of its value and may
            // destroy it while the set lives on.
            EXPECT_NE(first.get(), stored) << "a copy is stored";
            EXPECT_EQ(wireBytes(type, 1), bytesOf(*stored));
            // Compares addresses, not contents: an equal but separate value in the element would
            // fail.
            EXPECT_EQ(stored, simpleElement(*set, row.property)->value()) << "the element holds what the view reads";

            std::unique_ptr<Value> second = valueOf(type, wireBytes(type, 2));
            // Replaces a value that is already there. The pointer in stored is not used from here
            // on, since the object behind it may be gone; the getter is asked again instead.
            row.set(*set, second.get());
            // Destroys the source of the first value before the next read, so a set that still
            // leaned on the caller's object would be caught more readily.
            first.reset();
            ASSERT_NE(nullptr, row.get(*set));
            EXPECT_EQ(wireBytes(type, 2), bytesOf(*row.get(*set)));

            // The status is asked for the pair of class and property, because being required is a
            // matter of the class that declares the member and not of the property alone.
            if (status(concrete.setClass, row.property) == MM::AttributeRequiredStatus::STATUS_REQUIRED)
            {
                // The setter must throw before it touches the element. The checks that follow look
                // for the second value, so a setter that emptied first and threw afterwards would
                // fail.
                EXPECT_THROW(row.set(*set, nullptr), Ex::InvalidChange);
                ASSERT_NE(nullptr, row.get(*set)) << "a refused change keeps the value";
                EXPECT_EQ(wireBytes(type, 2), bytesOf(*row.get(*set)));
            }
            else
            {
                // Emptying is visible by both routes, the accessor and the element. The element
                // itself stays in the set; only its value is gone.
                row.set(*set, nullptr);
                EXPECT_EQ(nullptr, row.get(*set));
                EXPECT_EQ(nullptr, simpleElement(*set, row.property)->value());
                // Emptying a property that is already empty is accepted and changes nothing.
                row.set(*set, nullptr);
                EXPECT_EQ(nullptr, row.get(*set));
            }
        }
    }
}

// Walks each array through insertion at the front, at the end and past the end, then removal.
// Reading, inserting and removing each refuse a bad index with a message of their own, so the
// texts are compared and not just the exception type.
TEST(DescriptorAccessors, ValueArraysInsertBeforeAnIndexAndRefuseIndexesPastTheEnd)
{
    for (ConcreteClass const& concrete : concreteClasses())
    {
        std::unique_ptr<Md::PartitionMetadata> md = metadata();
        Md::MetadataSet* set = md->createMetadataSet(concrete.setClass);
        for (ValuesRow const& row : valuesRows())
        {
            if (!row.applies(*set))
                continue;
            SCOPED_TRACE(std::string(concrete.name) + " " + row.accessor);
            Id::Identifier const type = valueType(row.property);
            // Captures the row and the set by reference and reads afresh on each call, so it shows
            // the array as it is after the latest change. It must not be called with an index past
            // the end, where item throws.
            auto itemBytes = [&](unsigned int i) { return bytesOf(*row.item(*set, i)); };

            EXPECT_EQ(0u, row.count(*set));
            // On an empty array even index 0 is out of range for reading, although it is the one
            // index where inserting is allowed.
            EXPECT_EQ("Trying to access a element beyond the end of data",
                      messageOf<Ex::IndexOutOfBounds>([&] { row.item(*set, 0); }));
            // With a count of 0, index 1 would leave a gap at 0, so it is refused rather than
            // filled.
            EXPECT_EQ("Trying to insert an element past the end of the data",
                      messageOf<Ex::IndexOutOfBounds>([&] { row.add(*set, 1, *valueOf(type, wireBytes(type, 9))); }));

            // Each value is a temporary that dies at the end of its statement, so the later
            // comparisons hold only if add has taken a copy.
            row.add(*set, 0, *valueOf(type, wireBytes(type, 1)));
            row.add(*set, 1, *valueOf(type, wireBytes(type, 2)));
            // Writing the seeds as contents, the array goes from [1, 2] to [3, 1, 2] here. The
            // next insertion, at index 3, equals the count and so appends, giving [3, 1, 2, 3].
            row.add(*set, 0, *valueOf(type, wireBytes(type, 3)));
            row.add(*set, 3, *valueOf(type, wireBytes(type, 3))); // a duplicate is kept
            ASSERT_EQ(4u, row.count(*set));
            EXPECT_EQ(wireBytes(type, 3), itemBytes(0));
            EXPECT_EQ(wireBytes(type, 1), itemBytes(1));
            EXPECT_EQ(wireBytes(type, 2), itemBytes(2));
            EXPECT_EQ(wireBytes(type, 3), itemBytes(3));
            // Looks past the typed view at the element, which must report the same count and hand
            // out the very same object for an index.
            Md::ArrayElement const* element = arrayElement(*set, row.property);
            ASSERT_NE(nullptr, element);
            EXPECT_EQ(4u, element->size());
            EXPECT_EQ(element->at(2), row.item(*set, 2)) << "the element holds what the view reads";

            // Index 4 equals the count, so it is one past the last item and cannot be read or
            // removed. For add the same index would append, which is why the insertion below tries
            // 5 instead.
            EXPECT_EQ("Trying to access a element beyond the end of data",
                      messageOf<Ex::IndexOutOfBounds>([&] { row.item(*set, 4); }));
            EXPECT_EQ("Trying to insert an element past the end of the data",
                      messageOf<Ex::IndexOutOfBounds>([&] { row.add(*set, 5, *valueOf(type, wireBytes(type, 9))); }));
            EXPECT_EQ("Index out of bounds", messageOf<Ex::IndexOutOfBounds>([&] { row.remove(*set, 4); }));
            EXPECT_EQ(4u, row.count(*set)) << "refusals change nothing";

            // Removing index 1 turns [3, 1, 2, 3] into [3, 2, 3]. The next index refers to this
            // shorter array, so 2 is now the last item and [3, 2] is left.
            row.remove(*set, 1);
            row.remove(*set, 2);
            ASSERT_EQ(2u, row.count(*set));
            EXPECT_EQ(wireBytes(type, 3), itemBytes(0));
            EXPECT_EQ(wireBytes(type, 2), itemBytes(1));
        }
    }
}

// Checks arrays that hold references to other sets. Items are sets created in the same metadata,
// and the array hands back those same objects. Removing a reference must not remove the set it
// names.
TEST(DescriptorAccessors, ReferenceArraysResolveTheirItemsThroughTheOwner)
{
    for (ConcreteClass const& concrete : concreteClasses())
    {
        for (ReferencesRow const& row : referencesRows())
        {
            // Each row gets metadata of its own, unlike in the two tests before. The count of sets
            // at the end would otherwise include those made for earlier rows.
            std::unique_ptr<Md::PartitionMetadata> md = metadata();
            Md::MetadataSet* set = md->createMetadataSet(concrete.setClass);
            if (!row.applies(*set))
                continue;
            SCOPED_TRACE(std::string(concrete.name) + " " + row.accessor);
            Md::MetadataSet* first = md->createMetadataSet(row.first);
            Md::MetadataSet* second = md->createMetadataSet(row.second);

            EXPECT_EQ(0u, row.count(*set));
            // A null set is ignored without an exception, so the count has to be read to see that
            // nothing was added.
            row.add(*set, 0, nullptr);
            EXPECT_EQ(0u, row.count(*set)) << "a null set changes nothing";

            // Inserting second and then first, both at index 0, gives [first, second]. This shows
            // that insertion is before the index, as with value arrays.
            row.add(*set, 0, second);
            row.add(*set, 0, first);
            ASSERT_EQ(2u, row.count(*set));
            EXPECT_EQ(first, row.item(*set, 0));
            EXPECT_EQ(second, row.item(*set, 1));
            EXPECT_EQ("Trying to access a element beyond the end of data",
                      messageOf<Ex::IndexOutOfBounds>([&] { row.item(*set, 2); }));
            // With two items, index 2 would append and 3 is the first index that is refused.
            EXPECT_THROW(row.add(*set, 3, first), Ex::IndexOutOfBounds);

            // A set of another partition metadata is refused before anything changes.
            std::unique_ptr<Md::PartitionMetadata> other = metadata();
            // Made from the same key as an accepted item, so its owner is the only thing wrong
            // with it.
            Md::MetadataSet* foreign = other->createMetadataSet(row.first);
            // The index 0 is valid, so the refusal can only come from the owner check. A reference
            // must resolve within the metadata that owns the set, which a foreign set would not
            // do.
            EXPECT_EQ("parent -> owner () == metadataSet -> owner (): " + sameOwner,
                      messageOf<Ex::Assertion>([&] { row.add(*set, 0, foreign); }));
            EXPECT_EQ(2u, row.count(*set));

            EXPECT_EQ("Index out of bounds", messageOf<Ex::IndexOutOfBounds>([&] { row.remove(*set, 2); }));
            row.remove(*set, 0);
            ASSERT_EQ(1u, row.count(*set));
            EXPECT_EQ(second, row.item(*set, 0));
            // Counts the sets with first's key that are still in the metadata. For locators the
            // count is 1 and nothing is subtracted. For the unknown chunks both items have the
            // same key, so 2 are found and 1 is subtracted. A result of 0 would mean that removing
            // the reference had also removed the set.
            EXPECT_EQ(1u, md->find(row.first).size() -
                              (row.first == row.second ? 1u : 0u))
                << "the set removed from the array stays in the metadata";
        }
    }
}

// Fixes how each kind of accessor behaves when its element is missing. Reads of simple values give
// null and counts give 0, while writes throw. The kinds differ in detail: reading an item throws
// for a value array but gives null for a reference array.
TEST(DescriptorAccessors, ASetWithoutClassReadsNothingAndRefusesWrites)
{
    // A null class gives a set with no element at all: every property is
    // undeclared.
    for (ConcreteClass const& concrete : concreteClasses())
    {
        // Calls the constructor through the fixture instead of the metadata factory, because the
        // factory starts from a class key and so would not give a set without a class. The
        // unique_ptr owns the result.
        std::unique_ptr<Md::MetadataSet> set(concrete.construct(nullptr, nullptr));
        // A plain reference for typeid, which evaluates its operand when the type is polymorphic;
        // this way the operand is a name and not a call on the smart pointer.
        Md::MetadataSet const& built = *set;
        ASSERT_TRUE(typeid(built) == concrete.type);
        EXPECT_EQ(0u, set->size());
        for (SimpleRow const& row : simpleRows())
        {
            if (!row.applies(*set))
                continue;
            SCOPED_TRACE(std::string(concrete.name) + " " + row.accessor);
            Id::Identifier const type = valueType(row.property);
            EXPECT_EQ(nullptr, row.get(*set));
            std::unique_ptr<Value> value = valueOf(type, wireBytes(type, 1));
            // Expecting find to return 0 makes this a prefix test. The text after the colon is
            // left out of the comparison, and a message without the prefix gives npos and fails.
            EXPECT_EQ(0u, messageOf<Ex::NotFound>([&] { row.set(*set, value.get()); })
                              .find("No element with this Universal Label was found: "));
        }
        for (ValuesRow const& row : valuesRows())
        {
            if (!row.applies(*set))
                continue;
            SCOPED_TRACE(std::string(concrete.name) + " " + row.accessor);
            Id::Identifier const type = valueType(row.property);
            EXPECT_EQ(0u, row.count(*set));
            // NotFound and not IndexOutOfBounds: the missing element is noticed before the index
            // is looked at.
            EXPECT_THROW(row.item(*set, 0), Ex::NotFound);
            // Adding fails by assertion, unlike reading and removing, which throw NotFound. Code
            // that catches one of these exceptions for all three calls would miss the other.
            EXPECT_EQ("Element not found in Metadata Set! Check Metadata Set builder.",
                      messageOf<Ex::Assertion>([&] { row.add(*set, 0, *valueOf(type, wireBytes(type, 1))); }));
            EXPECT_THROW(row.remove(*set, 0), Ex::NotFound);
        }
        for (ReferencesRow const& row : referencesRows())
        {
            if (!row.applies(*set))
                continue;
            SCOPED_TRACE(std::string(concrete.name) + " " + row.accessor);
            EXPECT_EQ(0u, row.count(*set));
            // The difference from a declared but short array matters to callers: there an index
            // past the end throws, here the result is a null pointer that has to be checked.
            EXPECT_EQ(nullptr, row.item(*set, 0));
            EXPECT_THROW(row.remove(*set, 0), Ex::NotFound);
        }
    }
}

// The constructor compares the key of the class it is given with its own. A matching class fills
// the set with elements, and a class with another key is refused with an exception.
TEST(DescriptorAccessors, AClassOfAnotherKeyIsRefusedAndANullClassAccepted)
{
    for (ConcreteClass const& concrete : concreteClasses())
    {
        SCOPED_TRACE(concrete.name);
        // Picks a key that is sure to differ from the one under test: fileDescriptor in general,
        // and multipleDescriptor when fileDescriptor itself is the class being built.
        C const other = concrete.setClass == Kavrel::Metadata::Structural::StructuralMetadataKeys::fileDescriptor() ? Kavrel::Metadata::Structural::StructuralMetadataKeys::multipleDescriptor() : Kavrel::Metadata::Structural::StructuralMetadataKeys::fileDescriptor();
        // The constructor is expected to throw, in which case delete is not reached. Should it
        // return after all, delete frees the object and the missing exception is what fails the
        // test.
        EXPECT_EQ("MetadataSet Key and MetaMetadataSet do not agree",
                  messageOf<Ex::InvalidMetadataSet>([&] { delete concrete.construct(classOf(other), nullptr); }));
        std::unique_ptr<Md::MetadataSet> own(concrete.construct(classOf(concrete.setClass), nullptr));
        EXPECT_EQ(concrete.setClass, own->key());
        // One element exists for each attribute the dictionary declares, even though none has been
        // given a value yet.
        EXPECT_EQ(DictionaryFacts::setClass(concrete.setClass).metaAttributeCount(), own->size());
    }
}

// Uses one object through two base references. Adding through one and reading and removing through
// the other shows that both views work on the same array.
TEST(DescriptorAccessors, TheLocatorsOfAFileDescriptorAreThoseOfTheGenericDescriptor)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::CDCIEssenceDescriptor* descriptor = create<St::CDCIEssenceDescriptor>(*md, Kavrel::Metadata::Structural::StructuralMetadataKeys::cdciEssenceDescriptor());
    St::Locator* locator = create<St::TextLocator>(*md, Kavrel::Metadata::Structural::StructuralMetadataKeys::textLocator());
    // These checks must come before the references are bound, since dereferencing a null
    // descriptor would be undefined behaviour.
    ASSERT_NE(nullptr, descriptor);
    ASSERT_NE(nullptr, locator);
    St::FileDescriptor& file = *descriptor;
    St::GenericDescriptor& generic = *descriptor;
    file.addLocator(0, locator);
    EXPECT_EQ(1u, generic.locatorsCount());
    EXPECT_EQ(locator, generic.locator(0));
    generic.removeLocator(0);
    EXPECT_EQ(0u, file.locatorsCount());
}

// The setter takes a track but stores only its number, and the getter returns that number and not
// the track. The test follows this value through a missing ID, a change in the track, a foreign
// track and a null.
TEST(DescriptorAccessors, ALinkedTrackIsKeptByItsTrackID)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    St::FileDescriptor* descriptor = create<St::WAVEAudioEssenceDescriptor>(*md, Kavrel::Metadata::Structural::StructuralMetadataKeys::waveAudioEssenceDescriptor());
    St::TimelineTrack* track = create<St::TimelineTrack>(*md, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    ASSERT_NE(nullptr, descriptor);
    ASSERT_NE(nullptr, track);

    EXPECT_EQ(nullptr, descriptor->linkedTrack());
    descriptor->linkedTrack(track);
    // Linking succeeds without an exception even though there is no number to store, so a caller
    // has to read the property back to learn whether the link took hold.
    EXPECT_EQ(nullptr, descriptor->linkedTrack()) << "a track without TrackID leaves LinkedTrackID empty";

    Ty::UInt32 const id(7);
    track->trackID(&id);
    // The track has to be linked again: giving it an ID afterwards does not reach a descriptor
    // that was linked while the track had none.
    descriptor->linkedTrack(track);
    ASSERT_NE(nullptr, descriptor->linkedTrack());
    EXPECT_EQ(7u, descriptor->linkedTrack()->value());
    // The same object is found in the element, so this accessor also keeps no value of its own.
    EXPECT_EQ(descriptor->linkedTrack(), simpleElement(*descriptor, Kavrel::Metadata::Structural::StructuralMetadataULs::linkedTrackID())->value());

    Ty::UInt32 const changed(9);
    track->trackID(&changed);
    // After the track's ID goes from 7 to 9 the descriptor still says 7. Whoever renumbers a track
    // must link it again to keep the two in step.
    EXPECT_EQ(7u, descriptor->linkedTrack()->value()) << "the ID is copied, not followed";

    std::unique_ptr<Md::PartitionMetadata> other = metadata();
    St::Track* foreign = create<St::TimelineTrack>(*other, Kavrel::Metadata::Structural::StructuralMetadataKeys::timelineTrack());
    // The foreign track is given ID 9, so that a number written before the owner check would show
    // up as 9 instead of 7 in the check after the refusal.
    foreign->trackID(&changed);
    // The condition in this message starts with this, where the array accessors say parent, so the
    // check is worded separately for the two and the texts are not interchangeable.
    EXPECT_EQ("this -> owner () == toSet -> owner (): " + sameOwner,
              messageOf<Ex::Assertion>([&] { descriptor->linkedTrack(foreign); }));
    EXPECT_EQ(7u, descriptor->linkedTrack()->value());

    // Null removes the stored number, as it does for the optional simple properties.
    descriptor->linkedTrack(nullptr);
    EXPECT_EQ(nullptr, descriptor->linkedTrack());
}
