// The header metadata of every corpus file seen through the structural
// classes: from the preface through the content storage to every package,
// track, sequence and component, the essence container data and the
// identifications, each value an accessor returns checked against the bytes
// of the same item in the independent reading of the file (sets/<file>.json),
// decoded here by hand. An item the reading has must be read by the
// accessor, and an accessor that reads nothing must have no item behind it.

#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/EventTrack.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/Identification.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/StructuralComponent.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimecodeComponent.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/VersionType.h>

#include "CorpusHeader.h"
#include "CorpusWalk.h"
#include "MiniJson.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Md = Kavrel::Metadata;
namespace S = Kavrel::Metadata::Structural;
namespace T = Kavrel::Types;
using UL = S::StructuralMetadataULs;
using CorpusWalk::Bytes;

namespace
{

// Takes two hex digits per byte, so "0102" gives the bytes 1 and 2. std::stoul throws on a pair
// that does not start with a hex digit, which ends the test instead of comparing made-up bytes.
Bytes fromHex(std::string const& text)
{
    Bytes bytes;
    // Testing i + 1 rather than i drops a lone last digit, and for an empty text the loop does not
    // run at all.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Shifts the bytes in from the most significant end: 01 02 gives 1 * 256 + 2 = 258. A width of
// zero gives 0 without touching the bytes, which the callers below use for values of the wrong
// size. Widths above 8 would push the leading bytes out of the result. Reading past the end
// throws, since the bytes are taken with at().
unsigned long long bigEndian(Bytes const& bytes, std::size_t offset, std::size_t width)
{
    unsigned long long number = 0;
    for (std::size_t i = 0; i < width; ++i)
        number = number << 8 | bytes.at(offset + i);
    return number;
}

// Reads the same bytes as two's complement. The width must be at least 1, because the sign bit is
// found by shifting 8 * width - 1 places.
long long signedBigEndian(Bytes const& bytes, std::size_t offset, std::size_t width)
{
    unsigned long long const number = bigEndian(bytes, offset, width);
    unsigned long long const sign = 1ull << (8 * width - 1);
    // A negative number is built in steps that each fit a long long, so no out-of-range cast is
    // needed. For FF FF FF FE with width 4, number - sign is 2147483646; taking away sign - 1 =
    // 2147483647 gives -1, and the last 1 gives -2. With width 8 the same steps reach the smallest
    // long long without overflow.
    return number & sign ? static_cast<long long>(number - sign) - static_cast<long long>(sign - 1) - 1
                         : static_cast<long long>(number);
}

// Gives text when the value has the expected width, and otherwise a sentence that cannot equal a
// decoded number, so the comparison fails and its message shows the wrong size. The text argument
// is built before the call whatever the size is, so callers must keep their own decoding within
// the bytes.
std::string sized(Bytes const& bytes, std::size_t width, std::string const& text)
{
    return bytes.size() == width ? text : "a value of " + std::to_string(bytes.size()) + " bytes";
}

// Each value class as one text: from the accessor's value through its own
// interface, and from the item's bytes decoded by hand.

template <class V> struct Canonical;

// The primary template is only declared, so checking a value class that has no specialization
// fails to compile. In a specialization both overloads must write equal values as the same text,
// since Reading::value compares nothing but these texts.
template <> struct Canonical<T::UInt16>
{
    static std::string of(T::UInt16 const& v) { return std::to_string(v.value()); }
    static std::string of(Bytes const& b)
    {
        // With a wrong size the width becomes 0, so bigEndian reads nothing and its "0" is
        // discarded by sized.
        return sized(b, 2, std::to_string(bigEndian(b, 0, b.size() == 2 ? 2 : 0)));
    }
};

template <> struct Canonical<T::UInt32>
{
    static std::string of(T::UInt32 const& v) { return std::to_string(v.value()); }
    static std::string of(Bytes const& b)
    {
        return sized(b, 4, std::to_string(bigEndian(b, 0, b.size() == 4 ? 4 : 0)));
    }
};

template <> struct Canonical<T::Length>
{
    static std::string of(T::Length const& v) { return std::to_string(v.value()); }
    static std::string of(Bytes const& b)
    {
        // Lengths are signed, so FF in all eight bytes reads as -1. The fallback width is 1 and
        // not 0 because signedBigEndian cannot place a sign bit in zero bytes.
        return sized(b, 8, std::to_string(signedBigEndian(b, 0, b.size() == 8 ? 8 : 1)));
    }
};

template <> struct Canonical<T::Position>
{
    static std::string of(T::Position const& v) { return std::to_string(v.value()); }
    static std::string of(Bytes const& b)
    {
        return sized(b, 8, std::to_string(signedBigEndian(b, 0, b.size() == 8 ? 8 : 1)));
    }
};

template <> struct Canonical<T::Rational>
{
    // Numerator and denominator are written as they are held, without reducing: 50/2 and 25/1
    // count as different, because the check is on the stored bytes and not on the ratio.
    static std::string of(T::Rational const& v)
    {
        return std::to_string(v.numerator()) + "/" + std::to_string(v.denominator());
    }
    static std::string of(Bytes const& b)
    {
        // Returns before decoding because both halves are read at fixed offsets. The empty text is
        // never shown here, since the size is already known to be wrong.
        if (b.size() != 8)
            return sized(b, 8, "");
        // Two signed 32-bit numbers, numerator first: 00 00 00 19 00 00 00 01 gives "25/1".
        return std::to_string(signedBigEndian(b, 0, 4)) + "/" + std::to_string(signedBigEndian(b, 4, 4));
    }
};

template <> struct Canonical<T::Boolean>
{
    static std::string of(T::Boolean const& v) { return v.value() ? "true" : "false"; }
    // Any nonzero byte counts as true, not just 1. The size is tested before b[0] is read because
    // the argument is evaluated even for an empty value.
    static std::string of(Bytes const& b) { return sized(b, 1, b.size() == 1 && b[0] != 0 ? "true" : "false"); }
};

// Shared by both sides of the Timestamp comparison, so the missing zero padding does no harm: a
// difference in the texts can only come from a field.
std::string timestamp(unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s, unsigned q)
{
    return std::to_string(y) + "-" + std::to_string(mo) + "-" + std::to_string(d) + " " + std::to_string(h) + ":" +
           std::to_string(mi) + ":" + std::to_string(s) + "." + std::to_string(q);
}

template <> struct Canonical<T::Timestamp>
{
    static std::string of(T::Timestamp const& v)
    {
        return timestamp(v.year(), v.month(), v.day(), v.hour(), v.minute(), v.second(), v.mSec4());
    }
    static std::string of(Bytes const& b)
    {
        if (b.size() != 8)
            return sized(b, 8, "");
        // A two-byte year followed by six single bytes: 07 E8 02 0D 0A 1E 00 05 gives "2024-2-13
        // 10:30:0.5". The last byte is compared as the stored count, matching mSec4(), and is not
        // converted to milliseconds.
        return timestamp(unsigned(bigEndian(b, 0, 2)), b[2], b[3], b[4], b[5], b[6], b[7]);
    }
};

template <> struct Canonical<T::VersionType>
{
    static std::string of(T::VersionType const& v)
    {
        return std::to_string(v.major()) + "." + std::to_string(v.minor());
    }
    static std::string of(Bytes const& b)
    {
        // One byte each for major and minor, so 01 03 gives "1.3". The inner size test keeps b[0]
        // and b[1] from being read when the value is too short.
        return sized(b, 2, b.size() == 2 ? std::to_string(b[0]) + "." + std::to_string(b[1]) : "");
    }
};

template <> struct Canonical<T::ProductVersion>
{
    static std::string of(T::ProductVersion const& v)
    {
        // The release version is cast to a plain number so that it can be compared with the fifth
        // 16-bit field of the bytes.
        return std::to_string(v.major()) + "." + std::to_string(v.minor()) + "." + std::to_string(v.patch()) + "." +
               std::to_string(v.build()) + "." + std::to_string(static_cast<unsigned>(v.releaseVersion()));
    }
    static std::string of(Bytes const& b)
    {
        if (b.size() != 10)
            return sized(b, 10, "");
        std::string text;
        // Five 16-bit numbers, stepping two bytes at a time: 00 01 00 02 00 03 00 04 00 05 gives
        // "1.2.3.4.5".
        for (std::size_t i = 0; i < 10; i += 2)
            text += (i == 0 ? "" : ".") + std::to_string(bigEndian(b, i, 2));
        return text;
    }
};

template <> struct Canonical<T::UTF16String>
{
    // Writes a string as the numbers of its units, so "AB" becomes "65 66 ". A failure message
    // then shows exactly which unit differs, including characters that would not print.
    static std::string units(std::wstring const& text)
    {
        std::string result;
        for (wchar_t c : text)
            result += std::to_string(static_cast<unsigned long>(c)) + " ";
        return result;
    }
    static std::string of(T::UTF16String const& v) { return units(v.value()); }
    // 16-bit big-endian units up to the first zero unit.
    static std::string of(Bytes const& b)
    {
        std::wstring text;
        // Goes in whole units, so an odd last byte is left out. There is no size check as for the
        // fixed-width values, because a string may have any length.
        for (std::size_t i = 0; i + 1 < b.size(); i += 2)
        {
            wchar_t const unit = static_cast<wchar_t>(bigEndian(b, i, 2));
            // The terminator is not part of the text: 00 41 00 42 00 00 gives "65 66 ". An
            // accessor that kept the zero would give "65 66 0 " and fail the comparison.
            if (unit == 0)
                break;
            text += unit;
        }
        return units(text);
    }
};

// For identifiers the bytes themselves are the value, so both sides go through the same
// CorpusWalk::dotted. The specializations below inherit both overloads and add nothing.
template <class V> struct RawCanonical
{
    static std::string of(V const& v) { return CorpusWalk::dotted(v.rawBuffer(), v.size()); }
    // An empty vector may have a null data pointer, so it is answered here and not passed on.
    static std::string of(Bytes const& b) { return b.empty() ? "" : CorpusWalk::dotted(b.data(), b.size()); }
};

template <> struct Canonical<T::UniversalLabel> : RawCanonical<T::UniversalLabel>
{
};

template <> struct Canonical<T::UUID> : RawCanonical<T::UUID>
{
};

template <> struct Canonical<T::UMID32> : RawCanonical<T::UMID32>
{
};

/// The sets of the independent reading by InstanceUID, and what has been
/// checked against them.
class Reading
{
  public:
    // Indexes the sets by the value of their InstanceUID item. The map holds pointers into file,
    // so the parsed reading must outlive this object. If two sets had the same InstanceUID, the
    // later one would replace the earlier.
    explicit Reading(MiniJson::Value const& file)
    {
        MiniJson::Value const& sets = file["sets"];
        for (std::size_t i = 0; i < sets.size(); ++i)
        {
            // A set without items has no InstanceUID to be found by, so it stays out of the index.
            if (!sets[i].has("items"))
                continue;
            MiniJson::Value const& items = sets[i]["items"];
            for (std::size_t j = 0; j < items.size(); ++j)
                if (items[j]["ul"].asString() == dotted(UL::instanceUID()))
                    byInstanceUID_[items[j]["value"].asString()] = &sets[i];
        }
    }

    static std::string dotted(T::UniversalLabel const& label) { return CorpusWalk::dotted(label.rawBuffer()); }

    /// The item of label in the reading of set, or null.
    MiniJson::Value const* item(Md::MetadataSet const& set, T::UniversalLabel const& label)
    {
        // Null from here has two meanings, that the reading lacks the whole set or that the set
        // lacks this item. The callers cannot tell them apart, which is why the test asks setOf
        // about each walked set at the end.
        MiniJson::Value const* read = setOf(set);
        if (read == nullptr)
            return nullptr;
        MiniJson::Value const& items = (*read)["items"];
        for (std::size_t j = 0; j < items.size(); ++j)
            if (items[j]["ul"].asString() == dotted(label))
                return &items[j];
        return nullptr;
    }

    // Finds the set of the reading that has the same InstanceUID, or null when there is none or
    // when the set has no InstanceUID itself.
    MiniJson::Value const* setOf(Md::MetadataSet const& set)
    {
        if (set.instanceUID() == nullptr)
            return nullptr;
        // The UID is spelled as the keys of the map must be: two lowercase digits per byte without
        // separators, so that byte A3 becomes "a3". Another spelling would make each lookup miss.
        std::string uid;
        for (unsigned short i = 0; i < set.instanceUID()->size(); ++i)
        {
            static char const digits[] = "0123456789abcdef";
            uid += digits[set.instanceUID()->rawBuffer()[i] >> 4];
            uid += digits[set.instanceUID()->rawBuffer()[i] & 15];
        }
        std::map<std::string, MiniJson::Value const*>::const_iterator it = byInstanceUID_.find(uid);
        return it == byInstanceUID_.end() ? nullptr : it->second;
    }

    /// A simple value: read by the accessor exactly when the reading has
    /// it, and equal to its bytes.
    template <class V>
    void value(Md::MetadataSet const& set, T::UniversalLabel const& label, V const* value, char const* what)
    {
        MiniJson::Value const* read = item(set, label);
        if (read == nullptr)
        {
            // Absent on both sides is agreement. It is not added to checked, so a walk that met
            // only absent items would show up in the final count.
            EXPECT_EQ(nullptr, value) << what << " read without an item";
            return;
        }
        EXPECT_NE(nullptr, value) << what << " not read";
        // The expectation above reports the failure but does not stop, so the null must be caught
        // before it is dereferenced.
        if (value == nullptr)
            return;
        EXPECT_EQ(Canonical<V>::of(fromHex((*read)["value"].asString())), Canonical<V>::of(*value)) << what;
        // Counts comparisons made, whether or not they held.
        ++checked;
    }

    /// The items of a batch or array: count and size header, then the items.
    std::vector<Bytes> items(Md::MetadataSet const& set, T::UniversalLabel const& label)
    {
        // An absent item gives an empty list, so the count checks of the callers then demand that
        // the accessor reports zero elements too.
        std::vector<Bytes> result;
        MiniJson::Value const* read = item(set, label);
        if (read == nullptr)
            return result;
        Bytes const bytes = fromHex((*read)["value"].asString());
        // The header is two 32-bit numbers. With count 2 and size 16 the value must be 8 + 2 * 16
        // = 40 bytes, and the items are bytes 8 to 23 and 24 to 39. A value shorter than the
        // header throws in bigEndian.
        unsigned long long const count = bigEndian(bytes, 0, 4);
        unsigned long long const size = bigEndian(bytes, 4, 4);
        EXPECT_EQ(8 + count * size, bytes.size()) << Reading::dotted(label);
        // The second condition stops at the last item that fits, so a count larger than the bytes
        // hold is reported by the expectation above and does not lead past the end.
        for (unsigned long long i = 0; i < count && 8 + (i + 1) * size <= bytes.size(); ++i)
            result.push_back(Bytes(bytes.begin() + 8 + i * size, bytes.begin() + 8 + (i + 1) * size));
        return result;
    }

    /// A strong or weak reference: the set it resolves to has the InstanceUID
    /// the item holds.
    void reference(Md::MetadataSet const& set, T::UniversalLabel const& label, Md::MetadataSet const* target,
                   char const* what)
    {
        MiniJson::Value const* read = item(set, label);
        if (read == nullptr)
        {
            EXPECT_EQ(nullptr, target) << what << " resolved without an item";
            return;
        }
        // A fatal assertion leaves only this function. It protects the dereference below, but
        // callers go on and must test the pointer themselves before they walk the target.
        ASSERT_NE(nullptr, target) << what << " does not resolve";
        EXPECT_EQ(Canonical<T::UUID>::of(fromHex((*read)["value"].asString())),
                  Canonical<T::UUID>::of(*target->instanceUID()))
            << what;
        ++checked;
    }

    /// Item i of a reference collection.
    void referenceAt(Bytes const& item, Md::MetadataSet const* target, char const* what)
    {
        // There is no branch for an absent item as in reference(), because the caller already
        // holds the bytes of an element, so a target must exist.
        ASSERT_NE(nullptr, target) << what << " does not resolve";
        EXPECT_EQ(Canonical<T::UUID>::of(item), Canonical<T::UUID>::of(*target->instanceUID())) << what;
        ++checked;
    }

    // The number of comparisons made against bytes of the reading. The test requires a minimum for
    // each file, so that a walk which finds nothing cannot pass.
    unsigned long long checked = 0;
    /// The sets walked, to see that the walk reached each set of the kinds it
    /// walks.
    std::vector<Md::MetadataSet const*> walked;

  private:
    // Keyed by the InstanceUID in lowercase hex. The pointers belong to the parsed file given to
    // the constructor.
    std::map<std::string, MiniJson::Value const*> byInstanceUID_;
};

/// A trackable set's GenerationUID names an identification of the file.
void walkGeneration(Reading& reading, S::TrackableMetadataSet const& set)
{
    // The accessor gives the identification itself and not the UID, so the UID compared is the one
    // that identification carries. An item whose UID matches no identification leaves generation
    // null, and value() then reports it as not read.
    S::Identification const* generation = set.generation();
    reading.value(set, UL::generationUID(), generation == nullptr ? nullptr : generation->thisGenerationUID(),
                  "generation");
}

// Checks what the components have in common, then what the concrete class adds. A component that
// is neither a source clip nor a timecode component gets the common checks alone, but is still
// recorded as walked.
void walkComponent(Reading& reading, S::StructuralComponent const& component)
{
    reading.walked.push_back(&component);
    walkGeneration(reading, component);
    reading.value(component, UL::dataDefinition(), component.dataDefinition(), "component data definition");
    reading.value(component, UL::duration(), component.duration(), "component duration");
    if (S::SourceClip const* clip = dynamic_cast<S::SourceClip const*>(&component))
    {
        reading.value(*clip, UL::startPosition(), clip->startPosition(), "start position");
        reading.value(*clip, UL::sourcePackageID(), clip->sourcePackageUID(), "source package UID");
        reading.value(*clip, UL::sourceTrackID(), clip->sourceTrack(), "source track ID");
    }
    if (S::TimecodeComponent const* timecode = dynamic_cast<S::TimecodeComponent const*>(&component))
    {
        reading.value(*timecode, UL::roundedTimecodeBase(), timecode->roundedTimecodeBase(), "rounded timecode base");
        reading.value(*timecode, UL::startTimecode(), timecode->startTimecode(), "start timecode");
        reading.value(*timecode, UL::dropFrame(), timecode->dropFrame(), "drop frame");
    }
}

// Checks a track together with its sequence, then hands the components on to walkComponent. The
// sequence has no walker of its own and is recorded here.
void walkTrack(Reading& reading, S::Track const& track)
{
    reading.walked.push_back(&track);
    walkGeneration(reading, track);
    reading.value(track, UL::trackID(), track.trackID(), "track ID");
    reading.value(track, UL::trackNumber(), track.trackNumber(), "track number");
    reading.value(track, UL::trackName(), track.trackName(), "track name");
    // The edit rate and origin are held under different labels in timeline and event tracks, so
    // the class decides which labels are looked up.
    if (S::TimelineTrack const* timeline = dynamic_cast<S::TimelineTrack const*>(&track))
    {
        reading.value(track, UL::editRate(), timeline->editRate(), "edit rate");
        reading.value(track, UL::origin(), timeline->origin(), "origin");
    }
    if (S::EventTrack const* event = dynamic_cast<S::EventTrack const*>(&track))
    {
        reading.value(track, UL::eventEditRate(), event->eventEditRate(), "event edit rate");
        reading.value(track, UL::eventOrigin(), event->eventOrigin(), "event origin");
    }
    S::Sequence const* sequence = track.sequence();
    reading.reference(track, UL::sequence(), sequence, "sequence");
    // If the track has a sequence item, reference() has already reported the failure; without one
    // there is nothing more to check.
    if (sequence == nullptr)
        return;
    reading.walked.push_back(sequence);
    walkGeneration(reading, *sequence);
    reading.value(*sequence, UL::dataDefinition(), sequence->dataDefinition(), "sequence data definition");
    reading.value(*sequence, UL::duration(), sequence->duration(), "sequence duration");
    std::vector<Bytes> const components = reading.items(*sequence, UL::structuralComponents());
    // Must be fatal, because the loop runs to the accessor's count and uses the same index into
    // components. It ends the walk of this track only; walkPackage goes on with the next.
    ASSERT_EQ(components.size(), sequence->structuralComponentsCount());
    for (unsigned int i = 0; i < sequence->structuralComponentsCount(); ++i)
    {
        S::StructuralComponent const* component = sequence->structuralComponent(i);
        reading.referenceAt(components[i], component, "component");
        if (component != nullptr)
            walkComponent(reading, *component);
    }
}

// Checks the package's own values, then each track in the order of the stored references, so
// element i of the accessor must be element i of the item.
void walkPackage(Reading& reading, S::GenericPackage const& package)
{
    reading.walked.push_back(&package);
    walkGeneration(reading, package);
    reading.value(package, UL::packageUID(), package.packageUID(), "package UID");
    reading.value(package, UL::packageName(), package.packageName(), "package name");
    reading.value(package, UL::packageCreationDate(), package.packageCreationDate(), "package creation date");
    reading.value(package, UL::packageModifiedDate(), package.packageModifiedDate(), "package modified date");
    std::vector<Bytes> const tracks = reading.items(package, UL::tracks());
    ASSERT_EQ(tracks.size(), package.tracksCount());
    for (unsigned int i = 0; i < package.tracksCount(); ++i)
    {
        S::Track const* track = package.track(i);
        reading.referenceAt(tracks[i], track, "track");
        if (track == nullptr)
            continue;
        walkTrack(reading, *track);
        // And back: the package finds the track by its ID.
        if (track->trackID() != nullptr)
        {
            // Compares pointers, so the lookup by ID must return this very object and not an equal
            // one. Two tracks with the same ID in one package would fail here, since the lookup
            // returns a single track.
            EXPECT_EQ(track, package.track(*track->trackID()));
        }
    }
}

// The thisGenerationUID checked here is the value walkGeneration compares with the GenerationUID
// items of the other sets.
void walkIdentification(Reading& reading, S::Identification const& identification)
{
    reading.walked.push_back(&identification);
    reading.value(identification, UL::thisGenerationUID(), identification.thisGenerationUID(), "this generation UID");
    reading.value(identification, UL::companyName(), identification.companyName(), "company name");
    reading.value(identification, UL::productName(), identification.productName(), "product name");
    reading.value(identification, UL::productVersion(), identification.productVersion(), "product version");
    reading.value(identification, UL::versionString(), identification.versionString(), "version string");
    reading.value(identification, UL::productUID(), identification.productUID(), "product UID");
    reading.value(identification, UL::modifiedDate(), identification.modifiedDate(), "modification date");
    reading.value(identification, UL::toolkitVersion(), identification.toolkitVersion(), "toolkit version");
    reading.value(identification, UL::platform(), identification.platform(), "platform");
}

void walkEssenceContainerData(Reading& reading, S::EssenceContainerData const& data)
{
    reading.walked.push_back(&data);
    walkGeneration(reading, data);
    reading.value(data, UL::linkedPackageUID(), data.linkedPackageUID(), "linked package UID");
    reading.value(data, UL::indexSID(), data.indexSID(), "index SID");
    reading.value(data, UL::bodySID(), data.bodySID(), "body SID");
    // Without a UID there is no package to look for. If the item exists but was not read, value()
    // has already failed.
    if (data.linkedPackageUID() == nullptr)
        return;
    // The link is by package UID and not by InstanceUID, so Reading::reference does not apply. The
    // UID of the package found is compared with the UID asked for.
    S::GenericPackage const* package = data.linkedPackage();
    ASSERT_NE(nullptr, package) << "the linked package is in the file";
    ASSERT_NE(nullptr, package->packageUID());
    EXPECT_EQ(*data.linkedPackageUID(), *package->packageUID());
}

// Starts from the preface and follows the references down to the other sets. A fatal assertion
// here ends the walk of the file early, and the sets not reached then also make the final count in
// the test fail.
void walkPreface(Reading& reading, S::Preface const& preface)
{
    reading.walked.push_back(&preface);
    walkGeneration(reading, preface);
    reading.value(preface, UL::lastModifiedDate(), preface.lastModifiedDate(), "last modified date");
    reading.value(preface, UL::version(), preface.version(), "version");
    reading.value(preface, UL::objectModelVersion(), preface.objectModelVersion(), "object model version");
    reading.value(preface, UL::operationalPattern(), preface.operationalPattern(), "operational pattern");
    reading.value(preface, UL::isRIPPresent(), preface.isRIPPresent(), "is RIP present");
    // Only the reference is checked. The primary package is walked with the others from the
    // content storage, and walking it here as well would record it twice.
    reading.reference(preface, UL::primaryPackage(), preface.primaryPackage(), "primary package");

    std::vector<Bytes> const containers = reading.items(preface, UL::essenceContainers());
    ASSERT_EQ(containers.size(), preface.essenceContainersCount());
    for (unsigned int i = 0; i < preface.essenceContainersCount(); ++i)
    {
        // The elements are labels and not references, so they are compared directly and no set is
        // looked up.
        EXPECT_EQ(Canonical<T::UniversalLabel>::of(containers[i]),
                  Canonical<T::UniversalLabel>::of(*preface.essenceContainer(i)));
        ++reading.checked;
    }
    std::vector<Bytes> const schemes = reading.items(preface, UL::dmSchemes());
    ASSERT_EQ(schemes.size(), preface.dmSchemesCount());
    for (unsigned int i = 0; i < preface.dmSchemesCount(); ++i)
        EXPECT_EQ(Canonical<T::UniversalLabel>::of(schemes[i]), Canonical<T::UniversalLabel>::of(*preface.dmScheme(i)));

    std::vector<Bytes> const identifications = reading.items(preface, UL::identificationList());
    ASSERT_EQ(identifications.size(), preface.identificationsCount());
    for (unsigned int i = 0; i < preface.identificationsCount(); ++i)
    {
        S::Identification const* identification = preface.identification(i);
        reading.referenceAt(identifications[i], identification, "identification");
        if (identification != nullptr)
            walkIdentification(reading, *identification);
    }

    S::ContentStorage const* storage = preface.contentStorage();
    reading.reference(preface, UL::contentStorage(), storage, "content storage");
    // reference() accepts a missing storage when the item is missing too, but the packages are
    // reached through it, so the walk cannot go on without one.
    ASSERT_NE(nullptr, storage);
    reading.walked.push_back(storage);
    walkGeneration(reading, *storage);
    std::vector<Bytes> const packages = reading.items(*storage, UL::packages());
    ASSERT_EQ(packages.size(), storage->packagesCount());
    for (unsigned int i = 0; i < storage->packagesCount(); ++i)
    {
        S::GenericPackage const* package = storage->package(i);
        reading.referenceAt(packages[i], package, "package");
        if (package == nullptr)
            continue;
        walkPackage(reading, *package);
        if (package->packageUID() != nullptr)
        {
            // The lookup by package UID must lead back to the same object that the index gave.
            EXPECT_EQ(package, storage->package(*package->packageUID()));
        }
    }
    std::vector<Bytes> const data = reading.items(*storage, UL::essenceContainerData());
    ASSERT_EQ(data.size(), storage->essenceContainerDataCount());
    for (unsigned int i = 0; i < storage->essenceContainerDataCount(); ++i)
    {
        S::EssenceContainerData const* container = storage->essenceContainerData(i);
        reading.referenceAt(data[i], container, "essence container data");
        if (container == nullptr)
            continue;
        walkEssenceContainerData(reading, *container);
        if (container->linkedPackageUID() != nullptr)
        {
            // Essence container data is looked up by the UID of the package it links to, so two of
            // them linking to one package would fail here.
            EXPECT_EQ(container, storage->essenceContainerData(*container->linkedPackageUID()));
        }
    }
}

} // namespace

// Runs the walk for each file of the manifest, then checks from the other side that no set of the
// walked kinds was left out.
TEST(StructuralCorpus, EveryFileWalksThroughTheTypedClassesAsItsBytesSay)
{
    CorpusWalk::Corpus corpus;
    // Without the corpus the test is reported as skipped, so a checkout lacking the files does not
    // fail.
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    std::vector<MiniJson::Value> const readings = CorpusWalk::headerMetadata(corpus);
    // The readings are paired with the manifest by position below, so they must come in manifest
    // order. Adding a file to the corpus means raising this number.
    ASSERT_EQ(13u, readings.size());

    for (std::size_t f = 0; f < corpus.manifest().size(); ++f)
    {
        MiniJson::Value const& entry = corpus.manifest()[f];
        SCOPED_TRACE(entry["file"].asString());
        CorpusHeader::Header const header = CorpusHeader::read(corpus.path(entry));
        // Made anew for each file, so that the counts and the walked sets do not carry over. It
        // points into readings and into header, which both outlive it.
        Reading reading(readings[f]);

        S::Preface const* preface = S::findPreface(*header.metadata);
        walkPreface(reading, *preface);
        EXPECT_GT(reading.checked, 20u);

        // The walk reached every preface, identification, content storage,
        // essence container data, package, track, sequence and component.
        unsigned long long walkable = 0;
        // Goes through the stored sets directly and not along references, so a set that nothing
        // refers to is counted as well.
        for (Md::PartitionMetadata::const_iterator it = header.metadata->begin(); it != header.metadata->end(); ++it)
        {
            Md::MetadataSet* set = it->second;
            // The alternatives are joined in one condition so that a set counts once even if it
            // matches several classes. Sets of other kinds are not counted, as the walk does not
            // record them. A new kind added to the walk must be added here too.
            if (dynamic_cast<S::Preface*>(set) || dynamic_cast<S::Identification*>(set) ||
                dynamic_cast<S::ContentStorage*>(set) || dynamic_cast<S::EssenceContainerData*>(set) ||
                dynamic_cast<S::GenericPackage*>(set) || dynamic_cast<S::Track*>(set) ||
                dynamic_cast<S::Sequence*>(set) || dynamic_cast<S::StructuralComponent*>(set))
                ++walkable;
        }
        // The walk records a set each time it reaches it, so a set referenced from two places
        // would make the numbers differ just as a missed one does.
        EXPECT_EQ(walkable, reading.walked.size());
        // Each of them is a set of the reading, so that its values were
        // checked against bytes and not against an absent item.
        for (Md::MetadataSet const* set : reading.walked)
            EXPECT_NE(nullptr, reading.setOf(*set)) << "a set the reading lacks";
    }
}
