#ifndef KAVREL_PROTECTED_PACKS_PACKBYTES_H
#define KAVREL_PROTECTED_PACKS_PACKBYTES_H

// The packs are assembled in memory and handed to the sink in one write, so
// that a pack that cannot be written leaves nothing half-written behind.

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/KLV/Key.h>

#include <vector>

namespace Kavrel
{
namespace Packs
{
namespace Detail
{

typedef std::vector<unsigned char> ByteVector;

/// Collects what is written to it.
class VectorSink : public DataIO::DataSink
{
public:
    explicit VectorSink(ByteVector& bytes) : bytes_(bytes) {}
    void write(unsigned char const* data, unsigned long long size) override
    {
        if (size != 0)
            bytes_.insert(bytes_.end(), data, data + size);
    }
    unsigned long long absoluteOffset() const override { return bytes_.size(); }

private:
    ByteVector& bytes_;
};

/// The key followed by the value length as a BER length of exactly width
/// bytes (Exceptions::InvalidFormat from the coder when it cannot be).
inline void appendKeyAndLength(ByteVector& out, KLV::Key const& key, unsigned long long length,
                               unsigned char width)
{
    unsigned char ber[9];
    ByteCoders::codeBER(length, width, ber);
    out.insert(out.end(), key.rawBuffer(), key.rawBuffer() + 16);
    out.insert(out.end(), ber, ber + width);
}

inline void appendBigEndian(ByteVector& out, unsigned long long value, unsigned int bytes)
{
    for (unsigned int i = bytes; i > 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * (i - 1))));
}

} // namespace Detail
} // namespace Packs
} // namespace Kavrel

#endif
