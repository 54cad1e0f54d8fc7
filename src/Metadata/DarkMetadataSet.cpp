#include <Kavrel/Metadata/DarkMetadataSet.h>

#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>

#include "Exceptions/Raise.h"

#include <algorithm>
#include <cstring>

namespace Kavrel
{
namespace Metadata
{

namespace
{

/// The most by which the block grows ahead of the bytes that have arrived:
/// the length comes from the file, and a cut-off or damaged file may announce
/// far more than it holds.
unsigned long long const READ_STEP = 64 * 1024;

DataIO::BlockHolder newBlock(unsigned long long size)
{
    DataIO::BlockHolder block;
    try
    {
        block = DataIO::Memory::MemoryBlockFactory::instance()->create(size);
    }
    catch (Exceptions::BadAlloc const&)
    {
    }
    KAVREL_ENFORCE(block.block() != nullptr, Exceptions::BadAlloc, "block.block () != 0",
                   "Cannot create block to hold DarkMetadataSet contents.");
    return block;
}

/// Everything left of value in one block of exactly its size. The block
/// starts at one step and doubles as bytes arrive, so it never runs more
/// than a step (or the bytes already read) ahead of the source.
std::unique_ptr<DataIO::Slice> fillSliceFromValue(KLV::Value& value)
{
    unsigned long long const total = value.remaining();
    if (total == 0)
        return std::unique_ptr<DataIO::Slice>(new DataIO::Slice());
    DataIO::BlockHolder block = newBlock(std::min(total, READ_STEP));
    unsigned long long done = 0;
    for (;;)
    {
        unsigned long long const size = block.block()->size();
        try
        {
            value.readValue(block.block()->buffer() + done, size - done);
        }
        catch (Exceptions::InvalidLength const& e)
        {
            if (done == 0)
                throw;
            // Carry every byte read, not only those of the last step.
            unsigned long long const partial = std::min(e.readDataLength(), size - done);
            if (partial != 0 && e.readData() != nullptr)
                std::memmove(block.block()->buffer() + done, e.readData(), partial);
            throw Exceptions::InvalidLength(block.block()->buffer(), done + partial, e.message(), __FILE__,
                                            __LINE__);
        }
        done = size;
        if (done == total)
            break;
        DataIO::BlockHolder larger = newBlock(std::min(total, std::max(done + READ_STEP, 2 * done)));
        std::memcpy(larger.block()->buffer(), block.block()->buffer(), done);
        block = std::move(larger);
    }
    return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block.block(), 0, total));
}

} // namespace

class DarkMetadataSet::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(KLV::Key const& key, unsigned char berLength, KLV::Value& value)
        : key_(key), berLength_(berLength), value_(fillSliceFromValue(value))
    {
    }

    KLV::Key key_;
    unsigned char berLength_;
    std::unique_ptr<DataIO::Slice> value_;
};

DarkMetadataSet::DarkMetadataSet(KLV::Packet& packet)
    : impl_(new Impl(packet.key(), packet.berLength(), packet.value()))
{
}

DarkMetadataSet::DarkMetadataSet(KLV::Key const& key, unsigned char berLength, KLV::Value& value)
    : impl_(new Impl(key, berLength, value))
{
}

DarkMetadataSet::~DarkMetadataSet() {}

KLV::Key const& DarkMetadataSet::key() const
{
    return impl_->key_;
}

unsigned char DarkMetadataSet::berLength() const
{
    return impl_->berLength_;
}

DataIO::Slice const* DarkMetadataSet::value() const
{
    return impl_->value_.get();
}

void DarkMetadataSet::value(std::unique_ptr<DataIO::Slice> slice)
{
    KAVREL_ASSERT(slice.get() != nullptr, "slice.get () != 0");
    if (slice.get() == impl_->value_.get())
    {
        // The caller handed back the slice it was given: it stays ours.
        slice.release();
        return;
    }
    impl_->value_ = std::move(slice);
}

void DarkMetadataSet::serialize(DataIO::DataSink& sink) const
{
    sink.write(impl_->key_.rawBuffer(), impl_->key_.size());
    unsigned char const width = impl_->berLength_;
    KAVREL_ASSERT(width > 0, "metadataSetLengthFieldLength > 0");
    DataIO::Slice const& value = *impl_->value_;
    unsigned char length[9];
    ByteCoders::codeBER(value.size(), width, length);
    sink.write(length, width);
    if (value.size() != 0)
        sink.write(value.begin(), value.size());
}

unsigned long long DarkMetadataSet::serializedSize() const
{
    return 16 + impl_->berLength_ + impl_->value_->size();
}

} // namespace Metadata
} // namespace Kavrel
