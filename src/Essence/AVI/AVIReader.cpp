/*
 * Walks the RIFF tree of an AVI file one element at a time, keeping a stack of the open lists and
 * the bytes left in them. Header and index chunks are stored as they are met, and the chunks
 * describing one stream are gathered in a record that is filed when a list closes. initialize()
 * parses up to the first movi list; read() carries on from there and hands over stream data. Both
 * advance the same reader, so initialize() has to come first for the headers to be known before
 * the data. info() decodes the stored stream bytes on demand.
 */
#include <Kavrel/Essence/AVI/AVIReader.h>

#include <Kavrel/ByteCoders/ByteCoders.h>

#include "Exceptions/Raise.h"

#include <cstring>
#include <memory>
#include <vector>

namespace Kavrel
{
namespace Essence
{
namespace AVI
{

namespace
{

typedef Platform::UInt32 UInt32;

// The first character lands in the lowest byte, so a code equals what le32 gives for the same four
// bytes in the file: 'RIFF' becomes 0x46464952. The casts to unsigned char keep a negative char
// from spreading its sign bits over the other bytes.
constexpr UInt32 fourCC(char a, char b, char c, char d)
{
    return UInt32(static_cast<unsigned char>(a)) | UInt32(static_cast<unsigned char>(b)) << 8 |
           UInt32(static_cast<unsigned char>(c)) << 16 | UInt32(static_cast<unsigned char>(d)) << 24;
}

constexpr UInt32 RIFF = fourCC('R', 'I', 'F', 'F');
constexpr UInt32 LIST = fourCC('L', 'I', 'S', 'T');
constexpr UInt32 FORM_AVI = fourCC('A', 'V', 'I', ' ');
constexpr UInt32 FORM_AVIX = fourCC('A', 'V', 'I', 'X');
constexpr UInt32 JUNK = fourCC('J', 'U', 'N', 'K');
constexpr UInt32 MOVI = fourCC('m', 'o', 'v', 'i');
constexpr UInt32 AVIH = fourCC('a', 'v', 'i', 'h');
constexpr UInt32 STRH = fourCC('s', 't', 'r', 'h');
constexpr UInt32 STRF = fourCC('s', 't', 'r', 'f');
constexpr UInt32 INDX = fourCC('i', 'n', 'd', 'x');
constexpr UInt32 IDX1 = fourCC('i', 'd', 'x', '1');
constexpr UInt32 DMLH = fourCC('d', 'm', 'l', 'h');
constexpr UInt32 AUDS = fourCC('a', 'u', 'd', 's');
constexpr UInt32 VIDS = fourCC('v', 'i', 'd', 's');
constexpr UInt32 IAVS = fourCC('i', 'a', 'v', 's');

// The fixed parts of the chunks the reader interprets.
unsigned long long const CHUNK_HEADER_SIZE = 8;
unsigned long long const LIST_TYPE_SIZE = 4;
unsigned long long const MAIN_HEADER_SIZE = 56;
unsigned long long const STREAM_HEADER_SIZE = 56;
unsigned long long const BITMAP_INFO_HEADER_SIZE = 40;
unsigned long long const BI_COMPRESSION_OFFSET = 16;
unsigned long long const FORMAT_TAG_SIZE = 2;
// wLongsPerEntry, bIndexSubType, bIndexType, nEntriesInUse, dwChunkId.
unsigned long long const INDEX_HEADER_SIZE = 12;
unsigned long long const DMLH_SIZE = 4;
unsigned char const AVI_INDEX_OF_INDEXES = 0x00;

inline bool isForm(UInt32 type)
{
    return type == FORM_AVI || type == FORM_AVIX;
}

inline UInt32 le32(unsigned char const* p)
{
    UInt32 v;
    ByteCoders::decodeLittleEndian(p, v);
    return v;
}

inline Platform::UInt16 le16(unsigned char const* p)
{
    Platform::UInt16 v;
    ByteCoders::decodeLittleEndian(p, v);
    return v;
}

// The bytes a list holds after its type: its size rounded up to even, less
// the type. size is at least LIST_TYPE_SIZE.
inline unsigned long long listLength(UInt32 size)
{
    // Size 10 gives 6, and size 11 gives 8 because the pad byte counts as list content. The sum is
    // made in 64 bits, but its largest value, 0xFFFFFFFC, still fits the UInt32 fields of the
    // stack. A size below 4 would wrap round, hence the check ahead of each call.
    return static_cast<unsigned long long>(size) - LIST_TYPE_SIZE + (size & 1U);
}

} // namespace

class AVIReader::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // An open list on the stack. code is the list's type, such as movi, not RIFF or LIST;
    // remaining counts the bytes not yet accounted for, including the headers and pad bytes of its
    // children.
    struct CODERemaining
    {
        UInt32 code;
        UInt32 length;
        UInt32 remaining;
    };

    // Raw chunks of one stream, collected while its list is open. strh stays in file byte order
    // and is decoded by info().
    struct strm_t
    {
        KAVREL_ALLOCATION_OPERATORS
    public:
        strm_t() : strh(), hasIndx(false) {}

        unsigned char strh[STREAM_HEADER_SIZE];
        std::vector<unsigned char> strf;
        // The whole 'indx' chunk: code, size, data.
        std::vector<unsigned char> indx;
        bool hasIndx;
    };

    explicit Impl(DataIO::SliceReader& reader)
        : reader_(reader), mainHeader_(), totalFrames_(0), hasIdx1_(false), rotate_(false)
    {
    }

    UInt32 read32()
    {
        std::unique_ptr<DataIO::Slice> s = reader_.readAligned(4);
        return le32(s->begin());
    }

    void readCodeAndSize(UInt32& code, UInt32& size)
    {
        std::unique_ptr<DataIO::Slice> s = reader_.readAligned(CHUNK_HEADER_SIZE);
        code = le32(s->begin());
        size = le32(s->begin() + 4);
    }

    // Exactly size bytes of chunk data into out. The bytes are gathered as
    // they arrive, so a size that the file does not hold never becomes an
    // allocation.
    void readChunkData(UInt32 size, std::vector<unsigned char>& out, unsigned long long prefix)
    {
        DataIO::Chain bytes;
        // The read may come back short at the end of the file, so the size is compared before the
        // vector is resized.
        reader_.read(size, bytes);
        KAVREL_ENFORCE(bytes.data_size() == size, Exceptions::InvalidFormat, "bytes.data_size () == size",
                       "AVI chunk runs past the end of the file");
        out.resize(prefix + size);
        unsigned char* to = out.data() + prefix;
        for (DataIO::Chain::const_iterator it = bytes.begin(); it != bytes.end(); ++it)
        {
            std::memcpy(to, it->begin(), it->size());
            to += it->size();
        }
    }

    // The whole chunk, code and size included, as the file holds it.
    void keepChunk(UInt32 code, UInt32 size, std::vector<unsigned char>& out)
    {
        // Eight bytes are left free in front of the data and then filled with the code and size in
        // little-endian order, whatever the host's own order: size 0x120 is stored as 20 01 00 00.
        // The pad byte of an odd chunk is not kept.
        readChunkData(size, out, CHUNK_HEADER_SIZE);
        for (int i = 0; i < 4; ++i)
        {
            out[i] = static_cast<unsigned char>(code >> (8 * i));
            out[4 + i] = static_cast<unsigned char>(size >> (8 * i));
        }
    }

    // Creates the record at the first strh, strf or indx chunk, so these may come in any order
    // within the list.
    strm_t& stream()
    {
        if (!strm_)
            strm_.reset(new strm_t);
        return *strm_;
    }

    void closeStream()
    {
        // Moving the record out leaves strm_ null, which makes the next stream() call start a
        // fresh one. The position in strms_ is the stream number info() takes.
        if (strm_)
            strms_.push_back(std::move(strm_));
    }

    // Interprets a chunk outside movi whose header has been read. An action may consume less than
    // size bytes but never more: parseElement() skips the remainder and the pad byte.
    void chunkAction(UInt32 code, UInt32 size)
    {
        switch (code)
        {
        case AVIH:
        {
            KAVREL_ENFORCE(size >= MAIN_HEADER_SIZE, Exceptions::InvalidFormat, "size >= 56",
                           "AVI main header chunk shorter than its fields");
            std::unique_ptr<DataIO::Slice> s = reader_.readAligned(MAIN_HEADER_SIZE);
            UInt32 fields[MAIN_HEADER_SIZE / 4];
            // Each of the 14 fields is converted to host order first, so the block can then be
            // copied over the structure in one go. That relies on dwMicroSecPerFrame being
            // followed by the other 13 as adjacent 32-bit members.
            for (unsigned i = 0; i < MAIN_HEADER_SIZE / 4; ++i)
                fields[i] = le32(s->begin() + 4 * i);
            mainHeader_.fcc = AVIH;
            mainHeader_.cb = size;
            std::memcpy(&mainHeader_.dwMicroSecPerFrame, fields, sizeof fields);
            break;
        }
        case STRH:
        {
            KAVREL_ENFORCE(size >= STREAM_HEADER_SIZE, Exceptions::InvalidFormat, "size >= 56",
                           "AVI stream header chunk shorter than its fields");
            std::unique_ptr<DataIO::Slice> s = reader_.readAligned(STREAM_HEADER_SIZE);
            std::memcpy(stream().strh, s->begin(), STREAM_HEADER_SIZE);
            break;
        }
        case STRF:
            readChunkData(size, stream().strf, 0);
            break;
        case INDX:
        {
            strm_t& s = stream();
            KAVREL_ASSERT(!s.hasIndx, "strm_ -> indx.get () == 0");
            // The 12 bytes guarantee that the type fields tested below lie inside the chunk.
            KAVREL_ENFORCE(size >= INDEX_HEADER_SIZE, Exceptions::InvalidFormat, "size >= 12",
                           "AVI index chunk shorter than its header");
            keepChunk(code, size, s.indx);
            s.hasIndx = true;
            unsigned char const* data = s.indx.data() + CHUNK_HEADER_SIZE;
            // Only a top-level index is accepted here, one whose entries are four 32-bit words
            // long and refer to further indexes.
            KAVREL_ASSERT(le16(data) == 4 && data[3] == AVI_INDEX_OF_INDEXES,
                          "strm_ -> indx -> wLongsPerEntry == 4 && strm_ -> indx -> bIndexType == "
                          "AVI_INDEX_OF_INDEXES");
            break;
        }
        case IDX1:
            KAVREL_ASSERT(!hasIdx1_, "idx1_.get () == 0");
            keepChunk(code, size, idx1_);
            hasIdx1_ = true;
            break;
        case DMLH:
            KAVREL_ENFORCE(size >= DMLH_SIZE, Exceptions::InvalidFormat, "size >= 4",
                           "AVI OpenDML header chunk shorter than its frame count");
            totalFrames_ = read32();
            break;
        default:
            break;
        }
    }

    // One parse step; true when an element was consumed.
    bool parseElement(unsigned int& streamId, DataIO::Chain& data)
    {
        if (stack_.empty())
        {
            // With no list open, the next element has to be a RIFF form. A file may hold several:
            // once the lists of one form are popped, parsing resumes here and an AVIX form opens
            // the stack again.
            if (reader_.endOfStream())
                return false;
            UInt32 code;
            UInt32 size;
            readCodeAndSize(code, size);
            if (code == JUNK)
            {
                reader_.skip(size);
                return false;
            }
            if (code != RIFF)
                return false;
            KAVREL_ENFORCE(size >= LIST_TYPE_SIZE, Exceptions::InvalidFormat, "size >= 4",
                           "AVI list shorter than its type");
            UInt32 const type = read32();
            if (!isForm(type))
                return false;
            UInt32 const n = static_cast<UInt32>(listLength(size));
            stack_.push_back(CODERemaining{type, n, n});
            return true;
        }

        // A list ends when its bytes are used up or the input stops. A file cut short is thus
        // unwound one list per step, and the stream record still open is filed on the way.
        if (stack_.back().remaining == 0 || reader_.endOfStream())
        {
            stack_.pop_back();
            closeStream();
            return true;
        }
        // With 1 to 7 bytes left, reading a header would run into the data of the enclosing list.
        KAVREL_ENFORCE(stack_.back().remaining >= CHUNK_HEADER_SIZE, Exceptions::InvalidFormat,
                       "remaining >= 8", "AVI chunk header larger than what remains of its list");
        unsigned long long const p = reader_.absoluteOffset();
        UInt32 code;
        UInt32 size;
        readCodeAndSize(code, size);

        if (code == RIFF || code == LIST)
        {
            KAVREL_ENFORCE(size >= LIST_TYPE_SIZE, Exceptions::InvalidFormat, "size >= 4",
                           "AVI list shorter than its type");
            UInt32 const type = read32();
            if (code == RIFF && !isForm(type))
                return false;
            unsigned long long const n = listLength(size);
            KAVREL_ENFORCE(n + CHUNK_HEADER_SIZE + LIST_TYPE_SIZE <= stack_.back().remaining,
                           Exceptions::InvalidFormat, "n + 12 <= remaining",
                           "AVI list larger than what remains of its parent");
            // The parent is charged for the whole child at once, so nothing has to be settled when
            // the child is popped. A list of size 10 has n = 6 and costs 6 + 12 = 18 bytes: its
            // 8-byte header and the 10 that follow.
            stack_.back().remaining -= static_cast<UInt32>(n + CHUNK_HEADER_SIZE + LIST_TYPE_SIZE);
            stack_.push_back(CODERemaining{type, static_cast<UInt32>(n), static_cast<UInt32>(n)});
            return true;
        }

        // Size 5 takes 5 + 1 + 8 = 14 bytes. The sum is 64 bits wide because a size near the
        // 32-bit limit would otherwise wrap and pass the check below.
        unsigned long long const total = static_cast<unsigned long long>(size) + (size & 1U) + CHUNK_HEADER_SIZE;
        KAVREL_ENFORCE(total <= stack_.back().remaining, Exceptions::InvalidFormat, "size + 8 <= remaining",
                       "AVI chunk larger than what remains of its list");
        if (stack_.back().code == MOVI)
        {
            // A chunk of the stream data belongs to the client, whatever its
            // code: it is handed over, not interpreted.
            if (size != 0)
            {
                streamId = code;
                reader_.read(size, data);
            }
        }
        else
            chunkAction(code, size);
        // Measuring from the header's offset p brings the reader to the next chunk however much
        // was consumed, so unknown chunks and unread trailing fields need no handling of their
        // own.
        unsigned long long const now = reader_.absoluteOffset();
        KAVREL_ASSERT(now <= p + total, "reader_.absoluteOffset () <= p + total");
        if (now < p + total)
            reader_.skip(p + total - now);
        stack_.back().remaining -= static_cast<UInt32>(total);
        return true;
    }

    bool insideMovi() const { return !stack_.empty() && stack_.back().code == MOVI; }

    // Held by reference: the caller's reader must outlive this object, and moving it between calls
    // would put it out of step with the stack.
    DataIO::SliceReader& reader_;
    AviMainHeader mainHeader_;
    UInt32 totalFrames_;
    // The whole 'idx1' chunk: code, size, entries of 16 bytes.
    std::vector<unsigned char> idx1_;
    bool hasIdx1_;
    std::unique_ptr<strm_t> strm_;
    std::vector<std::unique_ptr<strm_t>> strms_;
    std::vector<CODERemaining> stack_;
    bool rotate_;
};

AVIReader::AVIReader(DataIO::SliceReader& reader) : impl_(new Impl(reader)) {}

AVIReader::~AVIReader() = default;

AviMainHeader const* AVIReader::initialize()
{
    Impl& d = *impl_;
    // A list is already open, so a repeated call returns the same header without consuming input.
    if (!d.stack_.empty())
        return &d.mainHeader_;
    unsigned int scratchId = 0;
    DataIO::Chain scratch;
    for (;;)
    {
        if (!d.parseElement(scratchId, scratch))
            return nullptr;
        scratch.clear();
        // An empty stack means the form closed without a movi list; the header is still returned,
        // with zeros if no avih chunk was met.
        if (d.stack_.empty() || d.insideMovi())
            return &d.mainHeader_;
    }
}

// Runs until a step ends with movi as the innermost list. True does not promise new data: an empty
// chunk, or the step that opens a movi list, leaves streamId and data as they were. When a movi
// list ends, the loop goes on through what follows, which is how a trailing idx1 chunk gets
// stored.
bool AVIReader::read(unsigned int& streamId, DataIO::Chain& data)
{
    Impl& d = *impl_;
    for (;;)
    {
        if (!d.parseElement(streamId, data))
            return false;
        if (d.insideMovi())
            return true;
    }
}

// formatData points into the stored record. Records are held by pointer, so it stays valid while
// strms_ grows, until the reader is destroyed. The stream code keeps two digits: stream 12 gives
// '1' and '2', that is 0x3231.
AVIInfo AVIReader::info(unsigned int stream) const
{
    Impl const& d = *impl_;
    if (stream >= d.strms_.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Invalid AVI stream.");
    Impl::strm_t const& s = *d.strms_[stream];
    AVIInfo info;
    info.type = le32(s.strh);
    info.handler = le32(s.strh + 4);
    info.formatData = s.strf.empty() ? nullptr : s.strf.data();
    info.formatDataSize = static_cast<UInt32>(s.strf.size());
    // The chunks of stream n carry n as two decimal digits; the index chunk
    // identifiers and the stream type say nothing more reliable about it.
    info.streamCode = UInt32('0' + (stream / 10) % 10) | UInt32('0' + stream % 10) << 8;
    if (info.type == AUDS)
    {
        KAVREL_ENFORCE(s.strf.size() >= FORMAT_TAG_SIZE, Exceptions::InvalidFormat,
                       "strf.size () >= 2",
                       "AVI audio stream format holds no format tag");
        info.format = le16(s.strf.data());
    }
    else if (info.type == VIDS)
    {
        // The compression code occupies bytes 16 to 19 of the bitmap header, so a shorter strf
        // cannot supply it.
        KAVREL_ASSERT(s.strf.size() >= BITMAP_INFO_HEADER_SIZE,
                      "impl_ -> strms_ [counter] -> strf.size () >= sizeof (AviBitMapInfoHeader)");
        info.format = le32(s.strf.data() + BI_COMPRESSION_OFFSET);
    }
    else if (info.type == IAVS)
        info.format = info.handler;
    else
        info.format = 0;
    return info;
}

void AVIReader::rotateStreamNumberMask(bool rotate)
{
    impl_->rotate_ = rotate;
}

bool AVIReader::rotateStreamNumberMask() const
{
    return impl_->rotate_;
}

// Stays 0 until a dmlh chunk has been parsed; the frame count in the main header is not used as a
// substitute.
Platform::UInt32 AVIReader::totalFrames() const
{
    return impl_->totalFrames_;
}

} // namespace AVI
} // namespace Essence
} // namespace Kavrel
