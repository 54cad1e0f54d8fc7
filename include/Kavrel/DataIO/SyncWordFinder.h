#ifndef KAVREL_DATAIO_SYNCWORDFINDER_H
#define KAVREL_DATAIO_SYNCWORDFINDER_H

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{

class SliceReader;

/// What SyncWordFinder::find found.
struct KAVREL_API SyncResult
{
    SyncResult() : found(false), syncWord{0, 0, 0, 0} {}

    /// Whether the word was found.
    bool found;
    /// The word as it stands in the stream (not masked), in stream order;
    /// unchanged when nothing was found.
    unsigned char syncWord[4];
    /// The bytes passed over before the word, appended behind what the chain
    /// held; pass an empty chain.
    Chain previousData;
};

/// Searches the stream of a slice reader for a 4-byte word compared under a
/// mask, at most a given number of bytes ahead. Four stream bytes b0..b3
/// match when (b0 + 256 b1 + 65536 b2 + 16777216 b3) & mask == word, so the
/// bytes 00 00 01 followed by any byte are word 0x10000 under mask 0xFFFFFF.
/// A word with bits outside the mask never matches.
///
/// The stream is searched in place; only the few bytes that straddle two
/// slices are copied, into a small window. The bytes passed over come back
/// as slices that share the stream's blocks, and the reader is left at the
/// word itself.
class KAVREL_API SyncWordFinder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    static constexpr unsigned int WINDOW_SIZE = 8;
    static constexpr unsigned int SYNC_WORD_SIZE = 4;

    /// Borrows reader; reads nothing.
    SyncWordFinder(SliceReader& reader, unsigned int syncWord, unsigned int mask);
    ~SyncWordFinder();
    /// The copy searches the same reader for the same word.
    SyncWordFinder(SyncWordFinder const& other);
    SyncWordFinder& operator=(SyncWordFinder const&) = delete;

    /// Tests the offsets 0 to maximumToSkip from the reader's position; true
    /// when the word starts at one of them. Found: previousData gains the
    /// bytes before it and the reader stands at it. Not found within the
    /// limit: previousData gains maximumToSkip bytes and the reader stands
    /// behind them. When the stream ends first, every byte left goes to
    /// previousData; when the source merely has nothing more now, the last
    /// bytes that could still begin a word stay in the reader, so that a later
    /// call tests them once more data has come.
    bool find(unsigned long long maximumToSkip, SyncResult& result);

    class Impl;

private:
    // Moves the first count bytes of the stream, which begins with slice, to
    // result.previousData and gives the rest of slice back to the reader.
    void split(std::unique_ptr<Slice> slice, unsigned long long count, SyncResult& result);

    Templates::Pimpl<Impl> impl_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
