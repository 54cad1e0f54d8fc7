#ifndef KAVREL_TESTS_SUPPORT_BYTEFIXTURES_H
#define KAVREL_TESTS_SUPPORT_BYTEFIXTURES_H

// Byte fixtures every test area shares: hexadecimal notation, a sink that
// keeps what is written, a KLV value over hand-written bytes, the bytes an
// InvalidLength carries, and a check of an exception's exact message. The
// areas' own support headers take these names into their namespaces.

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/Exceptions/Exceptions.h>
#include <Kavrel/KLV/Value.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ByteFixtures
{

typedef std::vector<unsigned char> Bytes;

/// Bytes from hexadecimal text; anything but hexadecimal digits is ignored
/// ("3c 0a.00 10").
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

/// a followed by b.
inline Bytes join(Bytes a, Bytes const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Bytes operator+(Bytes a, Bytes const& b)
{
    return join(std::move(a), b);
}

/// Lower-case hexadecimal pairs joined by blanks.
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

/// Keeps every byte written, and counts the writes.
class ByteSink : public Kavrel::DataIO::DataSink
{
public:
    ByteSink() : writes_(0) {}
    void write(unsigned char const* data, unsigned long long size) override
    {
        bytes_.insert(bytes_.end(), data, data + size);
        ++writes_;
    }
    unsigned long long absoluteOffset() const override { return bytes_.size(); }

    Bytes const& bytes() const { return bytes_; }
    int writes() const { return writes_; }

private:
    Bytes bytes_;
    int writes_;
};

/// A KLV value over bytes; announced may exceed what the bytes hold, as a
/// length read from a broken file does.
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

/// Runs f and returns the message of the exception of class E it throws;
/// fails the test when it throws nothing or something else.
template <class E, class F>
std::wstring messageOf(F&& f)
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
        ADD_FAILURE() << "another exception";
        return std::wstring();
    }
    ADD_FAILURE() << "no exception";
    return std::wstring();
}

} // namespace ByteFixtures

/// Runs statement, expects it to throw E with exactly the message text, then
/// runs check, in which the exception is `caught`.
#define BYTE_FIXTURES_EXPECT_THROW(statement, E, text, check)                                 \
    do                                                                                        \
    {                                                                                         \
        try                                                                                   \
        {                                                                                     \
            statement;                                                                        \
            ADD_FAILURE() << "no " #E " from " #statement;                                   \
        }                                                                                     \
        catch (E const& caught)                                                               \
        {                                                                                     \
            EXPECT_EQ(std::wstring(caught.message()), ByteFixtures::widen(text));             \
            check;                                                                            \
        }                                                                                     \
    } while (0)

#endif
