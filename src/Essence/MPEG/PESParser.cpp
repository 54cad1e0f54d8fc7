#include <Kavrel/Essence/MPEG/PESParser.h>

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/DataIO/SyncWordFinder.h>
#include <Kavrel/Essence/MPEG/PESHeader.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace Kavrel
{
namespace Essence
{
namespace MPEG
{

namespace
{

// 00 00 01 and any stream identifier, as a little-endian word.
unsigned int const START_CODE_PREFIX = 0x00010000;
unsigned int const START_CODE_PREFIX_MASK = 0x00FFFFFF;
// Stream identifiers from 0xBC up start PES packets; lower ones are
// picture, slice, sequence, pack and system header codes.
unsigned int const HIGHEST_OTHER_START_CODE = 0xBC00FFFF;
// How far a packet of unknown length may run.
unsigned long long const OPEN_PACKET_LIMIT = 0x1000000000ULL;
// The payload of a packet of unknown length is searched and handed out in
// pieces of this size, so that memory stays bounded whatever its length.
unsigned long long const OPEN_PACKET_STEP = 1ULL << 20;
// Searches over more bytes than this go in steps, so that bytes passed over
// and not kept are dropped as the search goes on rather than held to its end.
unsigned long long const SEARCH_STEP = 1ULL << 20;

unsigned int wordOf(unsigned char const (&bytes)[4])
{
    return static_cast<unsigned int>(bytes[0]) | static_cast<unsigned int>(bytes[1]) << 8 |
           static_cast<unsigned int>(bytes[2]) << 16 | static_cast<unsigned int>(bytes[3]) << 24;
}

// Stream identifiers whose packets carry a PES header: all but the program
// stream map, padding and private stream 2.
bool carriesHeader(unsigned char streamId)
{
    return streamId == 0xBD || streamId >= 0xC0;
}

} // namespace

class PESParser::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(Templates::SharedPtr<DataIO::SliceSource> const& source, unsigned long long maximumToSkip,
         bool keepSkippedData)
        : reader_(source), outputOffset_(0), maximumToSkip_(maximumToSkip), header_(false), pts_(0),
          initialized_(false), keepSkippedData_(keepSkippedData), skippedBeforeStart_(0), openPacket_(false),
          openPacketSize_(0), packetLeft_(0)
    {
    }

    // A search limit that lets every pass move on by at least one byte, so
    // that a limit of 0 cannot hold the parser at one place for ever.
    unsigned long long searchLimit() const { return std::max<unsigned long long>(maximumToSkip_, 1); }

    // One search of finder over at most limit bytes, as by finder.find(limit):
    // the same offsets are tested and the reader ends in the same place, but
    // the bytes passed over stay in result only when keep is set. passed is
    // their number.
    static bool search(DataIO::SyncWordFinder& finder, unsigned long long limit, bool keep, DataIO::SyncResult& result,
                       unsigned long long& passed)
    {
        passed = 0;
        for (;;)
        {
            unsigned long long const step = std::min(limit - passed, SEARCH_STEP);
            DataIO::SyncResult part;
            bool const found = finder.find(step, part);
            unsigned long long const n = part.previousData.data_size();
            passed += n;
            if (keep)
                result.previousData.append(part.previousData);
            if (found)
            {
                result.found = true;
                std::memcpy(result.syncWord, part.syncWord, sizeof result.syncWord);
                return true;
            }
            // Fewer bytes than the step: the source ended or has nothing now.
            if (n < step || passed == limit)
                return false;
        }
    }

    // Finds the first PES start code and fixes the followed stream. False
    // when the source has nothing to search now.
    bool initialize()
    {
        if (initialized_)
            return true;
        DataIO::SyncWordFinder prefix(reader_, START_CODE_PREFIX, START_CODE_PREFIX_MASK);
        unsigned char startCode[4];
        for (;;)
        {
            DataIO::SyncResult result;
            unsigned long long passed = 0;
            bool const found = search(prefix, searchLimit(), false, result, passed);
            KAVREL_ENFORCE(found || !reader_.endOfStream(), Exceptions::InvalidFormat, "!reader_.endOfStream ()",
                           "Invalid PES stream. Could not find PES startcode.");
            bool const pes = found && wordOf(result.syncWord) > HIGHEST_OTHER_START_CODE;
            if (found && !pes)
                passed += reader_.skip(DataIO::SyncWordFinder::SYNC_WORD_SIZE);
            if (skippedBeforeStart_ > maximumToSkip_)
            {
                std::ostringstream message;
                message << "Skipped too many bytes to search for the PES header." << " PES position: 0x" << std::hex
                        << reader_.absoluteOffset() << " - Configured maximum to skip " << std::dec
                        << maximumToSkip_;
                KAVREL_THROW(Exceptions::InvalidFormat, message.str().c_str());
            }
            if (pes)
            {
                std::memcpy(startCode, result.syncWord, sizeof startCode);
                break;
            }
            if (!found && passed == 0)
                return false;
            skippedBeforeStart_ += passed;
        }
        header_ = carriesHeader(startCode[3]);
        finder_.reset(new DataIO::SyncWordFinder(reader_, wordOf(startCode), 0xFFFFFFFF));
        initialized_ = true;
        loadPESPacket();
        return true;
    }

    // Hands out the next piece of a packet of unknown length: everything up
    // to the next start code of the followed stream, at most one step.
    void continueOpenPacket()
    {
        DataIO::SyncResult result;
        bool const found =
            finder_->find(std::min(OPEN_PACKET_STEP, OPEN_PACKET_LIMIT - openPacketSize_), result);
        openPacketSize_ += result.previousData.data_size();
        payload_.append(result.previousData);
        if (found || reader_.endOfStream())
        {
            openPacket_ = false;
            return;
        }
        KAVREL_ENFORCE(openPacketSize_ < OPEN_PACKET_LIMIT, Exceptions::InvalidFormat, "endcode.data_size () < 4",
                       "Invalid PES stream. Could not find PES startcode.");
    }

    // Hands out what has come of the rest of the current packet. A source
    // that has nothing now leaves the rest for a later call, so that a packet
    // split across arrivals is not lost.
    void continuePacket()
    {
        DataIO::Chain bytes;
        reader_.read(packetLeft_, bytes);
        packetLeft_ = reader_.endOfStream() ? 0 : packetLeft_ - bytes.data_size();
        payload_.append(bytes);
    }

    // Loads the next packet (or the next piece of an open one) into the
    // payload; false when none was found.
    bool loadPESPacket()
    {
        if (openPacket_)
        {
            continueOpenPacket();
            return true;
        }
        if (packetLeft_ > 0 && !reader_.endOfStream())
        {
            continuePacket();
            return true;
        }
        packetLeft_ = 0;
        if (reader_.endOfStream())
            return false;
        DataIO::SyncResult result;
        unsigned long long passed = 0;
        if (!search(*finder_, searchLimit(), keepSkippedData_, result, passed))
            return false;
        header_PACKET packet;
        // The packet start nearly always lies in the slice the finder gave
        // back: taken from there, no slice is made for it.
        std::unique_ptr<DataIO::Slice> first = reader_.read(sizeof packet);
        if (first->size() >= sizeof packet)
        {
            std::memcpy(&packet, first->begin(), sizeof packet);
            first->chopBegin(sizeof packet);
            reader_.unget(std::move(first));
        }
        else
        {
            reader_.unget(std::move(first));
            std::unique_ptr<DataIO::Slice> start = reader_.readAligned(sizeof packet);
            std::memcpy(&packet, start->begin(), sizeof packet);
        }
        unsigned long long const length = packet.packetLength();
        unsigned long long consumed = 0;
        if (header_)
        {
            pts_ = 0;
            consumed = readHeader(reader_, &packet, pts_);
        }
        if (length > 0)
        {
            if (keepSkippedData_)
                payload_.append(result.previousData);
            KAVREL_ASSERT(consumed <= length, "consumed <= PES_packet_length");
            packetLeft_ = length - consumed;
            continuePacket();
        }
        else
        {
            openPacket_ = true;
            openPacketSize_ = 0;
            continueOpenPacket();
        }
        return true;
    }

    // The next slice of payload, or null when there is none now; loaded
    // tells whether a packet was found on the way.
    std::unique_ptr<DataIO::Slice> next(bool& loaded)
    {
        loaded = false;
        if (!initialize())
            return nullptr;
        if (payload_.empty())
        {
            loaded = loadPESPacket();
            if (payload_.empty())
                return nullptr;
        }
        return payload_.pop_front();
    }

    DataIO::SliceReader reader_;
    std::unique_ptr<DataIO::SyncWordFinder> finder_;
    unsigned long long outputOffset_;
    unsigned long long maximumToSkip_;
    DataIO::Chain payload_;
    bool header_;
    unsigned long long pts_;
    bool initialized_;
    bool keepSkippedData_;
    // Bytes passed over, in earlier search passes, before the first PES
    // start code.
    unsigned long long skippedBeforeStart_;
    // Inside a packet of unknown length whose end is still to be found.
    bool openPacket_;
    unsigned long long openPacketSize_;
    // Payload bytes of the current packet of known length not yet read.
    unsigned long long packetLeft_;
};

PESParser::PESParser(Templates::SharedPtr<DataIO::SliceSource> source, unsigned long long maximumToSkip,
                     bool keepSkippedData)
    : impl_(new Impl(source, maximumToSkip, keepSkippedData))
{
}

PESParser::~PESParser() = default;

std::unique_ptr<DataIO::Slice> PESParser::read(unsigned long long)
{
    Impl& d = *impl_;
    bool loaded = false;
    std::unique_ptr<DataIO::Slice> slice = d.next(loaded);
    if (slice)
    {
        d.outputOffset_ += slice->size();
        return slice;
    }
    // Null only at the end: a packet without payload, or a source that has
    // nothing now, leaves more to come.
    if (!loaded && d.reader_.endOfStream())
        return nullptr;
    return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
}

unsigned long long PESParser::absoluteOffset() const
{
    impl_->initialize();
    return impl_->outputOffset_;
}

bool PESParser::endOfStream() const
{
    Impl& d = *impl_;
    return d.initialize() && d.payload_.empty() && d.reader_.endOfStream();
}

unsigned long long PESParser::skip(unsigned long long size)
{
    Impl& d = *impl_;
    d.initialize();
    unsigned long long skipped = 0;
    while (skipped < size)
    {
        unsigned long long const before = d.reader_.absoluteOffset();
        bool loaded = false;
        std::unique_ptr<DataIO::Slice> slice = d.next(loaded);
        if (!slice)
        {
            // Nothing came; go on only while the search still moves through
            // the source, else the source has ended or has nothing now.
            if (d.reader_.endOfStream() || d.reader_.absoluteOffset() == before)
                break;
            continue;
        }
        unsigned long long const left = size - skipped;
        if (slice->size() > left)
        {
            d.payload_.push_front(slice->splice(slice->begin() + left));
            skipped = size;
        }
        else
            skipped += slice->size();
    }
    d.outputOffset_ += skipped;
    return skipped;
}

unsigned long long PESParser::pts() const
{
    impl_->initialize();
    return impl_->pts_;
}

} // namespace MPEG
} // namespace Essence
} // namespace Kavrel
