#ifndef KAVREL_TESTS_SUPPORT_TYPESTESTBYTES_H
#define KAVREL_TESTS_SUPPORT_TYPESTESTBYTES_H

// Byte fixtures for the value-type tests: the shared hexadecimal notation, a
// source over a byte vector, and a sink that collects what is written in a
// public vector.

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/DataSource.h>

#include "ByteFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace TypesTest
{

using ByteFixtures::Bytes;
using ByteFixtures::hex;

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

using ByteFixtures::messageOf;

} // namespace TypesTest

#endif
