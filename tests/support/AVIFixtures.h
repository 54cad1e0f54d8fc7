#ifndef KAVREL_TESTS_SUPPORT_AVIFIXTURES_H
#define KAVREL_TESTS_SUPPORT_AVIFIXTURES_H

// Shared by the AVI and MPEG tests: the essence fixture directory and its
// manifest, and slice sources over bytes in memory (whole, or cut into
// pieces of chosen sizes).

#include "../SliceReaders/ScriptedSliceSource.h"
#include "CorpusWalk.h"
#include "MiniJson.h"

#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <string>
#include <vector>

namespace AVIFixtures
{

typedef std::vector<unsigned char> Bytes;
typedef Kavrel::Templates::SharedPtr<Kavrel::DataIO::SliceSource> SourcePtr;

inline std::string essencePath(std::string const& name)
{
    return std::string(KAVREL_ESSENCE_DIR) + "/" + name;
}

/// The essence manifest; a null value when the fixtures are missing.
inline MiniJson::Value const& manifest()
{
    static MiniJson::Value const value = [] {
        std::string text;
        if (!CorpusWalk::readFile(essencePath("manifest.json"), text))
            return MiniJson::Value();
        return MiniJson::Value::parse(text);
    }();
    return value;
}

/// The bytes in pieces of the given sizes, what they leave as one last
/// piece (so no sizes: one slice); with sharedBlock the pieces are windows
/// on one block.
inline SourcePtr sourceOf(Bytes const& bytes, std::vector<size_t> const& pieces = std::vector<size_t>(),
                          bool sharedBlock = true)
{
    return SourcePtr(new SliceReadersTest::ScriptedSliceSource(bytes, pieces, sharedBlock));
}

/// Pieces of size n covering size bytes.
inline std::vector<size_t> piecesOf(size_t size, size_t n)
{
    return std::vector<size_t>(n == 0 ? 0 : (size + n - 1) / n, n);
}

} // namespace AVIFixtures

#endif
