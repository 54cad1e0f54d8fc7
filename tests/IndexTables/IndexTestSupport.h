#ifndef KAVREL_TESTS_INDEXTABLES_INDEXTESTSUPPORT_H
#define KAVREL_TESTS_INDEXTABLES_INDEXTESTSUPPORT_H

// Byte fixtures for the index table tests: hexadecimal notation, a sink that
// keeps what is written, and KLV values and packets over hand-written bytes.

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace IndexTest
{

typedef std::vector<unsigned char> Bytes;

/// Bytes from hexadecimal text; anything but hexadecimal digits is ignored.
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

inline Bytes operator+(Bytes a, Bytes const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string toHex(Bytes const& bytes)
{
    static char const digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes)
    {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

class ByteSink : public Kavrel::DataIO::DataSink
{
public:
    void write(unsigned char const* data, unsigned long long size) override
    {
        bytes_.insert(bytes_.end(), data, data + size);
    }
    unsigned long long absoluteOffset() const override { return bytes_.size(); }
    Bytes const& bytes() const { return bytes_; }

private:
    Bytes bytes_;
};

/// A KLV value over bytes; announced may exceed what the bytes hold, as a
/// length taken from a broken file does.
class ValueOver
{
public:
    explicit ValueOver(Bytes const& bytes) : ValueOver(bytes, bytes.size()) {}
    ValueOver(Bytes const& bytes, unsigned long long announced)
        : source_(bytes.data(), bytes.size()), value_(new Kavrel::KLV::Value(source_, announced))
    {
    }
    Kavrel::KLV::Value& value() { return *value_; }
    unsigned long long position() const { return source_.absoluteOffset(); }

private:
    Kavrel::DataIO::Memory::MemoryDataSource source_;
    std::unique_ptr<Kavrel::KLV::Value> value_;
};

inline Bytes currentKey()
{
    return hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 01 00");
}

inline Bytes olderKey()
{
    return hex("06 0e 2b 34 02 53 01 01 0d 01 02 01 01 10 00 00");
}

/// A packet with the given key over value bytes, with a BER width of 4.
class PacketOver
{
public:
    explicit PacketOver(Bytes const& value, Bytes const& key = currentKey(), unsigned char berLength = 4)
        : source_(value.data(), value.size()),
          packet_(new Kavrel::KLV::Packet(Kavrel::KLV::Key(key.data()), berLength, value.size(), source_, 0))
    {
    }
    Kavrel::KLV::Packet& packet() { return *packet_; }

private:
    Kavrel::DataIO::Memory::MemoryDataSource source_;
    std::unique_ptr<Kavrel::KLV::Packet> packet_;
};

/// One local-set item: tag, 2-byte length, value.
inline Bytes item(std::string const& tag, Bytes const& value)
{
    Bytes bytes = hex(tag);
    bytes.push_back(static_cast<unsigned char>(value.size() >> 8));
    bytes.push_back(static_cast<unsigned char>(value.size()));
    return bytes + value;
}

/// The raw bytes an InvalidLength carries.
inline Bytes carried(Kavrel::Exceptions::InvalidLength const& e)
{
    if (e.readData() == nullptr)
        return Bytes();
    return Bytes(e.readData(), e.readData() + e.readDataLength());
}

inline std::wstring widen(std::string const& text)
{
    return std::wstring(text.begin(), text.end());
}

} // namespace IndexTest

/// Expects statement to throw E with exactly the message text; the exception
/// is `caught` inside check.
#define INDEX_EXPECT_THROW(statement, E, text, check)                                         \
    do                                                                                        \
    {                                                                                         \
        try                                                                                   \
        {                                                                                     \
            statement;                                                                        \
            ADD_FAILURE() << "no " #E " from " #statement;                                   \
        }                                                                                     \
        catch (E const& caught)                                                               \
        {                                                                                     \
            EXPECT_EQ(std::wstring(caught.message()), IndexTest::widen(text));                \
            check;                                                                            \
        }                                                                                     \
    } while (0)

#endif
