#ifndef KAVREL_GENERICSTREAM_SOURCE_H
#define KAVREL_GENERICSTREAM_SOURCE_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/KLVSource.h>

namespace Kavrel
{
namespace GenericStream
{

/// A stream of generic-stream data that the client implements with the
/// three operations of MXFIO::KLVSource; the library holds no implementation.
/// The generic-stream partition writer calls next() with its output chain
/// directly; a false result ends the stream; after a true result with the
/// complete flag set it pads to the next KAG boundary (when kagSize() is not
/// 0) with one fill item of a 4-byte BER length. The updater handle and the
/// duration may be left untouched.
class KAVREL_API Source : public MXFIO::KLVSource
{
public:
    ~Source() override;
};

} // namespace GenericStream
} // namespace Kavrel

#endif
