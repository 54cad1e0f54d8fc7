// The descriptors of MXF files written by other tools, reached from each
// file's source packages (through multiple descriptors and sub-descriptors),
// read through their typed classes and compared with an independent reading
// of the same items (the corpus sets/<file>.json): every value a descriptor
// accessor gives is the bytes of the item of that label, and a property the
// file lacks reads as absent.

#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/Visitors/GetMetadataSetVisitor.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/J2KCodingStyleDefault.h>
#include <Kavrel/Types/J2KPictureComponent.h>
#include <Kavrel/Types/J2KQuantisationDefault.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/RGBALayout.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "CorpusHeader.h"
#include "CorpusWalk.h"
#include "DescriptorClasses.h"
#include "MiniJson.h"
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Kavrel;
using DescriptorClasses::ConcreteClass;
namespace Md = Kavrel::Metadata;
namespace St = Kavrel::Metadata::Structural;
namespace SV = Kavrel::Metadata::Structural::Visitors;
// Row tables hold each property's label by value in this type, and itemOf() turns it into dotted
// text to look it up in the reading.
typedef Kavrel::Types::UniversalLabel P;
typedef std::vector<unsigned char> Bytes;

namespace
{

/// What each file's source packages lead to, found by hand in its sets: the
/// descriptor classes reached (sorted), and the references among them that
/// name sets of classes no structural class stands for (IAB and private
/// descriptors, audio channel and soundfield group label sub-descriptors).
struct Expected
{
    char const* file;
    // Names are separated by one space, in the order std::sort gives, with a class repeated for
    // each time one of its descriptors is reached. The text must match what joined() builds, so
    // four wave descriptors appear as four names.
    char const* classes;
    // Counts references, not distinct sets: reference() adds one each time it meets a set the
    // library left unresolved.
    unsigned int foreign;
};

// Rows are found by file name, so their order is free. The test also compares the row count with
// the corpus manifest, so a new corpus file needs a row here. An empty class list goes with a file
// whose source packages lead to foreign sets alone.
std::vector<Expected> const EXPECTED = {
    {"asdcp_iab_clip_vbe_2eu.mxf", "", 1},
    {"asdcp_opatom_private_essence.mxf", "", 1},
    {"asdcp_pcm_clip_cbe_48000eu.mxf", "WAVEAudioEssenceDescriptor", 3},
    {"asdcp_rgba_j2k_frame_vbe_24eu.mxf", "JPEG2000PictureSubDescriptor RGBAEssenceDescriptor", 0},
    {"bmx_open_incomplete_header_avc.mxf", "MPEG2VideoDescriptor", 0},
    {"bmx_pcm_null_terminated_strings.mxf", "WAVEAudioEssenceDescriptor", 3},
    {"bmx_utf8_text_no_essence.mxf",
     "AVCSubDescriptor CDCIEssenceDescriptor MultipleDescriptor WAVEAudioEssenceDescriptor "
     "WAVEAudioEssenceDescriptor WAVEAudioEssenceDescriptor WAVEAudioEssenceDescriptor",
     24},
    {"ffmpeg_d10_aes3_2eu.mxf", "AES3AudioEssenceDescriptor MPEG2VideoDescriptor MultipleDescriptor", 0},
    {"ffmpeg_d10_s331m_8ch_3eu.mxf", "CDCIEssenceDescriptor GenericSoundEssenceDescriptor MultipleDescriptor", 0},
    {"ffmpeg_op1a_2997_intra_pcm.mxf", "AES3AudioEssenceDescriptor MPEG2VideoDescriptor MultipleDescriptor", 0},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "AES3AudioEssenceDescriptor MPEG2VideoDescriptor MultipleDescriptor",
     0},
    {"ffmpeg_opatom_dnxhd_1frame.mxf", "CDCIEssenceDescriptor", 0},
    {"ffmpeg_opatom_pcm16.mxf", "WAVEAudioEssenceDescriptor", 0},
};

/// Figures of two files decoded by hand from their items.
struct Figure
{
    char const* file;
    // The concrete class that the set's key names, not the base class whose row reads the
    // property. So storedWidth stands here under MPEG2VideoDescriptor although its row in VALUES
    // names GenericPictureEssenceDescriptor.
    char const* descriptor;
    // The accessor's name as the VALUE macro turns it into text, not the name of the label:
    // linkedTrack, not linkedTrackID.
    char const* property;
    // Written the way text() prints it: rationals as numerator/denominator, integers in decimal,
    // booleans as true or false.
    char const* value;
};

// A class and property pair must occur exactly once in its file's walk, so a descriptor class that
// appears several times in a file cannot be given figures here. Ratios stand as stored, not
// reduced, as 640/360 shows.
std::vector<Figure> const FIGURES = {
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "MPEG2VideoDescriptor", "sampleRate", "25/1"},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "MPEG2VideoDescriptor", "storedWidth", "720"},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "MPEG2VideoDescriptor", "storedHeight", "576"},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "MPEG2VideoDescriptor", "frameLayout", "0"},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "MPEG2VideoDescriptor", "componentDepth", "8"},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "MPEG2VideoDescriptor", "aspectRatio", "5/4"},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "MPEG2VideoDescriptor", "linkedTrack", "2"},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "AES3AudioEssenceDescriptor", "audioSamplingRate", "48000/1"},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "AES3AudioEssenceDescriptor", "channelCount", "2"},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "AES3AudioEssenceDescriptor", "quantizationBits", "24"},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "AES3AudioEssenceDescriptor", "blockAlign", "6"},
    {"ffmpeg_op1a_mpeg2_longgop_pcm_25eu.mxf", "AES3AudioEssenceDescriptor", "lockedUnlocked", "true"},
    {"asdcp_rgba_j2k_frame_vbe_24eu.mxf", "RGBAEssenceDescriptor", "sampleRate", "24/1"},
    {"asdcp_rgba_j2k_frame_vbe_24eu.mxf", "RGBAEssenceDescriptor", "containerDuration", "24"},
    {"asdcp_rgba_j2k_frame_vbe_24eu.mxf", "RGBAEssenceDescriptor", "storedWidth", "640"},
    {"asdcp_rgba_j2k_frame_vbe_24eu.mxf", "RGBAEssenceDescriptor", "storedHeight", "360"},
    {"asdcp_rgba_j2k_frame_vbe_24eu.mxf", "RGBAEssenceDescriptor", "aspectRatio", "640/360"},
};

// ------------------------------------------------------------- the accessors

template <class T>
bool is(Md::MetadataSet const& set)
{
    // The pointer form of the cast gives null on a mismatch where the reference form would throw.
    // It also accepts derived classes, which is what lets a row for a base class serve every
    // concrete descriptor beneath it.
    return dynamic_cast<T const*>(&set) != nullptr;
}

/// A simple property read through its class.
struct ValueRow
{
    char const* name;
    P property;
    // Must be asked before get, whose cast to a reference throws std::bad_cast when the set is not
    // of the row's class.
    std::function<bool(Md::MetadataSet const&)> applies;
    // Gives null when the set has no such property; the walk compares that with the item's absence
    // from the reading.
    std::function<Types::SimpleDataType const*(Md::MetadataSet const&)> get;
};

// The accessor and label are separate arguments because their names can differ.
// VALUE(FileDescriptor, linkedTrack, linkedTrackID) makes a row named "linkedTrack" that looks up
// the linkedTrackID() label and calls linkedTrack() on the set.
#define VALUE(Class, name, label)                                                                                    \
    ValueRow                                                                                                         \
    {                                                                                                                \
        #name, Kavrel::Metadata::Structural::StructuralMetadataULs::label(), is<St::Class>, [](Md::MetadataSet const& s) -> Types::SimpleDataType const* {               \
            return dynamic_cast<St::Class const&>(s).name();                                                         \
        }                                                                                                            \
    }

// Several rows groups can apply to one set: an MPEG2VideoDescriptor is read through the file,
// generic picture, CDCI and MPEG-2 rows. A property without a row is not compared, so a new
// accessor is covered once it is listed here.
std::vector<ValueRow> const VALUES = {
    VALUE(FileDescriptor, linkedTrack, linkedTrackID),
    VALUE(FileDescriptor, sampleRate, sampleRate),
    VALUE(FileDescriptor, containerDuration, containerDuration),
    VALUE(FileDescriptor, essenceContainer, essenceContainer),
    VALUE(FileDescriptor, codec, codec),
    VALUE(GenericPictureEssenceDescriptor, storedWidth, storedWidth),
    VALUE(GenericPictureEssenceDescriptor, storedHeight, storedHeight),
    VALUE(GenericPictureEssenceDescriptor, sampledWidth, sampledWidth),
    VALUE(GenericPictureEssenceDescriptor, sampledHeight, sampledHeight),
    VALUE(GenericPictureEssenceDescriptor, displayWidth, displayWidth),
    VALUE(GenericPictureEssenceDescriptor, displayHeight, displayHeight),
    VALUE(GenericPictureEssenceDescriptor, frameLayout, frameLayout),
    VALUE(GenericPictureEssenceDescriptor, aspectRatio, aspectRatio),
    VALUE(GenericPictureEssenceDescriptor, pictureEssenceCoding, pictureEssenceCoding),
    VALUE(CDCIEssenceDescriptor, componentDepth, componentDepth),
    VALUE(CDCIEssenceDescriptor, horizontalSubsampling, horizontalSubsampling),
    VALUE(CDCIEssenceDescriptor, verticalSubsampling, verticalSubsampling),
    VALUE(RGBAEssenceDescriptor, pixelLayout, pixelLayout),
    VALUE(MPEG2VideoDescriptor, bitRate, bitRate),
    VALUE(MPEG2VideoDescriptor, profileAndLevel, profileAndLevel),
    VALUE(GenericSoundEssenceDescriptor, audioSamplingRate, audioSamplingRate),
    VALUE(GenericSoundEssenceDescriptor, lockedUnlocked, lockedUnlocked),
    VALUE(GenericSoundEssenceDescriptor, channelCount, channelCount),
    VALUE(GenericSoundEssenceDescriptor, quantizationBits, quantizationBits),
    VALUE(WAVEAudioEssenceDescriptor, blockAlign, blockAlign),
    VALUE(WAVEAudioEssenceDescriptor, avgBps, avgBps),
    VALUE(AVCSubDescriptor, avcProfile, avcProfile),
    VALUE(AVCSubDescriptor, avcLevel, avcLevel),
    VALUE(JPEG2000PictureSubDescriptor, rsiz, rsiz),
    VALUE(JPEG2000PictureSubDescriptor, xsiz, xsiz),
    VALUE(JPEG2000PictureSubDescriptor, ysiz, ysiz),
    VALUE(JPEG2000PictureSubDescriptor, csiz, csiz),
    VALUE(JPEG2000PictureSubDescriptor, codingStyleDefault, codingStyleDefault),
    VALUE(JPEG2000PictureSubDescriptor, quantisationDefault, quantisationDefault),
};

#undef VALUE

/// An array of values read through its class.
struct ItemsRow
{
    char const* name;
    P property;
    std::function<bool(Md::MetadataSet const&)> applies;
    std::function<unsigned int(Md::MetadataSet const&)> count;
    // The index must be below what count returns for the same set; collection() keeps to that.
    std::function<Types::SimpleDataType const*(Md::MetadataSet const&, unsigned int)> item;
};

// Here count names the accessor that gives the number of items and name the one that takes an
// index, so the two must belong to the same collection.
#define ITEMS(Class, count, name, label)                                                                             \
    ItemsRow                                                                                                         \
    {                                                                                                                \
        #name, Kavrel::Metadata::Structural::StructuralMetadataULs::label(), is<St::Class>,                                                                              \
            [](Md::MetadataSet const& s) { return dynamic_cast<St::Class const&>(s).count(); },                      \
            [](Md::MetadataSet const& s, unsigned int i) -> Types::SimpleDataType const* {                           \
                return dynamic_cast<St::Class const&>(s).name(i);                                                    \
            }                                                                                                        \
    }

std::vector<ItemsRow> const ITEMS_ROWS = {
    ITEMS(GenericPictureEssenceDescriptor, videoLineMapCount, videoLineMap, videoLineMap),
    ITEMS(AES3AudioEssenceDescriptor, channelStatusModeCount, channelStatusMode, channelStatusMode),
    ITEMS(JPEG2000PictureSubDescriptor, j2KPictureComponentCount, j2KPictureComponent, pictureComponentSizing),
};

#undef ITEMS

/// An array of strong references read through its class.
struct ReferencesRow
{
    char const* name;
    P property;
    std::function<bool(Md::MetadataSet const&)> applies;
    std::function<unsigned int(Md::MetadataSet const&)> count;
    // May give null for a reference the library could not resolve. That is a result to be judged
    // by reference(), not an error in itself.
    std::function<Md::MetadataSet*(Md::MetadataSet const&, unsigned int)> item;
};

#define REFERENCES(Class, count, name, label)                                                                        \
    ReferencesRow                                                                                                    \
    {                                                                                                                \
        #name, Kavrel::Metadata::Structural::StructuralMetadataULs::label(), is<St::Class>,                                                                              \
            [](Md::MetadataSet const& s) { return dynamic_cast<St::Class const&>(s).count(); },                      \
            [](Md::MetadataSet const& s, unsigned int i) -> Md::MetadataSet* {                                       \
                return dynamic_cast<St::Class const&>(s).name(i);                                                    \
            }                                                                                                        \
    }

// These rows carry the walk from one descriptor to the next. Mind the labels, whose names lie
// close together: subDescriptor belongs to subDescriptorUIDs, while linkedSubDescriptor belongs to
// subDescriptors.
std::vector<ReferencesRow> const REFERENCES_ROWS = {
    REFERENCES(MultipleDescriptor, subDescriptorsCount, subDescriptor, subDescriptorUIDs),
    REFERENCES(GenericDescriptor, linkedSubDescriptorsCount, linkedSubDescriptor, subDescriptors),
};

#undef REFERENCES

// ---------------------------------------------------------- the json reading

/// The bytes of hexadecimal text, dots between bytes allowed.
Bytes hex(std::string text)
{
    // With the dots gone, text such as "06.0e" becomes "060e" and can be read in steps of two
    // digits, so dotted keys and plain item values share this function.
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    Bytes bytes;
    // The bound i + 1 keeps both digits of a pair inside the text, and empty text gives no bytes.
    // For "060e" the pairs start at 0 and 2 and give the bytes 6 and 14. Text that is not
    // hexadecimal makes std::stoul throw.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

unsigned int be32(Bytes const& bytes, std::size_t at)
{
    // Most significant byte first: 00 00 02 d0 gives 2 * 256 + 208 = 720. The bytes are widened to
    // unsigned before the shift, since a byte of 0x80 or more shifted by 24 would not fit a signed
    // int. Reading past the end throws through at().
    return unsigned(bytes.at(at)) << 24 | unsigned(bytes.at(at + 1)) << 16 | unsigned(bytes.at(at + 2)) << 8 |
           bytes.at(at + 3);
}

/// One set of the independent reading: its key and its items by label.
struct JsonSet
{
    std::string key;
    // The labels are keyed by their text in the JSON, which has to be spelled as
    // CorpusWalk::dotted() spells it, or itemOf() would take the item for absent.
    std::map<std::string, Bytes> items;
};

/// The sets of a file's reading by InstanceUID (hex).
std::map<std::string, JsonSet> setsByUID(MiniJson::Value const& file)
{
    std::map<std::string, JsonSet> sets;
    MiniJson::Value const& list = file["sets"];
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        MiniJson::Value const& set = list[i];
        // An entry without items has no InstanceUID to be found by, so it cannot be the target of
        // a reference.
        if (!set.has("items"))
            continue;
        JsonSet json;
        json.key = set["key"].asString();
        std::string uid;
        MiniJson::Value const& items = set["items"];
        for (std::size_t j = 0; j < items.size(); ++j)
        {
            // Assignment means that a label occurring twice in one set keeps its last value.
            json.items[items[j]["ul"].asString()] = hex(items[j]["value"].asString());
            // 3c0a is the local tag of InstanceUID in MXF. The value is kept as the JSON's own
            // text, so it must be lower-case hexadecimal without dots to match the keys hexOf()
            // makes for lookups.
            if (items[j]["tag"].asString() == "3c0a")
                uid = items[j]["value"].asString();
        }
        // The set is stored after all its items are read, because the InstanceUID may come
        // anywhere among them.
        if (!uid.empty())
            sets[uid] = json;
    }
    return sets;
}

std::string dotted(Types::UniversalLabel const& label)
{
    return CorpusWalk::dotted(label.rawBuffer());
}

std::string hexOf(unsigned char const* bytes, std::size_t size)
{
    // Lower case matters: the result is used as a key into the map that setsByUID() fills, as well
    // as in messages.
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
    {
        // The high half of the byte comes first, so 0x3c gives '3' and then 'c'.
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

Bytes bytesOf(Types::SimpleDataType const& value)
{
    // Comparing the serialized form checks a value without interpreting it, so one comparison
    // serves integers, rationals, labels and structures alike.
    return Bytes(value.rawBuffer(), value.rawBuffer() + value.serializedSize());
}

/// The bytes of the item of property in json; null when the set lacks it.
Bytes const* itemOf(JsonSet const& json, P property)
{
    auto item = json.items.find(dotted(property));
    // The pointer leads into json and is good while that set stays unchanged. An item that is
    // present but empty gives a pointer to an empty vector, which differs from null.
    return item == json.items.end() ? nullptr : &item->second;
}

/// A value as the figures table writes it.
std::string text(Types::SimpleDataType const& value)
{
    std::ostringstream out;
    // The value arrives as its base type, so its real type is tried case by case. UInt8 is widened
    // before printing, since a stream would write an unsigned char as a character. A type not
    // listed, such as a label, falls through to hexadecimal.
    if (Types::Rational const* r = dynamic_cast<Types::Rational const*>(&value))
        out << r->numerator() << '/' << r->denominator();
    else if (Types::UInt32 const* u32 = dynamic_cast<Types::UInt32 const*>(&value))
        out << u32->value();
    else if (Types::UInt16 const* u16 = dynamic_cast<Types::UInt16 const*>(&value))
        out << u16->value();
    else if (Types::UInt8 const* u8 = dynamic_cast<Types::UInt8 const*>(&value))
        out << unsigned(u8->value());
    else if (Types::Int64 const* i64 = dynamic_cast<Types::Int64 const*>(&value))
        out << i64->value();
    else if (Types::Boolean const* b = dynamic_cast<Types::Boolean const*>(&value))
        out << (b->value() ? "true" : "false");
    else
        out << hexOf(value.rawBuffer(), value.serializedSize());
    return out.str();
}

/// What the walk of one file found.
struct Walk
{
    // Gains an entry at each visit, in walk order; joined() sorts a copy before the comparison.
    std::vector<std::string> classes;
    unsigned int foreign = 0;
    // Identifies sets by address, so the pointers are meaningful while the header that was walked
    // is alive.
    std::set<Md::MetadataSet const*> reached;
    /// (descriptor class, property) to the value's text.
    std::multimap<std::pair<std::string, std::string>, std::string> figures;
};

// Walks the descriptors depth first, following the library's objects and the independent reading
// side by side. reference() pairs a set with its JSON counterpart, descriptor() compares the two,
// and collection() feeds the references it finds back to reference(). Results gather in a Walk
// owned by the caller.
class DescriptorWalker
{
public:
    // Both arguments are kept by reference and must outlive the walker.
    DescriptorWalker(std::map<std::string, JsonSet> const& json, Walk& walk) : json_(json), walk_(walk) {}

    /// A reference to uid that the library resolved to set (null when it did
    /// not): a set of a class no structural class stands for must be all it
    /// names.
    void reference(Md::MetadataSet* set, std::string const& uid)
    {
        // Traces stack up through the recursion, so a failure deep in the tree shows the chain of
        // sets that led to it.
        SCOPED_TRACE("set " + uid);
        auto found = json_.find(uid);
        // A failed ASSERT returns from this function alone. The branch below this reference is
        // dropped, while the caller carries on with its other references.
        ASSERT_TRUE(found != json_.end()) << "the reading names no such set";
        if (set == nullptr)
        {
            // The key has to come from the reading, because there is no object to ask for it. If
            // the key does belong to a known descriptor class, the library should have resolved
            // the reference, and the null is a failure.
            EXPECT_EQ(nullptr, DescriptorClasses::classOfKey(KLV::Key(hex(found->second.key).data())))
                << "a set of a structural class " << found->second.key << " does not resolve";
            ++walk_.foreign;
            return;
        }
        // Confirms that the library resolved the reference to the set it names, before the two
        // readings are compared item by item. The 16 is the size of a UUID in bytes.
        ASSERT_EQ(uid, hexOf(set->instanceUID()->rawBuffer(), 16));
        descriptor(*set, found->second);
    }

private:
    void descriptor(Md::MetadataSet& set, JsonSet const& json)
    {
        ConcreteClass const* concrete = DescriptorClasses::classOfKey(set.key());
        ASSERT_NE(nullptr, concrete) << "a reference to " << json.key << " reaches no descriptor class";
        SCOPED_TRACE(concrete->name);
        // Compares the exact dynamic type. A dynamic_cast would also pass for an object of a class
        // derived from the expected one.
        EXPECT_TRUE(typeid(set) == concrete->type) << "the set reads through the class of its key";
        EXPECT_EQ(json.key, CorpusWalk::dotted(set.key().rawBuffer()));
        // Recorded before the properties are read, so a set whose values fail still counts as
        // visited and does not cause a second failure in the class list.
        walk_.classes.push_back(concrete->name);
        walk_.reached.insert(&set);

        for (ValueRow const& row : VALUES)
        {
            if (!row.applies(set))
                continue;
            SCOPED_TRACE(row.name);
            Types::SimpleDataType const* value = row.get(set);
            Bytes const* item = itemOf(json, row.property);
            if (item == nullptr)
            {
                // Absence must show as null: an accessor that returned a default value would fail
                // here.
                EXPECT_EQ(nullptr, value) << "a property the file lacks";
                continue;
            }
            // Guards the dereferences that follow. On failure it leaves descriptor() altogether,
            // so this set's remaining rows and its sub-descriptors are not examined.
            ASSERT_NE(nullptr, value) << "a property the file has";
            EXPECT_EQ(*item, bytesOf(*value));
            walk_.figures.insert({{concrete->name, row.name}, text(*value)});
        }

        for (ItemsRow const& row : ITEMS_ROWS)
        {
            if (!row.applies(set))
                continue;
            SCOPED_TRACE(row.name);
            // The count is read through the class first, and collection() checks it against the
            // file before any item is asked for by index.
            collection(json, row.property, row.count(set), [&](unsigned int i, Bytes const& item) {
                EXPECT_EQ(item, bytesOf(*row.item(set, i))) << "item " << i;
            });
        }

        for (ReferencesRow const& row : REFERENCES_ROWS)
        {
            if (!row.applies(set))
                continue;
            SCOPED_TRACE(row.name);
            collection(json, row.property, row.count(set), [&](unsigned int i, Bytes const& item) {
                // Each reference is the 16-byte InstanceUID of its target. A failure here returns
                // from the lambda, so the loop in collection() goes on to the next item.
                ASSERT_EQ(16u, item.size());
                // The recursive step: the library's resolved pointer is paired with the identifier
                // stored in the file at the same index.
                reference(row.item(set, i), hexOf(item.data(), item.size()));
            });
        }
    }

    /// Calls each with every item of the collection of property in json (its
    /// bytes after the count and the item size), once count is seen to be the
    /// file's; a collection the file lacks must count 0.
    template <class Each>
    static void collection(JsonSet const& json, P property, unsigned int count, Each each)
    {
        Bytes const* bytes = itemOf(json, property);
        // The first four bytes of a collection hold its item count. Stopping on a mismatch keeps
        // the loop from asking for items that either side lacks, and since an absent collection
        // must count 0, the loop never dereferences a null bytes.
        ASSERT_EQ(bytes == nullptr ? 0u : be32(*bytes, 0), count);
        // The item size follows the count. With a count of 2 and a size of 16, the items take
        // bytes 8 to 23 and 24 to 39.
        unsigned int const size = bytes == nullptr ? 0u : be32(*bytes, 4);
        for (unsigned int i = 0; i < count; ++i)
            each(i, Bytes(bytes->begin() + 8 + i * size, bytes->begin() + 8 + (i + 1) * size));
    }

    std::map<std::string, JsonSet> const& json_;
    Walk& walk_;
};

// Takes the names by value so that sorting leaves the walk's own list as it was. An empty list
// gives empty text, which matches the rows of EXPECTED that name no class.
std::string joined(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    std::string text;
    for (std::string const& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

} // namespace

TEST(DescriptorCorpus, EveryDescriptorOfTheFilePackagesReadsTheBytesOfItsItems)
{
    CorpusWalk::Corpus corpus;
    // Without the corpus on disk the test is reported as skipped, not as passed or failed.
    if (!corpus.available())
        GTEST_SKIP() << "no corpus at " << corpus.directory();
    ASSERT_EQ(EXPECTED.size(), corpus.manifest().size()) << "the table lists every corpus file";
    // Used by position: readings[f] must belong to the manifest's entry f.
    std::vector<MiniJson::Value> const readings = CorpusWalk::headerMetadata(corpus);

    for (std::size_t f = 0; f < corpus.manifest().size(); ++f)
    {
        MiniJson::Value const& entry = corpus.manifest()[f];
        std::string const file = entry["file"].asString();
        SCOPED_TRACE(file);
        Expected const* expected = nullptr;
        for (Expected const& e : EXPECTED)
            if (file == e.file)
                expected = &e;
        // Unlike the assertions inside the walker, one that fails in the test body itself ends the
        // test, and the files after this one are not examined.
        ASSERT_NE(nullptr, expected) << "a corpus file the table lacks";

        // Held for the whole iteration, because walk.reached keeps plain pointers to sets taken
        // from this metadata.
        CorpusHeader::Header const header = CorpusHeader::read(corpus.path(entry));
        std::map<std::string, JsonSet> const json = setsByUID(readings[f]);
        Walk walk;
        DescriptorWalker walker(json, walk);

        unsigned int packages = 0;
        for (Md::PartitionMetadata::const_iterator it = header.metadata->begin(); it != header.metadata->end(); ++it)
        {
            // A fresh visitor for each set, so that a source package found earlier cannot be
            // mistaken for the current one. Its get() stays null for a set of another kind.
            SV::GetMetadataSetVisitor<St::SourcePackage> narrow;
            it->second->accept(narrow);
            if (narrow.get() == nullptr)
                continue;
            ++packages;
            // The package's own entry in the reading supplies the descriptor's identifier
            // independently of the library. at() throws if the reading has no such package.
            JsonSet const& package = json.at(hexOf(narrow.get()->instanceUID()->rawBuffer(), 16));
            Bytes const* descriptor = itemOf(package, Kavrel::Metadata::Structural::StructuralMetadataULs::descriptor());
            ASSERT_NE(nullptr, descriptor) << "a source package without descriptor";
            // The walk starts at each package's single descriptor; a file with several packages
            // adds all their results to the same Walk.
            walker.reference(narrow.get()->descriptor(), hexOf(descriptor->data(), descriptor->size()));
        }
        // Without a source package the loop would check nothing, and a file expected to have no
        // classes and no foreign sets could pass unexamined.
        EXPECT_LT(0u, packages);

        EXPECT_EQ(expected->classes, joined(walk.classes));
        EXPECT_EQ(expected->foreign, walk.foreign);

        // No descriptor of the file is left out of the walk.
        for (Md::PartitionMetadata::const_iterator it = header.metadata->begin(); it != header.metadata->end(); ++it)
        {
            // Can be judged only after all packages are walked. It looks from the other side, over
            // all sets of the header, and finds descriptors that no reference led to.
            if (DescriptorClasses::classOfKey(it->second->key()) != nullptr)
            {
                EXPECT_EQ(1u, walk.reached.count(it->second)) << CorpusWalk::dotted(it->first.rawBuffer());
            }
        }

        for (Figure const& figure : FIGURES)
        {
            if (file != figure.file)
                continue;
            SCOPED_TRACE(std::string(figure.descriptor) + "::" + figure.property);
            auto range = walk.figures.equal_range({figure.descriptor, figure.property});
            // Both a missing value and an ambiguous one fail here, and the check must come before
            // range.first is dereferenced, which is not allowed for an empty range.
            ASSERT_EQ(1, std::distance(range.first, range.second));
            EXPECT_EQ(figure.value, range.first->second);
        }
    }
}
