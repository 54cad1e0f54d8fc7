// Which visit each descriptor class's accept reaches, the chain of visits
// the delegating visitor passes it along, and what narrowing a descriptor to
// each descriptor base yields. One table of expected chains drives them all.

#include <Kavrel/Metadata/Structural/Visitors/GetMetadataSetVisitor.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/Visitors/MetadataSetVisitor.h>
#include <Kavrel/Metadata/Structural/Visitors/NonConstDelegateMetadataSetVisitor.h>
#include <Kavrel/Metadata/Visitors/MetadataSetVisitor.h>
#include <Kavrel/Metadata/Visitors/NonConstMetadataSetVisitor.h>

#include "DescriptorFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace DescriptorFixtures;
using namespace DescriptorClasses;
namespace Md = Kavrel::Metadata;
namespace SV = Kavrel::Metadata::Structural::Visitors;

namespace
{

/// The visits a set reaches through the delegating visitor, first the one its
/// accept calls, last that of Metadata::MetadataSet.
std::map<C, std::string> const CHAINS = {
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::fileDescriptor(), "FileDescriptor GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::genericPictureEssenceDescriptor(),
     "GenericPictureEssenceDescriptor FileDescriptor GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::cdciEssenceDescriptor(), "CDCIEssenceDescriptor GenericPictureEssenceDescriptor FileDescriptor "
                               "GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::rgbaEssenceDescriptor(), "RGBAEssenceDescriptor GenericPictureEssenceDescriptor FileDescriptor "
                               "GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::mpeg2VideoDescriptor(), "MPEG2VideoDescriptor CDCIEssenceDescriptor GenericPictureEssenceDescriptor "
                              "FileDescriptor GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::genericSoundEssenceDescriptor(),
     "GenericSoundEssenceDescriptor FileDescriptor GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::waveAudioEssenceDescriptor(), "WAVEAudioEssenceDescriptor GenericSoundEssenceDescriptor FileDescriptor "
                                    "GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::aes3AudioEssenceDescriptor(), "AES3AudioEssenceDescriptor WAVEAudioEssenceDescriptor "
                                    "GenericSoundEssenceDescriptor FileDescriptor GenericDescriptor "
                                    "TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::mpegAudioDescriptor(), "MPEGAudioDescriptor GenericSoundEssenceDescriptor FileDescriptor GenericDescriptor "
                             "TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::genericDataEssenceDescriptor(),
     "GenericDataEssenceDescriptor FileDescriptor GenericDescriptor TrackableMetadataSet MetadataSet"},
    // No visit of their own: they reach that of the generic data descriptor.
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::ancPacketsDescriptor(),
     "GenericDataEssenceDescriptor FileDescriptor GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::vbiDataDescriptor(),
     "GenericDataEssenceDescriptor FileDescriptor GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::multipleDescriptor(), "MultipleDescriptor FileDescriptor GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::smpte331MTimeDateItemDescriptor(),
     "SMPTE331MTimeDateItemDescriptor FileDescriptor GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::waveAudioPhysicalDescriptor(),
     "WAVEAudioPhysicalDescriptor PhysicalDescriptor GenericDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::avcSubDescriptor(), "AVCSubDescriptor SubDescriptor TrackableMetadataSet MetadataSet"},
    {Kavrel::Metadata::Structural::StructuralMetadataKeys::jpeg2000PictureSubDescriptor(), "JPEG2000PictureSubDescriptor SubDescriptor TrackableMetadataSet MetadataSet"},
};

// Yields the visit that accept itself calls, which the tables list first. "AVCSubDescriptor
// SubDescriptor ..." gives "AVCSubDescriptor". For a chain of one name, find returns npos and
// substr then takes the whole string.
std::string firstOf(std::string const& chain)
{
    return chain.substr(0, chain.find(' '));
}

// Looks for a whole name, not a substring. Padding both sides with spaces keeps
// "PhysicalDescriptor" from matching inside "WAVEAudioPhysicalDescriptor" and "MetadataSet" inside
// "TrackableMetadataSet", and it lets the first and last names of the chain match like those in
// the middle.
bool inChain(std::string const& chain, std::string const& name)
{
    return (" " + chain + " ").find(" " + name + " ") != std::string::npos;
}

/// Records every descriptor visit it passes on, and the two visits that
/// accept never reaches.
class ChainRecorder : public SV::NonConstDelegateMetadataSetVisitor
{
public:
    using SV::NonConstDelegateMetadataSetVisitor::visit;
    // Names in the order of the visits, separated by single spaces as in CHAINS. It is not cleared
    // between sets, so each set needs a recorder of its own.
    std::string chain;

// The name is noted before the call goes on, which puts the most derived class first. The
// qualified call runs the delegating visitor's default instead of this override again. That
// default calls visit for the next class up, and virtual dispatch brings the call back to the
// override recorded for that class.
#define RECORD(Class)                                                                                                \
    void visit(St::Class& set) override                                                                              \
    {                                                                                                                \
        note(#Class);                                                                                                \
        SV::NonConstDelegateMetadataSetVisitor::visit(set);                                                          \
    }
    // The visits for the ANC and VBI descriptors are recorded as well, so that reaching either
    // would put an extra name at the front of the chain and fail the comparison with CHAINS.
    RECORD(TrackableMetadataSet)
    RECORD(GenericDescriptor)
    RECORD(FileDescriptor)
    RECORD(GenericPictureEssenceDescriptor)
    RECORD(CDCIEssenceDescriptor)
    RECORD(RGBAEssenceDescriptor)
    RECORD(GenericSoundEssenceDescriptor)
    RECORD(GenericDataEssenceDescriptor)
    RECORD(MPEG2VideoDescriptor)
    RECORD(MPEGAudioDescriptor)
    RECORD(AES3AudioEssenceDescriptor)
    RECORD(SMPTE331MTimeDateItemDescriptor)
    RECORD(WAVEAudioEssenceDescriptor)
    RECORD(PhysicalDescriptor)
    RECORD(WAVEAudioPhysicalDescriptor)
    RECORD(MultipleDescriptor)
    RECORD(SubDescriptor)
    RECORD(JPEG2000PictureSubDescriptor)
    RECORD(AVCSubDescriptor)
    RECORD(ANCPacketsDescriptor)
    RECORD(VBIDataDescriptor)
#undef RECORD

    void visit(Md::MetadataSet&) override { note("MetadataSet"); }

private:
    // Puts the space between names and not after them, because the tests compare the whole string
    // with an entry of CHAINS, which has no trailing space.
    void note(char const* name) { chain += chain.empty() ? name : std::string(" ") + name; }
};

/// Records the one visit a const accept calls.
class ConstRecorder : public SV::MetadataSetVisitor
{
public:
    // Names are appended rather than replaced, so a second visit would leave two names here and no
    // longer equal the single name the test expects.
    std::string visited;
    // The visited classes need not be complete here, so the address is kept
    // untyped; every structural class has one base, so it is the set's.
    void const* set = nullptr;

    // Records "MetadataSet" if a descriptor falls back to the plain visit, which differs from the
    // first name of every chain in the table.
    void visit(Md::MetadataSet const& s) override { note("MetadataSet", &s); }
// Unlike the macro in ChainRecorder, this one passes nothing on, so what is recorded is the visit
// accept chose and no later one. Taking the address of the reference works even for a class that
// is only declared.
#define RECORD(Class)                                                                                                \
    void visit(St::Class const& s) override { note(#Class, &s); }
    // There is no entry for the ANC and VBI descriptors here. Their sets are expected to arrive as
    // GenericDataEssenceDescriptor.
    RECORD(TrackableMetadataSet)
    RECORD(Preface)
    RECORD(Identification)
    RECORD(ContentStorage)
    RECORD(EssenceContainerData)
    RECORD(GenericPackage)
    RECORD(MaterialPackage)
    RECORD(SourcePackage)
    RECORD(Track)
    RECORD(TimelineTrack)
    RECORD(EventTrack)
    RECORD(StaticTrack)
    RECORD(Sequence)
    RECORD(StructuralComponent)
    RECORD(SourceClip)
    RECORD(TimecodeComponent)
    RECORD(DMSegment)
    RECORD(DMSourceClip)
    RECORD(PackageMarkerObject)
    RECORD(ApplicationObject)
    RECORD(ApplicationPlugInObject)
    RECORD(ApplicationReferencedObject)
    RECORD(DescriptiveFramework)
    RECORD(DescriptiveObject)
    RECORD(GenericDescriptor)
    RECORD(FileDescriptor)
    RECORD(GenericPictureEssenceDescriptor)
    RECORD(CDCIEssenceDescriptor)
    RECORD(RGBAEssenceDescriptor)
    RECORD(GenericSoundEssenceDescriptor)
    RECORD(GenericDataEssenceDescriptor)
    RECORD(MPEG2VideoDescriptor)
    RECORD(MPEGAudioDescriptor)
    RECORD(SMPTE331MTimeDateItemDescriptor)
    RECORD(WAVEAudioEssenceDescriptor)
    RECORD(AES3AudioEssenceDescriptor)
    RECORD(PhysicalDescriptor)
    RECORD(WAVEAudioPhysicalDescriptor)
    RECORD(MultipleDescriptor)
    RECORD(Locator)
    RECORD(NetworkLocator)
    RECORD(TextLocator)
    RECORD(UnknownChunkSet)
    RECORD(SubDescriptor)
    RECORD(JPEG2000PictureSubDescriptor)
    RECORD(AVCSubDescriptor)
#undef RECORD

private:
    // Keeps the address from the latest call, while the names of all calls add up.
    void note(char const* name, void const* s)
    {
        visited += visited.empty() ? name : std::string(" ") + name;
        set = s;
    }
};

/// A visitor of no structural kind: accept gives it the plain visit.
class PlainRecorder : public Md::Visitors::MetadataSetVisitor, public Md::Visitors::NonConstMetadataSetVisitor
{
public:
    // Kept apart from the mutable pointer so the test can tell which overload was reached. Both
    // stay null until their visit runs.
    Md::MetadataSet const* constSet = nullptr;
    Md::MetadataSet* set = nullptr;
    void visit(Md::MetadataSet const& s) override { constSet = &s; }
    void visit(Md::MetadataSet& s) override { set = &s; }
};

/// Narrowing to one class: the captured set, as a plain set, or null.
struct Narrowing
{
    // Must be spelled as in CHAINS, since inChain compares it with the names there to decide
    // whether a set or null is expected.
    char const* name;
    std::function<Md::MetadataSet*(Md::MetadataSet&)> narrow;
};

// Makes one table entry for T. The type lives in the lambda's body, so entries for different
// classes share one function signature and can sit in one vector. The name is passed separately
// because T cannot be turned into text here.
template <class T>
Narrowing narrowing(char const* name)
{
    // The return type is spelled out so that the visitor's result is converted to a plain set
    // pointer. A null result stays null through that conversion.
    return Narrowing{name, [](Md::MetadataSet& set) -> Md::MetadataSet* {
                         // A new visitor for every call, so nothing captured from an earlier set
                         // can be returned for this one.
                         SV::GetMetadataSetVisitor<T> visitor;
                         // Accept starts the chain of visits, and the visitor holds the set
                         // afterwards if that chain passes through the visit for T.
                         set.accept(visitor);
                         return visitor.get();
                     }};
}

// Holds the abstract bases as well as the concrete classes. The ANC and VBI entries occur in no
// chain, so every set, including one of those very classes, must narrow to null for them.
std::vector<Narrowing> const NARROWINGS = {
    narrowing<Md::MetadataSet>("MetadataSet"),
    narrowing<St::TrackableMetadataSet>("TrackableMetadataSet"),
    narrowing<St::GenericDescriptor>("GenericDescriptor"),
    narrowing<St::FileDescriptor>("FileDescriptor"),
    narrowing<St::GenericPictureEssenceDescriptor>("GenericPictureEssenceDescriptor"),
    narrowing<St::CDCIEssenceDescriptor>("CDCIEssenceDescriptor"),
    narrowing<St::RGBAEssenceDescriptor>("RGBAEssenceDescriptor"),
    narrowing<St::MPEG2VideoDescriptor>("MPEG2VideoDescriptor"),
    narrowing<St::GenericSoundEssenceDescriptor>("GenericSoundEssenceDescriptor"),
    narrowing<St::WAVEAudioEssenceDescriptor>("WAVEAudioEssenceDescriptor"),
    narrowing<St::AES3AudioEssenceDescriptor>("AES3AudioEssenceDescriptor"),
    narrowing<St::MPEGAudioDescriptor>("MPEGAudioDescriptor"),
    narrowing<St::GenericDataEssenceDescriptor>("GenericDataEssenceDescriptor"),
    narrowing<St::ANCPacketsDescriptor>("ANCPacketsDescriptor"),
    narrowing<St::VBIDataDescriptor>("VBIDataDescriptor"),
    narrowing<St::MultipleDescriptor>("MultipleDescriptor"),
    narrowing<St::SMPTE331MTimeDateItemDescriptor>("SMPTE331MTimeDateItemDescriptor"),
    narrowing<St::PhysicalDescriptor>("PhysicalDescriptor"),
    narrowing<St::WAVEAudioPhysicalDescriptor>("WAVEAudioPhysicalDescriptor"),
    narrowing<St::SubDescriptor>("SubDescriptor"),
    narrowing<St::AVCSubDescriptor>("AVCSubDescriptor"),
    narrowing<St::JPEG2000PictureSubDescriptor>("JPEG2000PictureSubDescriptor"),
};

} // namespace

TEST(DescriptorVisitors, TheDelegatingVisitorPassesEachDescriptorUpItsBaseClasses)
{
    // Together with the lookup by at below, which throws for a class without an entry, equal sizes
    // show that the table has no entries left over, given that each class is listed once.
    ASSERT_EQ(concreteClasses().size(), CHAINS.size());
    for (ConcreteClass const& concrete : concreteClasses())
    {
        SCOPED_TRACE(concrete.name);
        std::unique_ptr<Md::PartitionMetadata> md = metadata();
        // A raw pointer that the test does not delete. It is used only while md is alive.
        Md::MetadataSet* set = md->createMetadataSet(concrete.setClass);
        ChainRecorder recorder;
        set->accept(recorder);
        // Comparing the whole string checks the order of the visits as well as their presence: a
        // skipped, repeated or additional class fails.
        EXPECT_EQ(CHAINS.at(concrete.setClass), recorder.chain);
    }
}

TEST(DescriptorVisitors, AConstAcceptCallsTheVisitOfItsClassOnly)
{
    for (ConcreteClass const& concrete : concreteClasses())
    {
        SCOPED_TRACE(concrete.name);
        // Built directly with a null second argument and held by the unique_ptr, with no
        // PartitionMetadata made for it, so accept has to work from the set alone.
        std::unique_ptr<Md::MetadataSet> set(concrete.construct(classOf(concrete.setClass), nullptr));
        ConstRecorder recorder;
        // The cast makes the object const, which selects the const accept.
        static_cast<Md::MetadataSet const&>(*set).accept(recorder);
        // Only the first name counts here. An MPEG-2 video descriptor must record
        // "MPEG2VideoDescriptor" and nothing of its CDCI or picture bases, while an ANC packets
        // descriptor must record "GenericDataEssenceDescriptor".
        EXPECT_EQ(firstOf(CHAINS.at(concrete.setClass)), recorder.visited);
        // Shows that the visit received this very object. The pointers are compared untyped
        // because the recorder keeps no type.
        EXPECT_EQ(static_cast<void const*>(set.get()), recorder.set);
    }
}

TEST(DescriptorVisitors, AVisitorOfNoStructuralKindGetsThePlainVisit)
{
    for (ConcreteClass const& concrete : concreteClasses())
    {
        SCOPED_TRACE(concrete.name);
        std::unique_ptr<Md::MetadataSet> set(concrete.construct(classOf(concrete.setClass), nullptr));
        PlainRecorder recorder;
        // PlainRecorder derives from both visitor interfaces, so each call names the one it means.
        // The const set goes with the const visitor here, the mutable set with the other below.
        static_cast<Md::MetadataSet const&>(*set).accept(static_cast<Md::Visitors::MetadataSetVisitor&>(recorder));
        set->accept(static_cast<Md::Visitors::NonConstMetadataSetVisitor&>(recorder));
        // Had one accept reached the wrong overload, one of these two pointers would still be
        // null.
        EXPECT_EQ(set.get(), recorder.constSet);
        EXPECT_EQ(set.get(), recorder.set);
    }
}

TEST(DescriptorVisitors, NarrowingYieldsTheSetForEveryClassItsVisitsPassThrough)
{
    for (ConcreteClass const& concrete : concreteClasses())
    {
        std::unique_ptr<Md::PartitionMetadata> md = metadata();
        Md::MetadataSet* set = md->createMetadataSet(concrete.setClass);
        std::string const& chain = CHAINS.at(concrete.setClass);
        // The same set goes through all the narrowings, so a narrowing must not depend on those
        // before it.
        for (Narrowing const& n : NARROWINGS)
        {
            SCOPED_TRACE(std::string(concrete.name) + " narrowed to " + n.name);
            // An AES3 descriptor narrowed to WAVEAudioEssenceDescriptor must give the set, as that
            // name is in its chain. Narrowed to MPEGAudioDescriptor it must give null.
            EXPECT_EQ(inChain(chain, n.name) ? set : nullptr, n.narrow(*set));
        }
    }
}

TEST(DescriptorVisitors, NarrowingSpotChecks)
{
    std::unique_ptr<Md::PartitionMetadata> md = metadata();
    // True when narrowing returns the set itself. The expectations below are written out by hand,
    // so they do not rely on CHAINS or inChain being right.
    auto narrowed = [&](C setClass, char const* name) {
        Md::MetadataSet* set = md->createMetadataSet(setClass);
        for (Narrowing const& n : NARROWINGS)
            if (std::string(n.name) == name)
                return n.narrow(*set) == set;
        // A misspelt name must not return false, since that would satisfy the EXPECT_FALSE checks.
        // The exception fails the test instead.
        throw std::logic_error("no such narrowing");
    };
    // Two steps up: the chain goes from MPEG-2 video through CDCI to the generic picture
    // descriptor.
    EXPECT_TRUE(narrowed(Kavrel::Metadata::Structural::StructuralMetadataKeys::mpeg2VideoDescriptor(), "GenericPictureEssenceDescriptor"));
    EXPECT_TRUE(narrowed(Kavrel::Metadata::Structural::StructuralMetadataKeys::cdciEssenceDescriptor(), "GenericDescriptor"));
    EXPECT_TRUE(narrowed(Kavrel::Metadata::Structural::StructuralMetadataKeys::ancPacketsDescriptor(), "FileDescriptor"));
    EXPECT_TRUE(narrowed(Kavrel::Metadata::Structural::StructuralMetadataKeys::vbiDataDescriptor(), "GenericDataEssenceDescriptor"));
    EXPECT_TRUE(narrowed(Kavrel::Metadata::Structural::StructuralMetadataKeys::multipleDescriptor(), "FileDescriptor"));
    // Sub-descriptors pass from SubDescriptor straight to TrackableMetadataSet, so they are not
    // generic descriptors.
    EXPECT_FALSE(narrowed(Kavrel::Metadata::Structural::StructuralMetadataKeys::avcSubDescriptor(), "GenericDescriptor"));
    // Physical descriptors branch off at GenericDescriptor, beside the file descriptors and not
    // below them.
    EXPECT_FALSE(narrowed(Kavrel::Metadata::Structural::StructuralMetadataKeys::waveAudioPhysicalDescriptor(), "FileDescriptor"));
    EXPECT_FALSE(narrowed(Kavrel::Metadata::Structural::StructuralMetadataKeys::jpeg2000PictureSubDescriptor(), "FileDescriptor"));
    EXPECT_FALSE(narrowed(Kavrel::Metadata::Structural::StructuralMetadataKeys::ancPacketsDescriptor(), "ANCPacketsDescriptor")) << "accept never reaches its visit";
    // The counterpart of the check above that the same class narrows to
    // GenericDataEssenceDescriptor: the base is reached, the class itself is not.
    EXPECT_FALSE(narrowed(Kavrel::Metadata::Structural::StructuralMetadataKeys::vbiDataDescriptor(), "VBIDataDescriptor"));
    // The two are separate branches under GenericSoundEssenceDescriptor. AES3 goes up through WAVE
    // audio and does not meet MPEG audio.
    EXPECT_FALSE(narrowed(Kavrel::Metadata::Structural::StructuralMetadataKeys::aes3AudioEssenceDescriptor(), "MPEGAudioDescriptor"));
}
