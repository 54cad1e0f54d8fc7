#ifndef KAVREL_TESTS_SUPPORT_CORPUSWALK_H
#define KAVREL_TESTS_SUPPORT_CORPUSWALK_H

// Walking the real MXF files of the interoperability corpus: where it is,
// its manifest, the bytes of a file, and a walk over every KLV packet of a
// file from its first key to its end, through the library's own KLV reader
// over a file data source.
//
//     CorpusWalk::Corpus corpus;            // GTEST_SKIP() when !corpus.available()
//     for (std::size_t i = 0; i < corpus.manifest().size(); ++i) {
//         MiniJson::Value const& entry = corpus.manifest()[i];
//         CorpusWalk::walk(corpus.path(entry), entry["runIn"].asUInt(),
//                          [&](CorpusWalk::Step& step) { ... step.packet ... });
//     }

#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Reader.h>

#include "MiniJson.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace CorpusWalk
{

typedef std::vector<unsigned char> Bytes;

/// The most bytes that may stand before the header partition (SMPTE 377M
/// allows a run-in of less than 64 KiB).
unsigned long long const MAXIMUM_RUN_IN = 65535;

inline bool readFile(std::string const& path, std::string& contents)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    contents = buffer.str();
    return true;
}

inline Bytes fileBytes(std::string const& path)
{
    std::string contents;
    if (!readFile(path, contents))
        throw std::runtime_error("cannot read " + path);
    return Bytes(contents.begin(), contents.end());
}

/// The corpus directory named by KAVREL_CORPUS_DIR and its manifest.
class Corpus
{
public:
    Corpus()
    {
#ifdef KAVREL_CORPUS_DIR
        directory_ = KAVREL_CORPUS_DIR;
        std::string text;
        if (readFile(directory_ + "/manifest.json", text))
        {
            manifest_ = MiniJson::Value::parse(text);
            available_ = true;
        }
#endif
    }

    bool available() const { return available_; }
    std::string const& directory() const { return directory_; }
    /// The array of file entries.
    MiniJson::Value const& manifest() const { return manifest_; }
    /// The path of a manifest entry's file.
    std::string path(MiniJson::Value const& entry) const { return directory_ + "/" + entry["file"].asString(); }

private:
    bool available_ = false;
    std::string directory_;
    MiniJson::Value manifest_;
};

/// The independent reading of every corpus file's header metadata
/// (sets/<file>.json), in manifest order.
inline std::vector<MiniJson::Value> headerMetadata(Corpus const& corpus)
{
    std::vector<MiniJson::Value> files;
    for (std::size_t i = 0; i < corpus.manifest().size(); ++i)
    {
        std::string text;
        std::string const path = corpus.directory() + "/sets/" + corpus.manifest()[i]["file"].asString() + ".json";
        if (!readFile(path, text))
            throw std::runtime_error("cannot read " + path);
        files.push_back(MiniJson::Value::parse(text));
    }
    return files;
}

/// One packet of a walk. The packet's value reads from the walk's source;
/// whatever the visitor leaves unread is skipped after it returns.
struct Step
{
    Kavrel::KLV::Packet& packet;
    /// Position of the packet in the file, 0 for the first.
    unsigned long long index;
    /// Bytes passed over before the key: the run-in for the first packet.
    unsigned long long skipped;
};

/// Calls visit for every KLV packet of the file at path, in file order, and
/// returns the number of packets. Up to runInLimit bytes may stand before
/// the first key, none between packets. Errors of the library pass through.
inline unsigned long long walk(std::string const& path, unsigned long long runInLimit,
                               std::function<void(Step&)> const& visit)
{
    std::wstring const widePath(path.begin(), path.end());
    Kavrel::DataIO::File::FileDataSource source(widePath.c_str(), 64 * 1024);
    Kavrel::KLV::Reader reader(source);
    unsigned long long count = 0;
    while (!source.endOfStream())
    {
        unsigned long long skipped = 0;
        std::unique_ptr<Kavrel::KLV::Packet> packet = reader.nextKLV(skipped, count == 0 ? runInLimit : 0);
        Step step{*packet, count, skipped};
        visit(step);
        ++count;
    }
    return count;
}

/// The bytes of a packet as they stand in the file: key, length, value.
inline Bytes packetBytes(Bytes const& file, Kavrel::KLV::Packet const& packet)
{
    unsigned long long const start = packet.keyAbsoluteOffset();
    unsigned long long const end = start + packet.klvLength();
    if (end > file.size())
        throw std::runtime_error("packet runs past the end of the file");
    return Bytes(file.begin() + start, file.begin() + end);
}

/// A label's 16 bytes as the manifest writes them: "06.0e.2b.34...".
inline std::string dotted(unsigned char const* bytes, std::size_t size = 16)
{
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < size; ++i)
    {
        if (i != 0)
            text += '.';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

} // namespace CorpusWalk

#endif
