// kavrel-info: what an MXF file holds, as the library reads it.
//
//     kavrel-info [--md5] [--json] FILE...
//
// For each file: its partitions, operational pattern, packages and tracks;
// with --md5 every essence track of the material package is read to its end
// and its edit units, bytes and the MD5 of its essence bytes in file order are
// printed. A file that cannot be read gets the library's message on stderr and
// the exit status 1; the other files are still reported.

#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/EssenceReader.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MetaMetadata/Dictionary.h>
#include <Kavrel/MetaMetadata/MetaMetadataSet.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/MetadataSet.h>
#include <Kavrel/Metadata/ReferenceElement.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/FileDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericDescriptor.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/PackageHelpers.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/Track.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/Reference.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UniversalLabel.h>

#include "../common/MD5.h"
#include "../common/Text.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Kavrel;
namespace S = Kavrel::Metadata::Structural;
using KavrelTools::json;
using KavrelTools::narrow;

namespace
{

// Filled by position in inspect, so the order of the members must match the braces there.
struct PartitionFacts
{
    // The offset the partition pack states for itself, not one measured while reading.
    unsigned long long offset;
    std::string kind;
    std::string status;
    unsigned int bodySID;
    unsigned int indexSID;
};

// The defaults are what gets reported when the file lacks the item, so describeTrack and digest
// only set what they find.
struct TrackFacts
{
    unsigned int trackID = 0;
    bool hasTrackNumber = false;
    unsigned int trackNumber = 0;
    std::string kind = "other";
    std::string editRate;
    // In edit units as the sequence gives it; -1 means no duration was found, and both printers
    // show it as it is.
    long long duration = -1;
    std::string descriptor;
    // Set by digest only for tracks that delivered at least one unit; the printers show the three
    // values below only when it is set.
    bool digested = false;
    long long editUnits = 0;
    unsigned long long bytes = 0;
    std::string md5;
};

struct PackageFacts
{
    std::string kind;
    std::string umid;
    std::string name;
    std::vector<TrackFacts> tracks;
};

// All that is reported for one file, gathered by inspect before anything is printed.
struct FileFacts
{
    std::string path;
    std::string operationalPattern;
    std::string operationalPatternLabel;
    std::vector<PartitionFacts> partitions;
    // Stays empty when the header metadata leads to no content storage.
    std::vector<PackageFacts> packages;
};

std::string dotted(Types::UniversalLabel const& label)
{
    return narrow(label.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
}

/// The name SMPTE gives an operational pattern label: OP1a to OP3c from the
/// item and package complexity bytes, OPAtom from its own; the label's bytes
/// otherwise.
std::string operationalPatternName(Types::UniversalLabel const& label)
{
    unsigned char const* b = label.rawBuffer();
    // Byte 7, the version, is left out of the comparison, so labels that differ only there get the
    // same name.
    static unsigned char const prefix[12] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x00, 0x0d, 0x01, 0x02, 0x01};
    for (int i = 0; i < 12; ++i)
        if (i != 7 && b[i] != prefix[i])
            return "unknown";
    if (b[12] == 0x10)
        return "OPAtom";
    // Byte 12 gives the digit and byte 13 the letter: 1 and 1 make OP1a, 3 and 2 make OP3b. Values
    // outside 1 to 3 fall through to unknown, while inspect keeps the whole label in
    // operationalPatternLabel.
    if (b[12] >= 1 && b[12] <= 3 && b[13] >= 1 && b[13] <= 3)
        return "OP" + std::to_string(b[12]) + static_cast<char>('a' + b[13] - 1);
    return "unknown";
}

char const* kindName(Packs::PartitionPack const& pack)
{
    switch (pack.partitionKind())
    {
    case Packs::PartitionPack::HEADER_PARTITION:
        return "header";
    case Packs::PartitionPack::BODY_PARTITION:
        // Only a body partition is asked whether it carries a generic stream; a header or footer
        // keeps its plain name.
        return pack.isGenericStreamsPartition() ? "generic stream" : "body";
    case Packs::PartitionPack::FOOTER_PARTITION:
        return "footer";
    }
    return "unknown";
}

// The two flags are independent, so four texts are possible, such as "open complete" or "closed
// incomplete".
std::string statusName(Packs::PartitionPack const& pack)
{
    return std::string(pack.isOpen() ? "open" : "closed") + (pack.isComplete() ? " complete" : " incomplete");
}

/// Data definitions compare as SMPTE registers them: the version byte aside.
bool sameLabel(Types::UniversalLabel const* a, Types::UniversalLabel const& b)
{
    // A missing label matches nothing, which lets trackKind pass its pointer on unchecked.
    if (a == nullptr)
        return false;
    unsigned char const* x = a->rawBuffer();
    unsigned char const* y = b.rawBuffer();
    for (int i = 0; i < 16; ++i)
        if (i != 7 && x[i] != y[i])
            return false;
    return true;
}

// Goes by the data definition of the track's sequence alone. A track without a sequence, or whose
// sequence has no definition, fails every comparison and ends as "other".
std::string trackKind(S::Track const& track)
{
    S::Sequence const* sequence = track.sequence();
    Types::UniversalLabel const* d = sequence == nullptr ? nullptr : sequence->dataDefinition();
    typedef S::DataDefinitionULs D;
    if (sameLabel(d, D::picture()))
        return "picture";
    if (sameLabel(d, D::audio()))
        return "sound";
    if (sameLabel(d, D::data()) || sameLabel(d, D::auxiliaryData()) || sameLabel(d, D::parsedText()))
        return "data";
    if (sameLabel(d, D::timecode12MActive()) || sameLabel(d, D::timecode12MInactive()) ||
        sameLabel(d, D::timecode309M()))
        return "timecode";
    return "other";
}

/// The class of a set as the dictionary names it; the key for a class the
/// dictionary does not name.
std::string className(Metadata::MetadataSet const& set)
{
    MetaMetadata::MetaMetadataSet const* meta = set.metaMetadataSet();
    if (meta != nullptr)
        for (MetaMetadata::PropertyMap::PropertyIterator i = meta->propertiesBegin(); i != meta->propertiesEnd(); ++i)
            if (i->first == L"name" || i->first == L"Symbol")
                return narrow(i->second.c_str());
    return narrow(set.key().toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
}

/// The file package track a material package track's first clip names.
S::Track* sourceTrackOf(S::Track const& track)
{
    S::Sequence const* sequence = track.sequence();
    if (sequence == nullptr)
        return nullptr;
    // Components that are not source clips, or that name no source track, are passed over, as are
    // clips whose package does not resolve. The first clip with a package settles the result;
    // later ones are not consulted.
    for (unsigned int i = 0; i < sequence->structuralComponentsCount(); ++i)
    {
        S::SourceClip const* clip = dynamic_cast<S::SourceClip const*>(sequence->structuralComponent(i));
        if (clip == nullptr || clip->sourceTrack() == nullptr)
            continue;
        S::GenericPackage* package = clip->sourcePackage();
        if (package != nullptr)
            return package->track(*clip->sourceTrack());
    }
    return nullptr;
}

// Finds the owner by comparing track addresses, so the track must be the very object the storage
// holds, not a copy. Null means either that no package holds it or that its holder is not a source
// package; describeTrack relies on the second case to recognise material package tracks.
S::SourcePackage const* packageOf(S::Track const& track, S::ContentStorage const& storage)
{
    for (unsigned int p = 0; p < storage.packagesCount(); ++p)
    {
        S::GenericPackage const* package = storage.package(p);
        for (unsigned int t = 0; package != nullptr && t < package->tracksCount(); ++t)
            if (package->track(t) == &track)
                return dynamic_cast<S::SourcePackage const*>(package);
    }
    return nullptr;
}

/// The set a package's descriptor reference names when the library reads it
/// as no descriptor of its own (a class no structural class stands for, or
/// one the dictionary lacks); null when it names none.
Metadata::MetadataSet const* describedBy(S::SourcePackage const& package)
{
    Metadata::ReferenceElement const* reference =
        dynamic_cast<Metadata::ReferenceElement const*>(package.find(S::StructuralMetadataULs::descriptor()));
    if (reference == nullptr || reference->value() == nullptr || package.owner() == nullptr)
        return nullptr;
    // The reference holds only an instance UID, so the set is looked up by it among all sets of
    // the same owner.
    std::vector<Metadata::MetadataSet*> const named =
        package.owner()->find(S::StructuralMetadataULs::instanceUID(), reference->value()->uuid());
    // A set that was read as a descriptor is left out here: describeTrack asks
    // fileDescriptorForTrack first and comes here only when that finds nothing.
    if (named.empty() || dynamic_cast<S::GenericDescriptor const*>(named.front()) != nullptr)
        return nullptr;
    return named.front();
}

// Kind, edit rate and duration are taken from the track itself, even for a material package track;
// only the track number and the descriptor come from the file package behind it.
void describeTrack(S::Track const& track, S::ContentStorage const& storage, TrackFacts& facts)
{
    if (track.trackID() != nullptr)
        facts.trackID = track.trackID()->value();
    facts.kind = trackKind(track);
    // Only timeline tracks have an edit rate here. The text "25/1" is parsed back into numbers by
    // digest, so the two must agree on its form.
    if (S::TimelineTrack const* timeline = dynamic_cast<S::TimelineTrack const*>(&track))
        if (timeline->editRate() != nullptr)
            facts.editRate = std::to_string(timeline->editRate()->numerator()) + "/" +
                             std::to_string(timeline->editRate()->denominator());
    if (track.sequence() != nullptr && track.sequence()->duration() != nullptr)
        facts.duration = track.sequence()->duration()->value();

    // The essence track of the file package gives number and descriptor;
    // a material package track finds it through its clip.
    S::Track const* essence = &track;
    S::SourcePackage const* package = packageOf(track, storage);
    if (package == nullptr)
    {
        // Not a source package's track: follow its clip to one and look up the package holding
        // that. Either step may fail, leaving package null.
        essence = sourceTrackOf(track);
        package = essence == nullptr ? nullptr : packageOf(*essence, storage);
    }
    if (essence != nullptr && essence->trackNumber() != nullptr)
    {
        facts.hasTrackNumber = true;
        facts.trackNumber = essence->trackNumber()->value();
    }
    // The descriptor is looked up by track ID within the package, so all three are needed; what
    // was found so far stays.
    if (package == nullptr || essence == nullptr || essence->trackID() == nullptr)
        return;
    if (S::FileDescriptor const* descriptor = S::fileDescriptorForTrack(*package, essence->trackID()->value()))
        facts.descriptor = className(*descriptor);
    else if (Metadata::MetadataSet const* named = describedBy(*package))
        facts.descriptor = className(*named);
}

/// Reads every essence track of the material package to its end.
void digest(MXFIO::Reader2& reader, S::Preface const& preface, S::GenericPackage const& material,
            unsigned long long fileSize, std::string const& path, PackageFacts& facts)
{
    MXFIO::EssenceReader essence(reader, preface, material, false, false,
                                 Templates::SharedPtr<MXFIO::ContentStorageProfile>());
    std::map<unsigned int, KavrelTools::MD5> md5;
    // Durations are summed as exact fractions, since adding rates such as 1001/30000 in floating
    // point would drift over a long track.
    typedef Templates::Rational<long long> Seconds;
    std::map<unsigned int, Seconds> seconds;
    std::map<unsigned int, unsigned long long> bytes;
    // Elements are read through this 1 MiB buffer, so a clip-wrapped track is never held whole.
    std::vector<unsigned char> buffer(1 << 20);
    // Progress is shown only for files above 100,000,000 bytes, and only when stderr is a
    // terminal, so that logs stay free of it.
    bool const progress = fileSize > 100ull * 1000 * 1000 && isatty(2);
    int shown = -1;

    MXFIO::EssenceReader::ElementEditUnit unit;
    // One pass serves all tracks: units arrive interleaved and are sorted into the maps by track
    // ID. A unit without a packet marks the end.
    for (;;)
    {
        essence.nextElementEditUnit(0, unit);
        if (!unit.editUnit.packet)
            break;
        KLV::Packet& packet = *unit.editUnit.packet;
        KavrelTools::MD5& sum = md5[unit.trackID];
        unsigned long long& count = bytes[unit.trackID];
        // Has no step of its own; left shrinks by what was really read. A value that ends early
        // stops the loop at got == 0, and only the bytes received are counted and digested.
        for (unsigned long long left = packet.length(); left > 0;)
        {
            unsigned long long const got = packet.value().read(buffer.data(), left < buffer.size() ? left : buffer.size());
            if (got == 0)
                break;
            sum.update(buffer.data(), got);
            count += got;
            left -= got;
        }
        // emplace inserts 0/1 at the first unit of a track and otherwise returns the entry already
        // there, so the addition works in both cases.
        seconds.emplace(unit.trackID, Seconds(0, 1)).first->second += unit.duration;
        if (progress)
        {
            // The position of the element's key within the file serves as the measure, and the
            // line is rewritten only when the whole percentage changes.
            int const percent = static_cast<int>(100.0 * packet.keyAbsoluteOffset() / fileSize);
            if (percent != shown)
            {
                std::fprintf(stderr, "\r%s: %d%%", path.c_str(), percent);
                shown = percent;
            }
        }
    }
    if (progress)
        std::fprintf(stderr, "\r%s: done\n", path.c_str());

    for (TrackFacts& track : facts.tracks)
    {
        // find, not the index operator, which would create an entry and report the digest of no
        // data for a track that delivered nothing.
        if (md5.find(track.trackID) == md5.end())
            continue;
        track.digested = true;
        track.bytes = bytes[track.trackID];
        track.md5 = md5[track.trackID].hex();
        // Edit units of the track: its seconds read at its own edit rate.
        int num = 0, den = 0;
        // A track without an edit rate has an empty text here, so the parse fails and editUnits
        // stays 0.
        if (std::sscanf(track.editRate.c_str(), "%d/%d", &num, &den) == 2 && den != 0)
        {
            Seconds units = seconds.at(track.trackID);
            units *= Seconds(num, den);
            // Two seconds at 25/1 give 50 units; a fraction left over is dropped by the integer
            // division.
            track.editUnits = units.num / units.den;
        }
    }
}

// Gathers the facts in the order the file yields them: partitions, then the header's pattern, then
// the packages of its metadata. Exceptions pass to main, which then prints nothing of this file's
// facts.
FileFacts inspect(std::string const& path, bool withMD5)
{
    FileFacts facts;
    facts.path = path;
    std::wstring const wide = KavrelTools::widen(path);
    DataIO::File::FileDataSource source(wide.c_str(), 1 << 20);
    // Taken before the reader uses the source; it serves only the progress display in digest.
    unsigned long long const fileSize = source.remaining();
    MXFIO::Reader2 reader(source, MetaMetadata::standardDictionary(), 65536);

    MXFIO::Partition* header = reader.headerPartition();
    if (header == nullptr)
        throw std::runtime_error("no partition pack within the first 64 KiB: not an MXF file");
    for (MXFIO::Partition* p = header; p != nullptr; p = reader.nextPartition(p))
    {
        Packs::PartitionPack const& pack = p->partitionPack();
        facts.partitions.push_back({pack.thisPartition(), kindName(pack), statusName(pack), pack.bodySID(), pack.indexSID()});
    }
    facts.operationalPattern = operationalPatternName(header->partitionPack().operationalPattern());
    facts.operationalPatternLabel = dotted(header->partitionPack().operationalPattern());

    // Held to the end of the function, while the preface, storage and packages reached through it
    // are used as plain pointers.
    Templates::SharedPtr<Metadata::PartitionMetadata> metadata = header->metadata();
    S::Preface* preface = metadata.get() != nullptr ? S::findPreface(*metadata) : nullptr;
    S::ContentStorage* storage = preface == nullptr ? nullptr : preface->contentStorage();
    // Not an error: the partitions and the pattern are still reported, with no packages.
    if (storage == nullptr)
        return facts;
    for (unsigned int p = 0; p < storage->packagesCount(); ++p)
    {
        S::GenericPackage const* package = storage->package(p);
        if (package == nullptr)
            continue;
        PackageFacts pf;
        // Whatever is not a material package is reported as source.
        pf.kind = dynamic_cast<S::MaterialPackage const*>(package) != nullptr ? "material" : "source";
        if (package->packageUID() != nullptr)
            pf.umid = narrow(package->packageUID()->toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
        if (package->packageName() != nullptr)
            pf.name = narrow(package->packageName()->value());
        for (unsigned int t = 0; t < package->tracksCount(); ++t)
            if (S::Track const* track = package->track(t))
            {
                TrackFacts tf;
                describeTrack(*track, *storage, tf);
                pf.tracks.push_back(tf);
            }
        // Has to follow the loop above, as digest writes its results into the tracks already
        // listed in pf, and to precede the copy into facts. With several material packages, the
        // essence is read once for each.
        if (withMD5 && pf.kind == "material")
            digest(reader, *preface, *package, fileSize, path, pf);
        facts.packages.push_back(pf);
    }
    return facts;
}

std::string hex8(unsigned int value)
{
    // Eight digits and the terminator; 1 becomes 00000001.
    char text[9];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

void printText(FileFacts const& f)
{
    std::printf("%s\n", f.path.c_str());
    std::printf("  operational pattern: %s (%s)\n", f.operationalPattern.c_str(), f.operationalPatternLabel.c_str());
    std::printf("  partitions:\n");
    for (PartitionFacts const& p : f.partitions)
        std::printf("    offset %llu  %s  %s  BodySID %u  IndexSID %u\n", p.offset, p.kind.c_str(), p.status.c_str(),
                    p.bodySID, p.indexSID);
    for (PackageFacts const& p : f.packages)
    {
        // The quoted name is a temporary string that lives until the printf call is over, so its
        // c_str() may be passed here but not kept.
        std::printf("  %s package %s%s%s\n", p.kind.c_str(), p.umid.c_str(), p.name.empty() ? "" : "  ",
                    p.name.empty() ? "" : ("\"" + p.name + "\"").c_str());
        for (TrackFacts const& t : p.tracks)
        {
            std::printf("    track %u  %s", t.trackID, t.kind.c_str());
            if (t.hasTrackNumber)
                std::printf("  number %s", hex8(t.trackNumber).c_str());
            if (!t.editRate.empty())
                std::printf("  %s", t.editRate.c_str());
            std::printf("  duration %lld", t.duration);
            if (!t.descriptor.empty())
                std::printf("  %s", t.descriptor.c_str());
            if (t.digested)
                std::printf("  edit units %lld  bytes %llu  md5 %s", t.editUnits, t.bytes, t.md5.c_str());
            std::printf("\n");
        }
    }
}

// Writes one object on one line per file; several files give several lines, not an array.
void printJson(FileFacts const& f)
{
    std::ostringstream out;
    out << "{\"file\":" << json(f.path) << ",\"operationalPattern\":" << json(f.operationalPattern)
        << ",\"operationalPatternLabel\":" << json(f.operationalPatternLabel) << ",\"partitions\":[";
    for (std::size_t i = 0; i < f.partitions.size(); ++i)
    {
        PartitionFacts const& p = f.partitions[i];
        out << (i ? "," : "") << "{\"offset\":" << p.offset << ",\"kind\":" << json(p.kind)
            << ",\"status\":" << json(p.status) << ",\"bodySID\":" << p.bodySID << ",\"indexSID\":" << p.indexSID
            << "}";
    }
    out << "],\"packages\":[";
    for (std::size_t i = 0; i < f.packages.size(); ++i)
    {
        PackageFacts const& p = f.packages[i];
        out << (i ? "," : "") << "{\"kind\":" << json(p.kind) << ",\"umid\":" << json(p.umid)
            << ",\"name\":" << json(p.name) << ",\"tracks\":[";
        for (std::size_t j = 0; j < p.tracks.size(); ++j)
        {
            TrackFacts const& t = p.tracks[j];
            // The track number is a string of eight hexadecimal digits, or null when the track has
            // none, whereas trackID is a plain number.
            out << (j ? "," : "") << "{\"trackID\":" << t.trackID << ",\"trackNumber\":"
                << (t.hasTrackNumber ? json(hex8(t.trackNumber)) : "null") << ",\"kind\":" << json(t.kind)
                << ",\"editRate\":" << (t.editRate.empty() ? "null" : json(t.editRate))
                << ",\"duration\":" << t.duration
                << ",\"descriptor\":" << (t.descriptor.empty() ? "null" : json(t.descriptor));
            // Left out altogether, rather than set to null, when the track was not digested.
            if (t.digested)
                out << ",\"editUnits\":" << t.editUnits << ",\"bytes\":" << t.bytes << ",\"md5\":" << json(t.md5);
            out << "}";
        }
        out << "]}";
    }
    out << "]}";
    std::printf("%s\n", out.str().c_str());
}

// Returns the exit status for a wrong command line, so that main can return the call directly;
// --help ignores it and exits with 0.
int usage()
{
    std::fprintf(stderr, "usage: kavrel-info [--md5] [--json] FILE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the first narrow or widen, as wcrtomb and mbrtowc convert by the current
    // locale; without it, names outside ASCII could come out as question marks.
    std::setlocale(LC_ALL, "");
    bool withMD5 = false, asJson = false;
    std::vector<std::string> files;
    // The whole command line is read before a file is opened, so an option also counts for files
    // named before it, and an unknown one stops the run before any output.
    for (int i = 1; i < argc; ++i)
    {
        std::string const a = argv[i];
        if (a == "--md5")
            withMD5 = true;
        else if (a == "--json")
            asJson = true;
        else if (a == "--help" || a == "-h")
        {
            usage();
            return 0;
        }
        else if (a.size() > 1 && a[0] == '-' && a != "-")
        {
            std::fprintf(stderr, "kavrel-info: unknown option %s\n", a.c_str());
            return usage();
        }
        else
            files.push_back(a);
    }
    if (files.empty())
        return usage();

    int status = 0;
    for (std::string const& path : files)
    {
        // Inside the loop, so that one failing file does not keep the rest from being reported;
        // status remembers the failure.
        try
        {
            FileFacts const facts = inspect(path, withMD5);
            if (asJson)
                printJson(facts);
            else
                printText(facts);
        }
        catch (Exceptions::BaseException const& e)
        {
            // Sends out the reports of earlier files first, so that they and the message keep
            // their order when both streams go to the same place.
            std::fflush(stdout);
            // The library's exceptions carry wide text, which is why they have a handler of their
            // own.
            std::fprintf(stderr, "kavrel-info: %s: %s\n", path.c_str(), narrow(e.what()).c_str());
            status = 1;
        }
        catch (std::exception const& e)
        {
            std::fflush(stdout);
            std::fprintf(stderr, "kavrel-info: %s: %s\n", path.c_str(), e.what());
            status = 1;
        }
        std::fflush(stdout);
    }
    return status;
}
