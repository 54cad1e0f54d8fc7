#ifndef KAVREL_TESTS_SUPPORT_TYPESTESTBYTES_H
#define KAVREL_TESTS_SUPPORT_TYPESTESTBYTES_H

// Byte fixtures for the value-type tests: a source over a byte vector, a
// sink that collects what is written, and hexadecimal notation for both.

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/DataSource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace TypesTest
{

typedef std::vector<unsigned char> Bytes;

/// Bytes from hexadecimal text; blanks are ignored ("3c 0a 00 10").
inline Bytes hex(std::string const& text)
{
    Bytes bytes;
    int nibbles = 0;
    unsigned value = 0;
    for (char c : text)
    {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            continue;
        value = value * 16 + unsigned(digit);
        if (++nibbles == 2)
        {
            bytes.push_back(static_cast<unsigned char>(value));
            nibbles = 0;
            value = 0;
        }
    }
    return bytes;
}

/// A source over fixed bytes.
class ByteSource : public Kavrel::DataIO::DataSource
{
public:
    explicit ByteSource(Bytes bytes) : bytes_(std::move(bytes)), position_(0) {}

    unsigned long long absoluteOffset() const override { return position_; }
    bool endOfStream() const override { return position_ >= bytes_.size(); }
    unsigned long long read(unsigned char* buffer, unsigned long long size) override
    {
        unsigned long long const n = std::min<unsigned long long>(size, bytes_.size() - position_);
        if (n != 0)
            std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    unsigned long long skip(unsigned long long size) override
    {
        unsigned long long const n = std::min<unsigned long long>(size, bytes_.size() - position_);
        position_ += n;
        return n;
    }

private:
    Bytes bytes_;
    unsigned long long position_;
};

/// Collects every write; counts the writes.
class ByteSink : public Kavrel::DataIO::DataSink
{
public:
    ByteSink() : writes(0) {}
    void write(unsigned char const* data, unsigned long long size) override
    {
        bytes.insert(bytes.end(), data, data + size);
        ++writes;
    }
    unsigned long long absoluteOffset() const override { return bytes.size(); }

    Bytes bytes;
    int writes;
};

/// Runs f and returns the message of the exception of class E it throws;
/// fails the test when it throws nothing or something else.
template <class E, class F>
std::wstring messageOf(F f)
{
    try
    {
        f();
    }
    catch (E const& e)
    {
        return e.message();
    }
    catch (...)
    {
        ADD_FAILURE() << "another exception was thrown";
        return L"<other exception>";
    }
    ADD_FAILURE() << "no exception was thrown";
    return L"<no exception>";
}

} // namespace TypesTest

#endif
