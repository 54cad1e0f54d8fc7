#include <Kavrel/KLV/Reader.h>

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/Platform/Synchronization/Mutex.h>
#include <Kavrel/Templates/SharedPtr.h>

#include "DataIO/StreamingWait.h"
#include "Exceptions/Raise.h"

#include <Kavrel/DataIO/RandomAccessible.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>
#include <typeinfo>
#include <vector>

namespace Kavrel
{
namespace KLV
{

namespace
{

unsigned char const START_KEY[4] = {0x06, 0x0E, 0x2B, 0x34};

std::size_t const WINDOW_SIZE = 5;
/// Stray bytes read at once where the source can be put back.
std::size_t const SEARCH_BLOCK = 64 * 1024;
std::size_t const KEY_SIZE = 16;
unsigned char const MAXIMUM_BER_LENGTH = 9;

std::wstring hex(unsigned long long value)
{
    wchar_t text[24];
    std::swprintf(text, sizeof text / sizeof text[0], L"%llx", value);
    return text;
}

} // namespace

class Reader::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // The peek state. There is one per reader, shared by every caller. The
    // stored key keeps its allocation from packet to packet; hasKey_ says
    // whether it holds a key not yet consumed.
    class ThreadData
    {
        KAVREL_ALLOCATION_OPERATORS
    public:
        ThreadData() : currentKeyEndOffset_(0), hasKey_(false) { std::memset(firstKeyBytes_, 0, sizeof firstKeyBytes_); }

        void storeKey(unsigned char const* bytes, unsigned long long endOffset)
        {
            if (currentKey_)
            {
                // In the pieces in which the bytes were just stored: a wider
                // load of bytes written by several narrower stores waits for
                // them to reach the cache.
                unsigned char* key = &(*currentKey_)[0];
                std::memcpy(key, bytes, WINDOW_SIZE);
                std::memcpy(key + WINDOW_SIZE, bytes + WINDOW_SIZE, 8);
                std::memcpy(key + WINDOW_SIZE + 8, bytes + WINDOW_SIZE + 8, KEY_SIZE - WINDOW_SIZE - 8);
            }
            else
                currentKey_.reset(new Key(bytes));
            currentKeyEndOffset_ = endOffset;
            hasKey_ = true;
        }

        std::unique_ptr<Key> currentKey_;
        unsigned long long currentKeyEndOffset_;
        unsigned char firstKeyBytes_[WINDOW_SIZE];
        bool hasKey_;
    };

    Impl(DataIO::DataSource& source, Reader* owner)
        : source_(source), owner_(owner), hooked_(-1), published_(nullptr)
    {
    }

    // The state is made once under the mutex; afterwards it is found without
    // taking the lock.
    ThreadData& currentThreadData()
    {
        ThreadData* state = published_.load(std::memory_order_acquire);
        if (state != nullptr)
            return *state;
        Platform::Synchronization::ScopedLock lock(mutex_);
        if (threadData_.get() == nullptr)
            threadData_.reset(new ThreadData);
        KAVREL_ASSERT(threadData_.get() != 0, "threadData.get () != 0");
        published_.store(threadData_.get(), std::memory_order_release);
        return *threadData_.get();
    }

    bool reusable(ThreadData const& state) const
    {
        return state.hasKey_ && state.currentKeyEndOffset_ == source_.absoluteOffset();
    }

    // Reads up to count bytes. A growing source is waited on (see
    // DataIO::waitForRest); any other source gets one read. The type test is
    // needed only when a read comes back short.
    unsigned long long readWaiting(unsigned char* buffer, unsigned long long count)
    {
        unsigned long long const got = source_.read(buffer, count);
        return DataIO::waitForRest(source_, got, count, [this, buffer, count](unsigned long long rest) {
            return source_.read(buffer + (count - rest), rest);
        });
    }

    // Reads exactly count bytes or throws Exceptions::NotEnoughData.
    void readFixed(unsigned char* buffer, unsigned long long count)
    {
        if (readWaiting(buffer, count) < count)
            KAVREL_THROW(Exceptions::NotEnoughData, "Not enough data");
    }

    static bool acceptedByKind(unsigned char const* window, PEEK_KIND kind)
    {
        if (std::memcmp(window, START_KEY, sizeof START_KEY) != 0)
            return false;
        if (kind != PEEK_MXF_KEY)
            return true;
        unsigned char const category = window[4];
        return category <= 3 || category == 5;
    }

    void findKey(ThreadData& state, unsigned long long& skippedBytes, PEEK_KIND kind,
                 unsigned long long maximumToSkip)
    {
        skippedBytes = 0;
        unsigned char* window = state.firstKeyBytes_;
        readFixed(window, WINDOW_SIZE);
        bool const plainTest = !hooked();
        while (!accepted(window, kind))
        {
            // Stray bytes: passed over a block at a time where the source can
            // go back to where the key starts, else as many at once as
            // cannot hold the start of a key.
            if (plainTest && searchBlock(window, skippedBytes, kind, maximumToSkip))
                continue;
            unsigned long long shift = plainTest ? nextCandidate(window) : 1;
            unsigned long long const allowed = maximumToSkip - skippedBytes + 1; // wraps to 0 for 2^64 - 1
            if (allowed != 0 && shift > allowed)
                shift = allowed;
            std::size_t const n = static_cast<std::size_t>(shift);
            std::memmove(window, window + n, WINDOW_SIZE - n);
            unsigned long long const got = readWaiting(window + WINDOW_SIZE - n, n);
            skippedBytes += got;
            if (got < n)
                KAVREL_THROW(Exceptions::NotEnoughData, "Not enough data");
            if (skippedBytes > maximumToSkip)
                throwKeyNotFound(skippedBytes);
        }
    }

    bool accepted(unsigned char* window, PEEK_KIND kind) const
    {
        return acceptedByKind(window, kind) || owner_->isValidStartKey(window, WINDOW_SIZE);
    }

    /// Whether a client's class widens the key test: then every window is
    /// asked about, one byte after the other.
    bool hooked()
    {
        if (hooked_ < 0)
            hooked_ = typeid(*owner_) == typeid(Reader) ? 0 : 1;
        return hooked_ == 1;
    }

    /// The shift to the next window that may hold the start of a key: the
    /// first place in the rejected window from which its bytes agree with
    /// START_KEY; 5 when there is none.
    static unsigned long long nextCandidate(unsigned char const* window)
    {
        for (std::size_t s = 1; s < WINDOW_SIZE; ++s)
        {
            std::size_t const compared = std::min(WINDOW_SIZE - s, sizeof START_KEY);
            if (std::memcmp(window + s, START_KEY, compared) == 0)
                return s;
        }
        return WINDOW_SIZE;
    }

    /// On a source that can seek: reads up to a block after the rejected
    /// window (never more than the skip limit lets the search look at, and
    /// without waiting) and looks for an accepted window in it. Found: the
    /// source is put back just after it, the window holds it and the skipped
    /// bytes count up to it. Not found: the window is the last 5 bytes read,
    /// every window before it rejected. False when nothing could be read
    /// this way.
    bool searchBlock(unsigned char* window, unsigned long long& skippedBytes, PEEK_KIND kind,
                     unsigned long long maximumToSkip)
    {
        DataIO::RandomAccessible* seekable = dynamic_cast<DataIO::RandomAccessible*>(&source_);
        if (seekable == nullptr || skippedBytes > maximumToSkip)
            return false;
        // Each byte read moves the window by one; one window beyond the last
        // one allowed is read, as the search one byte at a time reads it.
        unsigned long long const allowed = maximumToSkip - skippedBytes + 1;
        std::size_t const wanted =
            static_cast<std::size_t>(allowed == 0 || allowed > SEARCH_BLOCK ? SEARCH_BLOCK : allowed);
        if (wanted < WINDOW_SIZE)
            return false;
        block_.resize(WINDOW_SIZE + SEARCH_BLOCK);
        std::memcpy(block_.data(), window, WINDOW_SIZE);
        unsigned long long const got = source_.read(block_.data() + WINDOW_SIZE, wanted);
        if (got == 0)
            return false;
        unsigned long long const end = source_.absoluteOffset();
        unsigned char const* const bytes = block_.data();
        std::size_t const last = static_cast<std::size_t>(got); // window starts 1 .. got
        for (std::size_t at = 1; at <= last;)
        {
            void const* hit = std::memchr(bytes + at, START_KEY[0], last + 1 - at);
            if (hit == nullptr)
                break;
            at = static_cast<std::size_t>(static_cast<unsigned char const*>(hit) - bytes);
            if (acceptedByKind(bytes + at, kind))
            {
                std::memcpy(window, bytes + at, WINDOW_SIZE);
                skippedBytes += at;
                seekable->seek(end - (got - at));
                if (skippedBytes > maximumToSkip)
                    throwKeyNotFound(skippedBytes);
                return true;
            }
            ++at;
        }
        // No key in the windows wholly read: the last of them is the window.
        std::memcpy(window, bytes + got, WINDOW_SIZE);
        skippedBytes += got;
        if (skippedBytes > maximumToSkip)
            throwKeyNotFound(skippedBytes);
        return true;
    }

    [[noreturn]] void throwKeyNotFound(unsigned long long skippedBytes) const
    {
        unsigned long long const position = source_.absoluteOffset();
        std::wstring message(L"Exceeded maximum bytes to skip before finding a key. Started to search at 0x");
        message += hex(position - skippedBytes - WINDOW_SIZE);
        message += L" Skipped 0x";
        message += hex(skippedBytes);
        message += L" current position: 0x";
        message += hex(position);
        throw Exceptions::KeyNotFound(message.c_str(), __FILE__, __LINE__);
    }

    // Searches the key and reads the rest of it; the key is stored with the
    // offset just after it. With withBerByte the first byte of the length is
    // read in the same go into *berByte (one read less per packet); a stream
    // that ends right after the key leaves the key stored and throws.
    void findFullKey(ThreadData& state, unsigned long long& skippedBytes, PEEK_KIND kind,
                     unsigned long long maximumToSkip, unsigned char* berByte)
    {
        findKey(state, skippedBytes, kind, maximumToSkip);
        state.hasKey_ = false;
        unsigned char bytes[KEY_SIZE + 1];
        std::memcpy(bytes, state.firstKeyBytes_, WINDOW_SIZE);
        unsigned long long const wanted = KEY_SIZE - WINDOW_SIZE + (berByte != nullptr ? 1 : 0);
        unsigned long long const got = readWaiting(bytes + WINDOW_SIZE, wanted);
        if (got < KEY_SIZE - WINDOW_SIZE)
            KAVREL_THROW(Exceptions::NotEnoughData, "Not enough data");
        state.storeKey(bytes, source_.absoluteOffset() - (got - (KEY_SIZE - WINDOW_SIZE)));
        if (got < wanted)
        {
            Exceptions::NotEnoughData shortage("Not enough data", __FILE__, __LINE__);
            namePacket(state, shortage);
            throw shortage;
        }
        if (berByte != nullptr)
            *berByte = bytes[KEY_SIZE];
    }

    // berByte: the first length byte when it has been read already.
    std::unique_ptr<Packet> createKLV(ThreadData& state, int berByte)
    {
        KAVREL_ASSERT(state.hasKey_, "threadData -> currentKey_.get () != 0");
        try
        {
            return readLength(state, berByte);
        }
        catch (Exceptions::BaseException& e)
        {
            namePacket(state, e);
            throw;
        }
    }

    // A failure once the key is there names its packet. Kept out of line:
    // the steady path of one packet after another does not carry it.
#if defined(__GNUC__) || defined(__clang__)
    __attribute__((noinline, cold))
#endif
    static void namePacket(ThreadData const& state, Exceptions::BaseException& e)
    {
        e.packet(state.currentKeyEndOffset_ - KEY_SIZE, state.currentKey_->rawBuffer());
    }

    // createKLV once the key is there: the length and the packet.
    std::unique_ptr<Packet> readLength(ThreadData& state, int berByte)
    {
        unsigned char ber[MAXIMUM_BER_LENGTH];
        if (berByte >= 0)
            ber[0] = static_cast<unsigned char>(berByte);
        else
            readFixed(ber, 1);
        unsigned char const berLength = ByteCoders::decodeBERSize(ber[0]);
        KAVREL_ENFORCE(berLength <= MAXIMUM_BER_LENGTH, Exceptions::InvalidFormat, "berLength <= 9",
                       "Invalid BER length. Please refer to S377M, heading 5.3.4 for more details.");
        // decodeBERSize has refused the first bytes that code no length; what
        // is left of decoding is the big-endian number after the first byte.
        unsigned long long length = ber[0];
        if (berLength > 1)
        {
            readFixed(ber + 1, berLength - 1u);
            length = 0;
            for (unsigned i = 1; i < berLength; ++i)
                length = length << 8 | ber[i];
        }

        std::unique_ptr<Packet> currentKLV(
            new Packet(*state.currentKey_, berLength, length, source_, state.currentKeyEndOffset_ - KEY_SIZE));
        KAVREL_ASSERT(currentKLV.get() != 0, "currentKLV.get () != 0");
        state.hasKey_ = false;
        return currentKLV;
    }

    std::unique_ptr<Packet> nextKLV(unsigned long long& skippedBytes, unsigned long long maximumToSkip)
    {
        skippedBytes = 0;
        ThreadData& state = currentThreadData();
        if (reusable(state))
            return createKLV(state, -1);
        unsigned char berByte = 0;
        findFullKey(state, skippedBytes, PEEK_MXF_KEY, maximumToSkip, &berByte);
        return createKLV(state, berByte);
    }

    Key peekNextKey(unsigned long long& skippedBytes, PEEK_KIND kind, unsigned long long maximumToSkip)
    {
        skippedBytes = 0;
        ThreadData& state = currentThreadData();
        if (!reusable(state))
            findFullKey(state, skippedBytes, kind, maximumToSkip, nullptr);
        KAVREL_ASSERT(state.hasKey_, "threadData -> currentKey_.get () != 0");
        return *state.currentKey_;
    }

    DataIO::DataSource& source_;
    Reader* owner_;
    /// -1 not known yet (the owner may still be under construction), 0 the
    /// library's own test, 1 a client's.
    int hooked_;
    /// The bytes of a search over stray bytes, kept for the next one.
    std::vector<unsigned char> block_;
    Templates::SharedPtr<ThreadData> threadData_;
    Platform::Synchronization::Mutex mutex_;

private:
    std::atomic<ThreadData*> published_;
};

Reader::Reader(DataIO::DataSource& source) : impl_(new Impl(source, this))
{
}

Reader::~Reader() = default;

DataIO::DataSource& Reader::source()
{
    return impl_->source_;
}

std::unique_ptr<Packet> Reader::nextKLV(unsigned long long& skippedBytes, unsigned long long maximumToSkip)
{
    return impl_->nextKLV(skippedBytes, maximumToSkip);
}

Key Reader::peekNextKey(unsigned long long& skippedBytes, unsigned long long maximumToSkip)
{
    return impl_->peekNextKey(skippedBytes, PEEK_MXF_KEY, maximumToSkip);
}

Key Reader::peekNextKey(unsigned long long& skippedBytes, PEEK_KIND kind, unsigned long long maximumToSkip)
{
    return impl_->peekNextKey(skippedBytes, kind, maximumToSkip);
}

bool Reader::isValidStartKey(unsigned char*, unsigned long)
{
    return false;
}

} // namespace KLV
} // namespace Kavrel
