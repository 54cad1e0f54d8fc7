// Dispatch over every structural class: the set factory makes each of the
// 38 registered classes from its key, whose accept calls the visit of its own
// class (a filler, ANC packets and VBI data descriptors the visit of their
// base), and the narrowing visitor captures it as each class it forwards to.

#include <Kavrel/Metadata/Structural/AES3AudioEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/ANCPacketsDescriptor.h>
#include <Kavrel/Metadata/Structural/AVCSubDescriptor.h>
#include <Kavrel/Metadata/Structural/ApplicationObject.h>
#include <Kavrel/Metadata/Structural/ApplicationPlugInObject.h>
#include <Kavrel/Metadata/Structural/ApplicationReferencedObject.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DMSegment.h>
#include <Kavrel/Metadata/Structural/DMSourceClip.h>
#include <Kavrel/Metadata/Structural/DescriptiveFramework.h>
#include <Kavrel/Metadata/Structural/DescriptiveObject.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/EventTrack.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/Filler.h>
#include <Kavrel/Metadata/Structural/GenericDataEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/GenericPictureEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericSoundEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/JPEG2000PictureSubDescriptor.h>
#include <Kavrel/Metadata/Structural/Locator.h>
#include <Kavrel/Metadata/Structural/MPEG2VideoDescriptor.h>
#include <Kavrel/Metadata/Structural/MPEGAudioDescriptor.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/NetworkLocator.h>
#include <Kavrel/Metadata/Structural/PackageMarkerObject.h>
#include <Kavrel/Metadata/Structural/PhysicalDescriptor.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/RGBAEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/SMPTE331MTimeDateItemDescriptor.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StaticTrack.h>
#include <Kavrel/Metadata/Structural/StructuralComponent.h>
#include <Kavrel/Metadata/Structural/SubDescriptor.h>
#include <Kavrel/Metadata/Structural/TextLocator.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Metadata/Structural/TrackableMetadataSet.h>
#include <Kavrel/Metadata/Structural/UnknownChunkSet.h>
#include <Kavrel/Metadata/Structural/VBIDataDescriptor.h>
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/WAVEAudioPhysicalDescriptor.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/MetadataSetFactory.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/Visitors/GetMetadataSetVisitor.h>
#include <Kavrel/Metadata/Structural/Visitors/MetadataSetVisitor.h>
#include <Kavrel/Metadata/Structural/Visitors/NonConstDelegateMetadataSetVisitor.h>

#include "CoreFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace CoreFixtures;
namespace Md = Kavrel::Metadata;
namespace S = Kavrel::Metadata::Structural;
namespace V = Kavrel::Metadata::Structural::Visitors;

namespace
{

// Every visit of the structural visitors but that of MetadataSet.
#define KAVREL_TEST_STRUCTURAL_VISITS(X)                                                                               \
    X(TrackableMetadataSet)                                                                                            \
    X(Preface)                                                                                                         \
    X(Identification)                                                                                                  \
    X(ContentStorage)                                                                                                  \
    X(EssenceContainerData)                                                                                            \
    X(GenericPackage)                                                                                                  \
    X(MaterialPackage)                                                                                                 \
    X(SourcePackage)                                                                                                   \
    X(Track)                                                                                                           \
    X(TimelineTrack)                                                                                                   \
    X(EventTrack)                                                                                                      \
    X(StaticTrack)                                                                                                     \
    X(StructuralComponent)                                                                                             \
    X(Sequence)                                                                                                        \
    X(SourceClip)                                                                                                      \
    X(TimecodeComponent)                                                                                               \
    X(DMSegment)                                                                                                       \
    X(DMSourceClip)                                                                                                    \
    X(PackageMarkerObject)                                                                                             \
    X(ApplicationObject)                                                                                               \
    X(ApplicationPlugInObject)                                                                                         \
    X(ApplicationReferencedObject)                                                                                     \
    X(DescriptiveFramework)                                                                                            \
    X(DescriptiveObject)                                                                                               \
    X(GenericDescriptor)                                                                                               \
    X(FileDescriptor)                                                                                                  \
    X(GenericPictureEssenceDescriptor)                                                                                 \
    X(CDCIEssenceDescriptor)                                                                                           \
    X(RGBAEssenceDescriptor)                                                                                           \
    X(GenericSoundEssenceDescriptor)                                                                                   \
    X(GenericDataEssenceDescriptor)                                                                                    \
    X(MPEG2VideoDescriptor)                                                                                            \
    X(MPEGAudioDescriptor)                                                                                             \
    X(AES3AudioEssenceDescriptor)                                                                                      \
    X(SMPTE331MTimeDateItemDescriptor)                                                                                 \
    X(WAVEAudioEssenceDescriptor)                                                                                      \
    X(PhysicalDescriptor)                                                                                              \
    X(WAVEAudioPhysicalDescriptor)                                                                                     \
    X(MultipleDescriptor)                                                                                              \
    X(Locator)                                                                                                         \
    X(NetworkLocator)                                                                                                  \
    X(TextLocator)                                                                                                     \
    X(UnknownChunkSet)                                                                                                 \
    X(SubDescriptor)                                                                                                   \
    X(JPEG2000PictureSubDescriptor)                                                                                    \
    X(AVCSubDescriptor)                                                                                                \
    // end of the visits

/// Writes down the name of the visit each const accept reaches.
struct ConstRecorder : V::MetadataSetVisitor
{
    // Starts empty, so an accept that reaches no visit leaves a text that matches no row of the
    // table.
    std::string visited;
    // Written by hand because the macro list leaves out MetadataSet, which lies outside the
    // namespace S that the generated overrides use.
    void visit(Md::MetadataSet const&) override { visited = "MetadataSet"; }
#define KAVREL_TEST_RECORD(Class)                                                                                      \
    void visit(S::Class const&) override                                                                               \
    {                                                                                                                  \
        visited = #Class;                                                                                              \
    }
    // Generates one override for each class in the list: X(Preface) becomes a visit of S::Preface
    // const& that stores "Preface". The override keyword makes the compiler reject a listed class
    // for which the visitor has no visit. ANCPacketsDescriptor, VBIDataDescriptor and Filler are
    // not in the list, and their rows expect the name of a base class.
    KAVREL_TEST_STRUCTURAL_VISITS(KAVREL_TEST_RECORD)
#undef KAVREL_TEST_RECORD
};

// The counterpart for sets that may be changed. It has to be a separate type, because const and
// non-const accept take different visitor bases and the visits differ in their parameter.
struct NonConstRecorder : V::NonConstMetadataSetVisitor
{
    std::string visited;
    // Reached directly by a plain set. A structural set that arrived here would record
    // "MetadataSet", which no row expects as its visit.
    void visit(Md::MetadataSet&) override { visited = "MetadataSet"; }
#define KAVREL_TEST_RECORD(Class)                                                                                      \
    void visit(S::Class&) override                                                                                     \
    {                                                                                                                  \
        visited = #Class;                                                                                              \
    }
    // Uses the same list as the const recorder, so both are compared with one visit column. The
    // helper macro has the same name but another signature, which is why it is undefined after
    // each use.
    KAVREL_TEST_STRUCTURAL_VISITS(KAVREL_TEST_RECORD)
#undef KAVREL_TEST_RECORD
};

/// Listens only for the two descriptors no accept reaches.
struct DataDescriptorListener : V::NonConstDelegateMetadataSetVisitor
{
    // Counts calls of either override and is expected to stay at 0. The using declaration after it
    // keeps the inherited visit overloads visible, since declaring visit in this class would
    // otherwise hide them by name.
    int calls = 0;
    using V::NonConstDelegateMetadataSetVisitor::visit;
    // The accept of these two classes calls the visit of GenericDataEssenceDescriptor. Delegation
    // goes on from there towards the base classes, so it does not come back to the more specific
    // overrides.
    void visit(S::ANCPacketsDescriptor&) override { ++calls; }
    void visit(S::VBIDataDescriptor&) override { ++calls; }
};

// Tries to narrow the set to T and adds name to result if that worked. Building the text piece by
// piece lets a whole row of narrowings be compared as one string.
template <class T> void captured(Md::MetadataSet* set, char const* name, std::string& result)
{
    // A new visitor for each call is essential: a visitor keeps its earlier capture when a later
    // set does not match, so a reused one could report a class the present set does not have.
    V::GetMetadataSetVisitor<T> visitor;
    set->accept(visitor);
    // Null means that the set is not captured as T. That is an ordinary outcome and leaves result
    // as it is.
    if (visitor.get() == nullptr)
        return;
    // Both pointers are compared as MetadataSet pointers, which proves that the capture is the
    // visited object itself and not merely something of the right class.
    EXPECT_EQ(static_cast<Md::MetadataSet*>(visitor.get()), set) << name;
    // The blank goes in front of each name but the first, so there is none at either end:
    // "MetadataSet" followed by "Track" becomes "MetadataSet Track".
    if (!result.empty())
        result += " ";
    result += name;
}

/// The classes each narrowing visitor of the library captures the set as.
std::string capturedAs(Md::MetadataSet* set)
{
    // The order of the calls below fixes the order of the names: MetadataSet first, then the rest
    // alphabetically. The captures column must follow it, so a source clip reads "MetadataSet
    // SourceClip StructuralComponent". A call added here changes the text of the rows whose sets
    // it captures.
    std::string result;
    captured<Md::MetadataSet>(set, "MetadataSet", result);
    captured<S::ApplicationPlugInObject>(set, "ApplicationPlugInObject", result);
    captured<S::ContentStorage>(set, "ContentStorage", result);
    captured<S::EssenceContainerData>(set, "EssenceContainerData", result);
    captured<S::FileDescriptor>(set, "FileDescriptor", result);
    captured<S::GenericDescriptor>(set, "GenericDescriptor", result);
    captured<S::GenericPackage>(set, "GenericPackage", result);
    captured<S::Identification>(set, "Identification", result);
    captured<S::Locator>(set, "Locator", result);
    captured<S::PackageMarkerObject>(set, "PackageMarkerObject", result);
    captured<S::Preface>(set, "Preface", result);
    captured<S::Sequence>(set, "Sequence", result);
    captured<S::SourceClip>(set, "SourceClip", result);
    captured<S::StructuralComponent>(set, "StructuralComponent", result);
    captured<S::SubDescriptor>(set, "SubDescriptor", result);
    captured<S::Track>(set, "Track", result);
    captured<S::UnknownChunkSet>(set, "UnknownChunkSet", result);
    return result;
}

// Describes what is expected of one registered key. The test goes through the fields in order:
// make the set from keyByte, check its class, compare the visit of both accepts, and compare the
// captures.
struct Row
{
    // Appears in failure messages alone. The comparisons use visit and captures, which may name
    // another class, as they do for Filler.
    char const* name;
    // The byte that sets the keys of the table apart. structuralKey puts it at index 14 of an
    // otherwise fixed key.
    unsigned char keyByte;
    // Tests the real class of the object with dynamic_cast. This matters for ANCPacketsDescriptor
    // and VBIDataDescriptor, whose visit and captures are the same as those of
    // GenericDataEssenceDescriptor. The cast would also accept a derived class, so where a class
    // has a visit of its own, the visit name settles the exact one.
    std::function<bool(Md::MetadataSet*)> isOfClass;
    // The name that both recorders have to write, which is the class itself or, for a class
    // without a visit of its own, its base.
    char const* visit;
    // Names separated by single blanks, in the order capturedAs tries them. They cover just the
    // classes tried there: a DMSourceClip row shows StructuralComponent but not its own name, and
    // an ApplicationReferencedObject shows no more than MetadataSet.
    char const* captures;
};

// The class registered under 06.0e.2b.34.02.53.01.01.0d.01.01.01.01.01.xx.00,
// the visit its accept calls, and what it narrows to.
std::vector<Row> const rows = {
    {"AES3AudioEssenceDescriptor", 0x47,
     [](Md::MetadataSet* s) { return dynamic_cast<S::AES3AudioEssenceDescriptor*>(s) != nullptr; },
     "AES3AudioEssenceDescriptor", "MetadataSet FileDescriptor GenericDescriptor"},
    {"ANCPacketsDescriptor", 0x5c,
     [](Md::MetadataSet* s) { return dynamic_cast<S::ANCPacketsDescriptor*>(s) != nullptr; },
     "GenericDataEssenceDescriptor", "MetadataSet FileDescriptor GenericDescriptor"},
    {"ApplicationPlugInObject", 0x61,
     [](Md::MetadataSet* s) { return dynamic_cast<S::ApplicationPlugInObject*>(s) != nullptr; },
     "ApplicationPlugInObject", "MetadataSet ApplicationPlugInObject"},
    {"ApplicationReferencedObject", 0x62,
     [](Md::MetadataSet* s) { return dynamic_cast<S::ApplicationReferencedObject*>(s) != nullptr; },
     "ApplicationReferencedObject", "MetadataSet"},
    {"CDCIEssenceDescriptor", 0x28,
     [](Md::MetadataSet* s) { return dynamic_cast<S::CDCIEssenceDescriptor*>(s) != nullptr; }, "CDCIEssenceDescriptor",
     "MetadataSet FileDescriptor GenericDescriptor"},
    {"ContentStorage", 0x18, [](Md::MetadataSet* s) { return dynamic_cast<S::ContentStorage*>(s) != nullptr; },
     "ContentStorage", "MetadataSet ContentStorage"},
    {"DMSegment", 0x41, [](Md::MetadataSet* s) { return dynamic_cast<S::DMSegment*>(s) != nullptr; }, "DMSegment",
     "MetadataSet StructuralComponent"},
    {"DMSourceClip", 0x45, [](Md::MetadataSet* s) { return dynamic_cast<S::DMSourceClip*>(s) != nullptr; },
     "DMSourceClip", "MetadataSet StructuralComponent"},
    {"EssenceContainerData", 0x23,
     [](Md::MetadataSet* s) { return dynamic_cast<S::EssenceContainerData*>(s) != nullptr; }, "EssenceContainerData",
     "MetadataSet EssenceContainerData"},
    {"EventTrack", 0x39, [](Md::MetadataSet* s) { return dynamic_cast<S::EventTrack*>(s) != nullptr; }, "EventTrack",
     "MetadataSet Track"},
    {"FileDescriptor", 0x25, [](Md::MetadataSet* s) { return dynamic_cast<S::FileDescriptor*>(s) != nullptr; },
     "FileDescriptor", "MetadataSet FileDescriptor GenericDescriptor"},
    {"GenericDataEssenceDescriptor", 0x43,
     [](Md::MetadataSet* s) { return dynamic_cast<S::GenericDataEssenceDescriptor*>(s) != nullptr; },
     "GenericDataEssenceDescriptor", "MetadataSet FileDescriptor GenericDescriptor"},
    {"GenericPictureEssenceDescriptor", 0x27,
     [](Md::MetadataSet* s) { return dynamic_cast<S::GenericPictureEssenceDescriptor*>(s) != nullptr; },
     "GenericPictureEssenceDescriptor", "MetadataSet FileDescriptor GenericDescriptor"},
    {"GenericSoundEssenceDescriptor", 0x42,
     [](Md::MetadataSet* s) { return dynamic_cast<S::GenericSoundEssenceDescriptor*>(s) != nullptr; },
     "GenericSoundEssenceDescriptor", "MetadataSet FileDescriptor GenericDescriptor"},
    {"Identification", 0x30, [](Md::MetadataSet* s) { return dynamic_cast<S::Identification*>(s) != nullptr; },
     "Identification", "MetadataSet Identification"},
    {"JPEG2000PictureSubDescriptor", 0x5a,
     [](Md::MetadataSet* s) { return dynamic_cast<S::JPEG2000PictureSubDescriptor*>(s) != nullptr; },
     "JPEG2000PictureSubDescriptor", "MetadataSet SubDescriptor"},
    {"AVCSubDescriptor", 0x6e, [](Md::MetadataSet* s) { return dynamic_cast<S::AVCSubDescriptor*>(s) != nullptr; },
     "AVCSubDescriptor", "MetadataSet SubDescriptor"},
    {"MaterialPackage", 0x36, [](Md::MetadataSet* s) { return dynamic_cast<S::MaterialPackage*>(s) != nullptr; },
     "MaterialPackage", "MetadataSet GenericPackage"},
    {"MPEGAudioDescriptor", 0x5e,
     [](Md::MetadataSet* s) { return dynamic_cast<S::MPEGAudioDescriptor*>(s) != nullptr; }, "MPEGAudioDescriptor",
     "MetadataSet FileDescriptor GenericDescriptor"},
    {"MPEG2VideoDescriptor", 0x51,
     [](Md::MetadataSet* s) { return dynamic_cast<S::MPEG2VideoDescriptor*>(s) != nullptr; }, "MPEG2VideoDescriptor",
     "MetadataSet FileDescriptor GenericDescriptor"},
    {"MultipleDescriptor", 0x44, [](Md::MetadataSet* s) { return dynamic_cast<S::MultipleDescriptor*>(s) != nullptr; },
     "MultipleDescriptor", "MetadataSet FileDescriptor GenericDescriptor"},
    {"NetworkLocator", 0x32, [](Md::MetadataSet* s) { return dynamic_cast<S::NetworkLocator*>(s) != nullptr; },
     "NetworkLocator", "MetadataSet Locator"},
    {"PackageMarkerObject", 0x60,
     [](Md::MetadataSet* s) { return dynamic_cast<S::PackageMarkerObject*>(s) != nullptr; }, "PackageMarkerObject",
     "MetadataSet PackageMarkerObject"},
    {"Preface", 0x2f, [](Md::MetadataSet* s) { return dynamic_cast<S::Preface*>(s) != nullptr; }, "Preface",
     "MetadataSet Preface"},
    {"RGBAEssenceDescriptor", 0x29,
     [](Md::MetadataSet* s) { return dynamic_cast<S::RGBAEssenceDescriptor*>(s) != nullptr; }, "RGBAEssenceDescriptor",
     "MetadataSet FileDescriptor GenericDescriptor"},
    {"Sequence", 0x0f, [](Md::MetadataSet* s) { return dynamic_cast<S::Sequence*>(s) != nullptr; }, "Sequence",
     "MetadataSet Sequence"},
    {"SourceClip", 0x11, [](Md::MetadataSet* s) { return dynamic_cast<S::SourceClip*>(s) != nullptr; }, "SourceClip",
     "MetadataSet SourceClip StructuralComponent"},
    {"SourcePackage", 0x37, [](Md::MetadataSet* s) { return dynamic_cast<S::SourcePackage*>(s) != nullptr; },
     "SourcePackage", "MetadataSet GenericPackage"},
    {"SMPTE331MTimeDateItemDescriptor", 0x46,
     [](Md::MetadataSet* s) { return dynamic_cast<S::SMPTE331MTimeDateItemDescriptor*>(s) != nullptr; },
     "SMPTE331MTimeDateItemDescriptor", "MetadataSet FileDescriptor GenericDescriptor"},
    {"StaticTrack", 0x3a, [](Md::MetadataSet* s) { return dynamic_cast<S::StaticTrack*>(s) != nullptr; }, "StaticTrack",
     "MetadataSet Track"},
    {"TextLocator", 0x33, [](Md::MetadataSet* s) { return dynamic_cast<S::TextLocator*>(s) != nullptr; }, "TextLocator",
     "MetadataSet Locator"},
    {"TimecodeComponent", 0x14, [](Md::MetadataSet* s) { return dynamic_cast<S::TimecodeComponent*>(s) != nullptr; },
     "TimecodeComponent", "MetadataSet StructuralComponent"},
    {"TimelineTrack", 0x3b, [](Md::MetadataSet* s) { return dynamic_cast<S::TimelineTrack*>(s) != nullptr; },
     "TimelineTrack", "MetadataSet Track"},
    {"UnknownChunkSet", 0x4f, [](Md::MetadataSet* s) { return dynamic_cast<S::UnknownChunkSet*>(s) != nullptr; },
     "UnknownChunkSet", "MetadataSet UnknownChunkSet"},
    {"VBIDataDescriptor", 0x5b, [](Md::MetadataSet* s) { return dynamic_cast<S::VBIDataDescriptor*>(s) != nullptr; },
     "GenericDataEssenceDescriptor", "MetadataSet FileDescriptor GenericDescriptor"},
    {"WAVEAudioEssenceDescriptor", 0x48,
     [](Md::MetadataSet* s) { return dynamic_cast<S::WAVEAudioEssenceDescriptor*>(s) != nullptr; },
     "WAVEAudioEssenceDescriptor", "MetadataSet FileDescriptor GenericDescriptor"},
    {"WAVEAudioPhysicalDescriptor", 0x50,
     [](Md::MetadataSet* s) { return dynamic_cast<S::WAVEAudioPhysicalDescriptor*>(s) != nullptr; },
     "WAVEAudioPhysicalDescriptor", "MetadataSet GenericDescriptor"},
    {"Filler", 0x09, [](Md::MetadataSet* s) { return dynamic_cast<S::Filler*>(s) != nullptr; }, "StructuralComponent",
     "MetadataSet StructuralComponent"},
};

// Builds the key of a table row by placing byte at index 14. For 0x2f the key ends in 01 2f 00,
// which is the Preface. The function does not check whether a class is registered for the result,
// and some tests use 0x7f for that very reason.
Kavrel::KLV::Key structuralKey(unsigned char byte)
{
    unsigned char bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, 0x01,
                               0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, byte, 0x00};
    return Kavrel::KLV::Key(bytes);
}

} // namespace

// Takes each row through creation, both forms of accept and the narrowing, with the row's name
// attached to the messages. A mismatch is reported and the loop goes on, while a null set ends the
// test, since the steps after it dereference the pointer.
TEST(VisitorDispatch, EveryRegisteredClassIsMadeVisitedAndNarrowedAsTabled)
{
    // One metadata object receives the sets of all rows, which is what makes the final count
    // meaningful.
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    for (Row const& row : rows)
    {
        // The set belongs to the metadata, so the loop keeps a plain pointer and deletes nothing.
        Md::MetadataSet* set = m->createMetadataSet(structuralKey(row.keyByte));
        ASSERT_NE(nullptr, set) << row.name;
        // Comes before the visits, so that a wrong class from the factory is reported as such and
        // not just as a surprising visit.
        EXPECT_TRUE(row.isOfClass(set)) << row.name;

        // Made anew for each row, so a name left by the previous row cannot satisfy the
        // comparison.
        ConstRecorder constRecorder;
        // The cast is needed to choose the const accept, as set itself points to a non-const
        // object.
        static_cast<Md::MetadataSet const*>(set)->accept(constRecorder);
        // One side is a std::string, so this compares the characters and not the addresses.
        EXPECT_EQ(row.visit, constRecorder.visited) << row.name;
        NonConstRecorder recorder;
        // Without the cast the overload for changeable sets is taken. It has to lead to the same
        // class as the const one.
        set->accept(recorder);
        EXPECT_EQ(row.visit, recorder.visited) << row.name;

        // For a StaticTrack, for instance, the narrowing to MetadataSet and the one to Track
        // succeed and the others give null, hence "MetadataSet Track".
        EXPECT_EQ(row.captures, capturedAs(set)) << row.name;

        // Run for each row, including ANCPacketsDescriptor and VBIDataDescriptor. For those two
        // the zero says most, because the listener has an override of exactly their type.
        DataDescriptorListener listener;
        set->accept(listener);
        EXPECT_EQ(0, listener.calls) << row.name;
    }
    // Each row has added one set to the metadata, and none was dropped or replaced by a later one.
    EXPECT_EQ(rows.size(), m->size());
}

// Shows the lower end of the dispatch: an object that is a MetadataSet and nothing more is visited
// and captured as just that.
TEST(VisitorDispatch, APlainSetReachesOnlyTheVisitOfASet)
{
    // Made directly, with neither a meta-set nor an owner. The key has the form of a structural
    // key, but dispatch depends on the class of the object and not on its key.
    Md::MetadataSet plain(structuralKey(0x7f), nullptr, nullptr);
    ConstRecorder constRecorder;
    // The object is not const, so the cast is what brings in the const accept. The call further
    // down without it takes the other overload.
    static_cast<Md::MetadataSet const&>(plain).accept(constRecorder);
    EXPECT_EQ("MetadataSet", constRecorder.visited);
    NonConstRecorder recorder;
    plain.accept(recorder);
    EXPECT_EQ("MetadataSet", recorder.visited);
    // None of the narrowings to a structural class succeeds, so the first name stands alone.
    EXPECT_EQ("MetadataSet", capturedAs(&plain));
}

// An unregistered key is no error for the factory, which falls back to a plain set that keeps the
// requested key.
TEST(VisitorDispatch, UnregisteredStructuralKeysMakePlainSets)
{
    // Asks the factory directly and not through a partition's metadata, so no dictionary has to
    // know these keys.
    Md::MetadataSetFactory* factory = Md::MetadataSetFactory::instance();
    for (Kavrel::KLV::Key const& key :
         std::vector<Kavrel::KLV::Key>{S::StructuralMetadataKeys::cryptographicFramework(),
                                       S::StructuralMetadataKeys::cryptographicContext(), structuralKey(0x7f)})
    {
        // Created without an owner, so the test must delete the set itself, which the unique
        // pointer does at the end of each round.
        std::unique_ptr<Md::MetadataSet> set(factory->create(key, nullptr, nullptr));
        // The fallback must not lose the key, as it is what still tells these sets apart.
        EXPECT_EQ(key, set->key());
        // Since no structural narrowing matches, the text is the same as for the plain set built
        // by hand in the test above.
        EXPECT_EQ("MetadataSet", capturedAs(set.get()));
    }
}

// A set that does not match neither clears nor replaces what the visitor holds, while a matching
// one replaces it. Code that reuses a visitor therefore cannot take a non-null result as proof
// about the last set.
TEST(VisitorDispatch, TheNarrowingVisitorKeepsItsLastCapture)
{
    std::unique_ptr<Md::PartitionMetadata> m = metadata();
    // By the table, 0x3b makes a TimelineTrack, 0x3a a StaticTrack and 0x0f a Sequence. The first
    // two narrow to Track and the third does not.
    Md::MetadataSet* first = m->createMetadataSet(structuralKey(0x3b));
    Md::MetadataSet* second = m->createMetadataSet(structuralKey(0x3a));
    Md::MetadataSet* sequence = m->createMetadataSet(structuralKey(0x0f));
    // One visitor serves all three calls on purpose. It holds first, then second, and is left
    // alone by the sequence.
    V::GetMetadataSetVisitor<S::Track> visitor;
    first->accept(visitor);
    second->accept(visitor);
    sequence->accept(visitor);
    // Getting first here would mean that the earliest capture is kept, and null would mean that
    // the sequence had cleared it.
    EXPECT_EQ(static_cast<Md::MetadataSet*>(visitor.get()), second);
}
