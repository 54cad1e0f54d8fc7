#ifndef KAVREL_PROTECTED_DATAIO_FILE_FILEIMPL_H
#define KAVREL_PROTECTED_DATAIO_FILE_FILEIMPL_H

#include <Kavrel/Platform/Allocation.h>

#include "Exceptions/Raise.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace Kavrel
{
namespace DataIO
{
namespace File
{

/// The core of the file back-end: an open buffered stream, the position and
/// the known length of the file. The length is the size at opening, extended
/// by writes past it; it is never read from the disk again.
///
/// A file opened for reading only is read through a buffer of this object's
/// own over the stream's descriptor, at explicit offsets: a seek or a skip is
/// then only a change of the position (no system call, and bytes already
/// buffered stay usable), and a small read that the buffer holds is a copy
/// with no lock of the C library. Reads at least as large as the buffer go
/// straight into the caller's memory. Files opened for writing keep to the
/// stream's own buffering.
class FileImpl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Opens path with mode; bufferSize 0 is unbuffered, positive a buffer
    /// of that size, negative the default.
    FileImpl(wchar_t const* path, wchar_t const* mode, int bufferSize);
    /// Closes the stream; a failure to write buffered bytes cannot be thrown
    /// here and goes to Exceptions::reportUnthrown.
    virtual ~FileImpl();
    FileImpl(FileImpl const&) = delete;
    FileImpl& operator=(FileImpl const&) = delete;

    // The small operations are defined here so that the shells, whose Impl
    // classes are final, call them without an indirection: a KLV reader
    // calls several of them for every packet.

    virtual unsigned long long read(unsigned char* buffer, unsigned long long howMuch);
    virtual unsigned long long write(unsigned char const* data, unsigned long long howMuch);
    /// Moves to the smaller of position and the known length.
    virtual unsigned long long seek(unsigned long long position)
    {
        if (descriptor_ < 0)
            return seekStream(position);
        // A reading file is read at explicit offsets: moving is all there is.
        currentPosition_ = position < length_ ? position : length_;
        return currentPosition_;
    }
    virtual unsigned long long absoluteOffset() const { return currentPosition_; }
    virtual unsigned long long remaining() const
    {
        KAVREL_ASSERT(length_ >= currentPosition_, "length_ >= currentPosition_");
        return length_ - currentPosition_;
    }
    void flush();

    /// Seeks position + toSkip (stopping at the end); the bytes passed over.
    unsigned long long skip(unsigned long long toSkip)
    {
        unsigned long long const positionBeforeSkip = currentPosition_;
        unsigned long long const left = FileImpl::remaining();
        if (toSkip > left)
            toSkip = left;
        KAVREL_ASSERT(FileImpl::remaining() >= toSkip, "this -> remaining () >= toSkip");
        unsigned long long const currentOffset = FileImpl::seek(positionBeforeSkip + toSkip);
        KAVREL_ASSERT(currentOffset >= positionBeforeSkip, "currentOffset >= positionBeforeSkip");
        return currentOffset - positionBeforeSkip;
    }

    /// read(), answered from the buffer without a call when it holds all of
    /// the request: the path of the many small reads of a KLV reader.
    unsigned long long readBuffered(unsigned char* buffer, unsigned long long howMuch)
    {
        // Wraps around (and so fails the test) when the position lies before
        // the buffered bytes.
        unsigned long long const offset = currentPosition_ - bufferStart_;
        if (offset <= bufferFill_ && howMuch <= bufferFill_ - offset)
        {
            copySmall(buffer, buffer_ + offset, static_cast<std::size_t>(howMuch));
            currentPosition_ += howMuch;
            bufferTaken_ += howMuch;
            return howMuch;
        }
        return FileImpl::read(buffer, howMuch);
    }

protected:
    unsigned long long currentPosition_;
    std::FILE* file_;
    unsigned long long length_;

private:
    // memcpy without the call for the few bytes of keys and lengths, in
    // pieces that do not overlap: a reader that loads the bytes again at once
    // gets them forwarded from a store of the same place.
    static void copySmall(unsigned char* to, unsigned char const* from, std::size_t size)
    {
        if (size > 16)
        {
            copyOut(to, from, size);
            return;
        }
        std::size_t done = 0;
        if (size & 16)
        {
            std::memcpy(to, from, 8);
            std::memcpy(to + 8, from + 8, 8);
            done = 16;
        }
        if (size & 8)
        {
            std::memcpy(to + done, from + done, 8);
            done += 8;
        }
        if (size & 4)
        {
            std::memcpy(to + done, from + done, 4);
            done += 4;
        }
        if (size & 2)
        {
            std::memcpy(to + done, from + done, 2);
            done += 2;
        }
        if (size & 1)
            to[done] = from[done];
    }

    // memcpy out of the buffer, except to memory that lies a few bytes past
    // the source modulo the page size: copied front to back there, each load
    // waits for the stores just made and the copy runs several times slower,
    // so such a copy runs back to front.
    static void copyOut(unsigned char* to, unsigned char const* from, std::size_t size)
    {
        if (size < 1024)
        {
            std::memcpy(to, from, size);
            return;
        }
        std::uintptr_t const distance =
            (reinterpret_cast<std::uintptr_t>(to) - reinterpret_cast<std::uintptr_t>(from)) % 4096;
        if (distance == 0 || distance >= 64)
            copyForward(to, from, size);
        else
            copyBackward(to, from, size);
    }
    // A copy of at least a kilobyte from the buffer, which the kernel has
    // just filled and which is still in the core's second-level cache.
    static void copyForward(unsigned char* to, unsigned char const* from, std::size_t size);
    static void copyBackward(unsigned char* to, unsigned char const* from, std::size_t size);

    unsigned long long seekStream(unsigned long long position);

    // Up to howMuch bytes of the file from offset on, straight from the
    // descriptor; fewer only at the end of the file.
    unsigned long long readAt(unsigned char* buffer, unsigned long long howMuch, unsigned long long offset);
    // readAt for a large read into the caller's memory, out of the way of
    // the distances to the page cache at which the kernel copies slowly.
    unsigned long long readStraight(unsigned char* buffer, unsigned long long howMuch, unsigned long long offset);
    // Refills the buffer with the bytes from offset on, at least atLeast of
    // them unless the file ends first.
    void fill(unsigned long long offset, unsigned long long atLeast);

    // Reading only: the stream's descriptor, read at explicit offsets through
    // buffer_. Otherwise -1, and the stream does all the work.
    int descriptor_;
    // The buffer: bufferSize_ bytes (for a writing stream handed to the C
    // library, for a reading one used here, allocated at the first fill and
    // starting on a block boundary within bufferMemory_, the allocation).
    unsigned char* buffer_;
    unsigned char* bufferMemory_;
    unsigned long bufferSize_;
    // The bytes buffer_ holds: those of the file from bufferStart_ on, never
    // beyond the known length. Empty for a writing stream.
    unsigned long long bufferStart_;
    unsigned long long bufferFill_;
    // How much the next fill asks for: the whole buffer while the file is
    // read front to back, less after a jump, so that a walk that skips large
    // values does not read most of each buffer for nothing.
    unsigned long fillSize_;
    // The bytes handed out of the buffer since its last fill. A buffer whose
    // bytes were mostly passed over (a walk that skips each value, landing
    // just behind the buffer) is no sign of reading front to back.
    unsigned long long bufferTaken_;
};

} // namespace File
} // namespace DataIO
} // namespace Kavrel

#endif
