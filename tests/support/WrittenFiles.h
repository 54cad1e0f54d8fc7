// What the tests of files written end to end ask of them: a scratch path
// that is removed however the test ends, the independent tools' readings
// (ffprobe's streams, ffmpeg's decoding and its copy of the first sound
// stream, mediainfo's general track), and the library's own reading of
// every track of a package through the essence reader.

#ifndef KAVREL_TESTS_SUPPORT_WRITTENFILES_H
#define KAVREL_TESTS_SUPPORT_WRITTENFILES_H

#include <Kavrel/DataIO/File/FileDataSink.h>
#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Writing/Creator.h>
#include <Kavrel/MXFIO/Reading/EssenceReader.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/GenericPackage.h>
#include <Kavrel/Metadata/Structural/MaterialPackage.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Platform/Environment.h>

#include <ExternalTools.h>
#include <MiniJson.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace WrittenFiles
{

typedef std::vector<unsigned char> Bytes;

/// A path in the temporary directory, unique to the process, removed when
/// this goes (kept when KAVREL_KEEP_WRITTEN_FILES is set, to look at).
struct Scratch
{
    explicit Scratch(std::string const& name)
    {
        std::wstring dir;
        path = "/tmp";
        if (Kavrel::Platform::tempDir(dir) && !dir.empty())
            path.assign(dir.begin(), dir.end());
        path += "/kavrel_" + name + "_" + std::to_string(::getpid()) + ".mxf";
    }
    ~Scratch()
    {
        if (std::getenv("KAVREL_KEEP_WRITTEN_FILES") == nullptr)
            std::remove(path.c_str());
    }
    Scratch(Scratch const&) = delete;
    Scratch& operator=(Scratch const&) = delete;
    std::wstring wide() const { return std::wstring(path.begin(), path.end()); }

    std::string path;
};

/// The library's description of an exception of its own.
inline std::string described(Kavrel::Exceptions::BaseException const& e)
{
    std::wstring const wide(e.what());
    return std::string(wide.begin(), wide.end());
}

inline Bytes fileBytes(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Writes every unit of the file through creator as a client does, in the
/// one closing call: the header metadata is brought up to date (update)
/// once the essence has ended, before the footer carries it, and again at
/// the end; then the header is rewritten closed and complete, the patches
/// are applied and the sink is flushed. Whether the header could be
/// rewritten.
template <class Update>
bool pushWholeFile(Kavrel::MXFIO::Creator& creator, Kavrel::DataIO::File::FileDataSink& sink, Update update)
{
    bool const rewritten = creator.finish(sink, update);
    EXPECT_EQ(4u, creator.status());
    sink.flush();
    return rewritten;
}

char const* const FFPROBE = "/usr/bin/ffprobe";
char const* const FFMPEG = "/usr/bin/ffmpeg";
char const* const MEDIAINFO = "/usr/bin/mediainfo";

/// One stream as ffprobe shows it.
struct ProbedStream
{
    std::string codecType;
    std::string codecName;
    std::string duration;
    unsigned long long frames = 0;
};

/// ffprobe's plain run (which must print nothing) and its streams, every
/// frame counted.
struct Probe
{
    ExternalTools::Ran plain;
    std::vector<ProbedStream> streams;
};

inline Probe probe(std::string const& path)
{
    Probe p;
    p.plain = ExternalTools::run({FFPROBE, "-v", "error", path});
    ExternalTools::Ran const shown =
        ExternalTools::run({FFPROBE, "-v", "error", "-count_frames", "-show_entries",
                            "stream=codec_type,codec_name,duration,nb_read_frames", "-of", "json", path});
    if (shown.status != 0)
        return p;
    MiniJson::Value const json = MiniJson::Value::parse(shown.out);
    MiniJson::Value const& streams = json["streams"];
    for (std::size_t i = 0; i < streams.size(); ++i)
    {
        ProbedStream s;
        s.codecType = streams[i]["codec_type"].asString();
        // A stream of a track without essence here has no codec.
        if (streams[i].has("codec_name"))
            s.codecName = streams[i]["codec_name"].asString();
        if (streams[i].has("duration"))
            s.duration = streams[i]["duration"].asString();
        if (streams[i].has("nb_read_frames"))
        {
            std::string const frames = streams[i]["nb_read_frames"].asString();
            if (!frames.empty() && frames.find_first_not_of("0123456789") == std::string::npos)
                s.frames = std::stoull(frames);
        }
        p.streams.push_back(s);
    }
    return p;
}

/// ffmpeg decoding every stream, stopping at the first error.
inline ExternalTools::Ran decode(std::string const& path)
{
    return ExternalTools::run({FFMPEG, "-nostdin", "-v", "error", "-xerror", "-i", path, "-f", "null", "-"});
}

/// The samples of the first sound stream as ffmpeg copies them out,
/// 24-bit little-endian.
inline ExternalTools::Ran extractPCM(std::string const& path)
{
    return ExternalTools::run(
        {FFMPEG, "-nostdin", "-v", "error", "-i", path, "-map", "0:a:0", "-c", "copy", "-f", "s24le", "-"});
}

/// mediainfo's general track (Format, Format_Profile, Format_Settings ...);
/// a null value when mediainfo failed.
inline MiniJson::Value mediaInfoGeneral(std::string const& path, std::string* output = nullptr)
{
    ExternalTools::Ran const r = ExternalTools::run({MEDIAINFO, "--Output=JSON", path});
    if (output != nullptr)
        *output = r.out + r.err;
    if (r.status != 0)
        return MiniJson::Value();
    return MiniJson::Value::parse(r.out)["media"]["track"][0];
}

/// What the library's essence reader delivered for each track ID: the
/// element values in order (a clip-wrapped track gives its clip in pieces).
typedef std::map<unsigned int, std::vector<Bytes>> Delivered;

inline Bytes joined(std::vector<Bytes> const& pieces)
{
    Bytes all;
    for (Bytes const& p : pieces)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

/// Chooses the package to read among the header's.
typedef std::function<bool(Kavrel::Metadata::Structural::GenericPackage const&)> PackageChoice;

inline bool materialPackage(Kavrel::Metadata::Structural::GenericPackage const& p)
{
    return dynamic_cast<Kavrel::Metadata::Structural::MaterialPackage const*>(&p) != nullptr;
}

inline bool sourcePackage(Kavrel::Metadata::Structural::GenericPackage const& p)
{
    return dynamic_cast<Kavrel::Metadata::Structural::SourcePackage const*>(&p) != nullptr;
}

/// Opens the file as a client does, finds the first package choice accepts
/// in the header metadata and reads every element of every track. The
/// library's exceptions pass through.
inline Delivered readEssence(std::string const& path, PackageChoice const& choice)
{
    namespace S = Kavrel::Metadata::Structural;
    std::wstring const wide(path.begin(), path.end());
    Kavrel::DataIO::File::FileDataSource source(wide.c_str(), 1 << 16);
    Kavrel::MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 1 << 16);
    Kavrel::Templates::SharedPtr<Kavrel::Metadata::PartitionMetadata> metadata = reader.headerPartition()->metadata();
    S::Preface* preface = S::findPreface(*metadata);
    S::ContentStorage* storage = preface->contentStorage();
    S::GenericPackage* package = nullptr;
    for (unsigned int i = 0; package == nullptr && i < storage->packagesCount(); ++i)
        if (storage->package(i) != nullptr && choice(*storage->package(i)))
            package = storage->package(i);
    Delivered delivered;
    if (package == nullptr)
        return delivered;
    Kavrel::MXFIO::EssenceReader er(reader, *preface, *package, false, true,
                                    Kavrel::Templates::SharedPtr<Kavrel::MXFIO::ContentStorageProfile>());
    Kavrel::MXFIO::EssenceReader::ElementEditUnit unit;
    for (unsigned int n = 0; n < 1000000; ++n)
    {
        er.nextElementEditUnit(0, unit);
        if (!unit.editUnit.packet)
            break;
        Bytes value(unit.editUnit.packet->length());
        if (!value.empty())
            unit.editUnit.packet->value().readValue(value.data(), value.size());
        delivered[unit.trackID].push_back(value);
    }
    return delivered;
}

/// One partition as the library's reader finds it.
struct PartitionSeen
{
    unsigned long long offset;
    int kind;
    bool closedComplete;
    unsigned int bodySID;
    unsigned int indexSID;
    unsigned long long headerBytes;
    unsigned long long indexBytes;
    unsigned long long footerPartition;
};

/// Every partition from the header on, as the reader steps through them.
inline std::vector<PartitionSeen> partitionsOf(std::string const& path)
{
    std::wstring const wide(path.begin(), path.end());
    Kavrel::DataIO::File::FileDataSource source(wide.c_str(), 1 << 16);
    Kavrel::MXFIO::Reader2 reader(source, Kavrel::MetaMetadata::standardDictionary(), 1 << 16);
    std::vector<PartitionSeen> seen;
    for (Kavrel::MXFIO::Partition* p = reader.headerPartition(); p != nullptr && seen.size() < 100;
         p = reader.nextPartition(p))
    {
        Kavrel::Packs::PartitionPack const& pack = p->partitionPack();
        seen.push_back({p->partitionAbsoluteOffset(), static_cast<int>(pack.partitionKind()),
                        !pack.isOpen() && pack.isComplete(), pack.bodySID(), pack.indexSID(),
                        pack.headerByteCount(), pack.indexByteCount(), pack.footerPartition()});
    }
    return seen;
}

} // namespace WrittenFiles

#endif
