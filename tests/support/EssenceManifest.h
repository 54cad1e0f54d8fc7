#ifndef KAVREL_TESTS_SUPPORT_ESSENCEMANIFEST_H
#define KAVREL_TESTS_SUPPORT_ESSENCEMANIFEST_H

// The essence fixtures written by independent tools: where they are
// (KAVREL_ESSENCE_DIR), their manifest, the bytes of a file, and the MD5 the
// manifest gives for decoded data.
//
//     EssenceManifest::Fixtures fixtures;        // GTEST_SKIP() when !fixtures.available()
//     MiniJson::Value const& entry = fixtures.entry("wav_s16_stereo.wav");
//     EssenceManifest::Bytes bytes = fixtures.bytes("wav_s16_stereo.wav");

#include "CorpusWalk.h"
#include "MiniJson.h"
#include "../../tools/common/MD5.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace EssenceManifest
{

typedef std::vector<unsigned char> Bytes;

using CorpusWalk::readFile;

/// The fixture directory and its manifest (an object keyed by file name).
class Fixtures
{
public:
    Fixtures()
    {
#ifdef KAVREL_ESSENCE_DIR
        directory_ = KAVREL_ESSENCE_DIR;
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
    MiniJson::Value const& manifest() const { return manifest_; }
    bool has(std::string const& name) const { return available_ && manifest_.has(name); }
    MiniJson::Value const& entry(std::string const& name) const { return manifest_[name]; }
    std::string path(std::string const& name) const { return directory_ + "/" + name; }

    Bytes bytes(std::string const& name) const
    {
        std::string contents;
        if (!readFile(path(name), contents))
            throw std::runtime_error("cannot read " + path(name));
        return Bytes(contents.begin(), contents.end());
    }

private:
    bool available_ = false;
    std::string directory_;
    MiniJson::Value manifest_;
};

/// MD5 (RFC 1321) of bytes, as 32 lower-case hexadecimal digits.
inline std::string md5(unsigned char const* data, std::size_t size)
{
    return KavrelTools::MD5::of(data, size);
}

inline std::string md5(Bytes const& bytes)
{
    return md5(bytes.data(), bytes.size());
}

} // namespace EssenceManifest

#endif
