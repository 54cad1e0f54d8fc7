/*
 * Feeds in-memory bytes to the KLV tests through sources that act like a seekable file, a disk
 * that breaks on demand and a file still being written. Helpers spell bytes in hexadecimal and
 * check an exception's type and text. Reads and skips cut their count at the end of the bytes and
 * return what they moved, so a caller sees the end as a short count. The growing source keeps its
 * state under one mutex, since a writer thread and a reader thread share it.
 */
#ifndef KAVREL_TESTS_KLV_KLVTESTSOURCES_H
#define KAVREL_TESTS_KLV_KLVTESTSOURCES_H

// Small data sources for the KLV tests, so that they depend on no back-end.

#include <Kavrel/DataIO/RandomAccessDataSource.h>
#include <Kavrel/DataIO/StreamingDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace KlvTest
{

typedef std::vector<unsigned char> Bytes;

/// A random-access source over a copy of some bytes.
class VectorSource : public Kavrel::DataIO::RandomAccessDataSource
{
public:
    explicit VectorSource(Bytes bytes) : bytes_(std::move(bytes)), position_(0) {}

    unsigned long long absoluteOffset() const override { return position_; }
    bool endOfStream() const override { return position_ >= bytes_.size(); }
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        // Clamping keeps position_ at or below bytes_.size(), which lets remaining() subtract
        // unsigned numbers without wrapping. With 20 bytes and position_ 18, a read of 5 copies 2
        // and returns 2.
        unsigned long long const n = std::min<unsigned long long>(size, remaining());
        // An empty vector's data() may be null, and memcpy must not get a null pointer even for
        // zero bytes.
        if (n != 0)
            std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    unsigned long long skip(unsigned long long size) override
    {
        unsigned long long const n = std::min<unsigned long long>(size, remaining());
        position_ += n;
        return n;
    }
    unsigned long long remaining() const override { return bytes_.size() - position_; }
    // Goes through the virtual skip(), so an armed FailingSource throws from here too.
    unsigned long long discard() override { return skip(remaining()); }
    unsigned long long seek(unsigned long long position) override
    {
        position_ = std::min<unsigned long long>(position, bytes_.size());
        return position_;
    }

private:
    Bytes bytes_;
    unsigned long long position_;
};

/// A source whose reads and skips fail like a broken disk once armed.
class FailingSource : public VectorSource
{
public:
    explicit FailingSource(Bytes bytes) : VectorSource(std::move(bytes)), failing_(false) {}
    // Takes effect from the next read or skip and has no way back; position queries and seek()
    // keep working.
    void arm() { failing_ = true; }
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        if (failing_)
            throw Kavrel::Exceptions::IOError("read failed", __FILE__, __LINE__);
        return VectorSource::read(buffer, size);
    }
    unsigned long long skip(unsigned long long size) override
    {
        if (failing_)
            throw Kavrel::Exceptions::IOError("skip failed", __FILE__, __LINE__);
        return VectorSource::skip(size);
    }

private:
    bool failing_;
};

/// A source that is still being written: bytes are appended (from another
/// thread) and the writer closes it at the end. Until then a short read means
/// "not yet", not the end.
class GrowingSource : public Kavrel::DataIO::DataSource, public Kavrel::DataIO::StreamingDataSource
{
public:
    GrowingSource() : position_(0), closed_(false), reads_(0) {}

    void append(Bytes const& more)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }
    void close()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    unsigned long long reads() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return reads_;
    }

    unsigned long long absoluteOffset() const override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return position_;
    }
    bool endOfStream() const override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Both conditions count: a closed source still has unread bytes to hand out, and an open
        // one with none left may get more.
        return closed_ && position_ >= bytes_.size();
    }
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Calls that return 0 count too, so reads() shows how often a waiting reader polled;
        // skip() adds to the same counter.
        ++reads_;
        unsigned long long const n = std::min<unsigned long long>(size, bytes_.size() - position_);
        if (n != 0)
            std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    unsigned long long skip(unsigned long long size) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++reads_;
        unsigned long long const n = std::min<unsigned long long>(size, bytes_.size() - position_);
        position_ += n;
        return n;
    }

private:
    mutable std::mutex mutex_;
    Bytes bytes_;
    unsigned long long position_;
    bool closed_;
    unsigned long long reads_;
};

/// Runs f and checks that it throws E with exactly the given message.
template <class E, class F>
void expectThrowWithMessage(F f, std::wstring const& message)
{
    // The handler for E comes first, so an E derived from BaseException is compared by message,
    // while other BaseExceptions are reported by code. Exceptions outside that hierarchy pass
    // through to the test framework.
    try
    {
        f();
        ADD_FAILURE() << "no exception";
    }
    catch (E const& e)
    {
        EXPECT_EQ(std::wstring(e.message()), message);
    }
    catch (Kavrel::Exceptions::BaseException const& e)
    {
        ADD_FAILURE() << "other exception, errorCode " << e.errorCode();
    }
}

inline Bytes hexBytes(char const* text)
{
    Bytes out;
    for (char const* p = text; *p;)
    {
        if (*p == ' ')
        {
            ++p;
            continue;
        }
        // Digits must come in whole pairs, with spaces only between pairs: "83 00 01" gives three
        // bytes, "060e" gives two.
        out.push_back(static_cast<unsigned char>(std::stoul(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

} // namespace KlvTest

#endif
