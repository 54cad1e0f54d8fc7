#ifndef KAVREL_DATAIO_BLOCK_H
#define KAVREL_DATAIO_BLOCK_H

#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{

/// A reference-counted byte buffer made by a block factory. Slices are
/// windows onto blocks; each slice holds one reference, and the last
/// removeRef() gives the block back to whoever made it.
class KAVREL_API Block
{
public:
    virtual ~Block() {}
    /// The writable bytes.
    virtual unsigned char* buffer() = 0;
    virtual unsigned char const* buffer() const = 0;
    /// The number of bytes, fixed for the block's life.
    virtual unsigned long long size() const = 0;
    /// The count after the increment.
    virtual int addRef() = 0;
    /// The count after the decrement; at 0 the block is gone afterwards.
    virtual int removeRef() = 0;
    /// A new block of size bytes of the same kind; no byte is copied.
    virtual BlockHolder clone(unsigned long long size) const = 0;
};

} // namespace DataIO
} // namespace Kavrel

#endif
