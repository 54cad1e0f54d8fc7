#ifndef KAVREL_DATAIO_BITSLICEREADER_H
#define KAVREL_DATAIO_BITSLICEREADER_H

#include <Kavrel/DataIO/SliceReader.h>

namespace Kavrel
{
namespace DataIO
{

/// A slice reader that also reads bit by bit, most significant bit first, as
/// the headers of coded essence are written. The bytes that bit reading takes
/// are kept raw, so that a parser can afterwards take the exact bytes of the
/// header it parsed (readCache) or drop them (releaseCache).
///
/// A derived class may make bit reading skip single bytes (the emulation-
/// prevention bytes of video elementary streams) by answering true in
/// discardEmulationPreventionByte; this class skips none. Byte reads continue
/// behind the last byte taken for bit reading.
class KAVREL_API BitSliceReader : public SliceReader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit BitSliceReader(Templates::SharedPtr<SliceSource> source);
    ~BitSliceReader() override;
    BitSliceReader(BitSliceReader const&) = delete;
    BitSliceReader& operator=(BitSliceReader const&) = delete;

    /// Counts every byte taken for bit reading, less one while the last byte
    /// taken has none of its bits consumed.
    unsigned long long absoluteOffset() const override;

    /// Moves the raw bytes taken for bit reading behind out's slices and
    /// realigns to the next byte boundary (unread bits are dropped).
    virtual void readCache(Chain& out);
    /// Drops those bytes and realigns to the next byte boundary.
    virtual void releaseCache();
    /// Asked for every byte that bit reading takes, right after it is taken;
    /// true makes bit reading pass over it (it stays in the raw bytes).
    virtual bool discardEmulationPreventionByte(unsigned char byte);

    /// Reads bits bits into buffer, packed from the top of buffer[0]; the last
    /// byte's unused low bits become 0. Only the low 8 bits of the count are
    /// used, so one call reads at most 255 bits. Throws
    /// Exceptions::NotEnoughData when the stream ends; bits already written
    /// stay written.
    void readBits(unsigned int bits, unsigned char* buffer);
    /// Passes over bits bits; returns bits.
    unsigned int skipBits(unsigned int bits);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace DataIO
} // namespace Kavrel

#endif
