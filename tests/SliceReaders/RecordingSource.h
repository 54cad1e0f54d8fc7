/*
 * Serves a generated byte pattern from memory through one position, which reads, skips, seeks and
 * discards move. The logged operations note the amount asked for before it is cut to what is left,
 * so a test sees the caller's request and not its outcome. Queries and discard leave no trace in
 * the log.
 */
#ifndef KAVREL_TESTS_SLICEREADERS_RECORDINGSOURCE_H
#define KAVREL_TESTS_SLICEREADERS_RECORDINGSOURCE_H

#include <Kavrel/DataIO/RandomAccessDataSource.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace SliceReadersTest
{

/// Random-access source over bytes 0, 1, 2, ... (mod 251) that logs every
/// read, skip and seek it is asked for, so that tests can see the access
/// pattern of an adapter.
class RecordingSource : public Kavrel::DataIO::RandomAccessDataSource
{
public:
    explicit RecordingSource(unsigned long long size) : bytes_(size), pos_(0)
    {
        // The period of 251 makes bytes 256 apart differ: offset 0 holds 0 and offset 256 holds 5.
        for (unsigned long long i = 0; i < size; ++i)
            bytes_[i] = static_cast<unsigned char>(i % 251);
    }

    unsigned long long absoluteOffset() const override { return pos_; }
    bool endOfStream() const override { return pos_ >= bytes_.size(); }
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        log("read", size);
        unsigned long long const n = std::min(size, remaining());
        // With nothing to copy, memcpy is not called, because it needs valid pointers even for a
        // size of 0.
        if (n)
            std::memcpy(buffer, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }
    unsigned long long skip(unsigned long long size) override
    {
        log("skip", size);
        unsigned long long const n = std::min(size, remaining());
        pos_ += n;
        return n;
    }
    // Cannot wrap, because pos_ stays at or below the size: read and skip stop at what remains,
    // and seek stops at the end.
    unsigned long long remaining() const override { return bytes_.size() - pos_; }
    unsigned long long discard() override
    {
        unsigned long long const n = remaining();
        pos_ = bytes_.size();
        return n;
    }
    unsigned long long seek(unsigned long long position) override
    {
        log("seek", position);
        pos_ = std::min<unsigned long long>(position, bytes_.size());
        return pos_;
    }

    static unsigned char byteAt(unsigned long long i) { return static_cast<unsigned char>(i % 251); }

    /// Operations since the last call, e.g. "seek 512, read 4096".
    std::string takeLog()
    {
        // The swap hands out the text and leaves log_ empty, so the next call reports only later
        // operations.
        std::string s;
        s.swap(log_);
        return s;
    }

private:
    void log(char const* op, unsigned long long n)
    {
        if (!log_.empty())
            log_ += ", ";
        log_ += op;
        log_ += ' ';
        log_ += std::to_string(n);
    }

    std::vector<unsigned char> bytes_;
    unsigned long long pos_;
    std::string log_;
};

} // namespace SliceReadersTest

#endif
