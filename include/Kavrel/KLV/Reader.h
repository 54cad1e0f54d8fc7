#ifndef KAVREL_KLV_READER_H
#define KAVREL_KLV_READER_H

#include <Kavrel/DataIO/DataSource.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <memory>

namespace Kavrel
{
namespace KLV
{

/// Reads KLV packets from a byte stream: finds the next key, tolerating a
/// given number of foreign bytes before it, reads the BER length and hands
/// back a packet whose value is an unread view on the same stream.
///
/// The source is borrowed and must outlive the reader. Destroy each packet
/// (or read its value to the end) before asking for the next one. A source
/// that also derives from DataIO::StreamingDataSource is waited on, in 10 ms
/// steps, until the bytes or the end of the stream arrive, its final size is
/// reached or its keepWaiting hook gives up (by default, with
/// Exceptions::IOError, after a minute without growth); nothing else is
/// waited on.
///
/// Stray bytes before a key are read a block at a time where the source can
/// seek back to the key found (and the key test is this class's own); else
/// as many at once as cannot hold the start of a key. The results, the
/// source position and the errors are those of a search one byte at a time.
///
/// One thread at a time: all callers share one peeked key and one source
/// position.
class KAVREL_API Reader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The acceptance test of the key search. Any value other than
    /// PEEK_MXF_KEY behaves as PEEK_ANY_KEY.
    enum PEEK_KIND
    {
        /// 06 0E 2B 34 and any fifth byte.
        PEEK_ANY_KEY = 0,
        /// 06 0E 2B 34 and a fifth byte (category designator) of 0, 1, 2, 3 or 5.
        PEEK_MXF_KEY = 1
    };

    /// Reads nothing and does not move the source.
    explicit Reader(DataIO::DataSource& source);
    virtual ~Reader();
    Reader(Reader const&) = delete;
    Reader& operator=(Reader const&) = delete;

    DataIO::DataSource& source();

    /// The next packet; never null. skippedBytes tells how many bytes were
    /// passed over before the key (0 when a peeked key was reused). Throws
    /// Exceptions::KeyNotFound when no key starts within maximumToSkip bytes,
    /// Exceptions::NotEnoughData when the stream ends first, and
    /// Exceptions::InvalidFormat for a BER length of more than 9 bytes. The
    /// length is not checked against the source: a value that runs past the
    /// end shows when it is read.
    std::unique_ptr<Packet> nextKLV(unsigned long long& skippedBytes, unsigned long long maximumToSkip);

    /// peekNextKey with PEEK_MXF_KEY.
    Key peekNextKey(unsigned long long& skippedBytes, unsigned long long maximumToSkip);

    /// The next key, leaving the source just after it. The key stays stored:
    /// the next nextKLV or peekNextKey reuses it without reading as long as
    /// the source has not been moved in between.
    Key peekNextKey(unsigned long long& skippedBytes, PEEK_KIND kind, unsigned long long maximumToSkip);

    /// Asked about a window of 5 bytes that the key search refused; true
    /// accepts it as the start of a key. Returns false.
    virtual bool isValidStartKey(unsigned char* window, unsigned long size);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace KLV
} // namespace Kavrel

#endif
