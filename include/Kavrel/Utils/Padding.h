#ifndef KAVREL_UTILS_PADDING_H
#define KAVREL_UTILS_PADDING_H

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/Export.h>

namespace Kavrel
{
namespace Utils
{

/// The number of bytes to place at position so that what follows starts on a
/// multiple of kagSize (0 counts as 1), given that a fill item needs at least
/// klSize bytes; 0 when position is aligned already. Exceptions::InvalidValue
/// when the aligned offset would not fit 64 bits.
KAVREL_API unsigned long long alignBytes(unsigned int kagSize, unsigned long long position, unsigned int klSize);

/// Writes one fill item of exactly totalSize bytes whose length field has
/// berSize bytes. Exceptions::InvalidValue when totalSize is below
/// 16 + berSize or berSize is 0; the BER coder's exception when the value
/// length does not fit berSize bytes. Nothing is written when it fails before
/// the first write.
KAVREL_API void writeFillKLV(DataIO::DataSink& sink, unsigned long long totalSize, unsigned char berSize);

/// Pads sink from its current offset to the next KAG boundary with one fill
/// item; writes nothing on a boundary.
KAVREL_API void kagAlign(DataIO::DataSink& sink, unsigned int kagSize, unsigned char berSize);

} // namespace Utils
} // namespace Kavrel

#endif
