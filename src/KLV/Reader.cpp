#include <Kavrel/KLV/Reader.h>

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/Platform/Synchronization/Mutex.h>
#include <Kavrel/Templates/SharedPtr.h>

#include "DataIO/StreamingWait.h"
#include "Exceptions/Raise.h"

#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>

namespace Kavrel
{
namespace KLV
{

namespace
{

unsigned char const START_KEY[4] = {0x06, 0x0E, 0x2B, 0x34};

std::size_t const WINDOW_SIZE = 5;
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

    Impl(DataIO::DataSource& source, Reader* owner) : source_(source), owner_(owner), published_(nullptr) {}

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
        while (!acceptedByKind(window, kind) && !owner_->isValidStartKey(window, WINDOW_SIZE))
        {
            std::memmove(window, window + 1, WINDOW_SIZE - 1);
            readFixed(window + WINDOW_SIZE - 1, 1);
            ++skippedBytes;
            if (skippedBytes > maximumToSkip)
                throwKeyNotFound(skippedBytes);
        }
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
