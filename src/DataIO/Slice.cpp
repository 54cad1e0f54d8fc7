#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>

#include "Exceptions/Raise.h"

#include <functional>

namespace Kavrel
{
namespace DataIO
{

namespace
{

// The block behind every default slice. It counts nothing and is never
// freed, so default slices may live in static objects of any source and be
// destroyed in any order at exit.
class EmptyBlock : public Block
{
public:
    constexpr EmptyBlock() : byte_(0) {}

    unsigned char* buffer() override { return &byte_; }
    unsigned char const* buffer() const override { return &byte_; }
    unsigned long long size() const override { return 0; }
    int addRef() override { return 1; }
    int removeRef() override { return 1; }
    BlockHolder clone(unsigned long long size) const override
    {
        return Memory::MemoryBlockFactory::instance()->create(size);
    }

private:
    unsigned char byte_;
};

// Constant-initialised storage whose destructor leaves the block alone: it
// exists before any dynamic initialiser runs and after every destructor.
union EmptyBlockStorage
{
    constexpr EmptyBlockStorage() : block() {}
    ~EmptyBlockStorage() {}
    EmptyBlock block;
};

EmptyBlockStorage g_staticBlock;

} // namespace

Slice::Slice() noexcept
    : data_(&g_staticBlock.block), offset_(0), size_(0), blockBuffer_(nullptr), next_(nullptr), prev_(nullptr)
{
}

Slice::Slice(Block* block, unsigned long long offset, unsigned long long size)
    : data_(block), offset_(offset), size_(size), blockBuffer_(nullptr), next_(nullptr), prev_(nullptr)
{
    KAVREL_ASSERT(data_ != nullptr, "data_ != 0");
    // A window outside the block would let readers run past its buffer.
    KAVREL_ASSERT(offset_ <= data_->size() && size_ <= data_->size() - offset_, "offset_ + size_ <= data_ -> size ()");
    blockBuffer_ = static_cast<Block const*>(data_)->buffer();
    data_->addRef();
}

Slice::Slice(Slice const& other) noexcept
    : data_(other.data_), offset_(other.offset_), size_(other.size_), blockBuffer_(other.blockBuffer_),
      next_(nullptr), prev_(nullptr)
{
    data_->addRef();
}

Slice::~Slice()
{
    try
    {
        data_->removeRef();
    }
    catch (...)
    {
        // Nothing can be reported from a destructor.
    }
}

void Slice::chopBegin(unsigned long long howMuch)
{
    KAVREL_ASSERT(howMuch <= size_, "howMuch <= size_");
    offset_ += howMuch;
    size_ -= howMuch;
}

void Slice::chopEnd(unsigned long long howMuch)
{
    KAVREL_ASSERT(howMuch <= size_, "howMuch <= size_");
    size_ -= howMuch;
}

std::unique_ptr<Slice> Slice::splice(unsigned char const* point)
{
    std::less_equal<unsigned char const*> notAfter;
    KAVREL_ASSERT(notAfter(begin(), point), "point >= this -> begin ()");
    KAVREL_ASSERT(notAfter(point, end()), "point <= this -> end ()");
    unsigned long long const head = static_cast<unsigned long long>(point - begin());
    std::unique_ptr<Slice> tail(new Slice(*this));
    tail->offset_ += head;
    tail->size_ -= head;
    size_ = head;
    return tail;
}

bool operator<(Slice const& a, Slice const& b)
{
    return std::less<unsigned char const*>()(a.blockBuffer_, b.blockBuffer_) || a.offset_ < b.offset_ ||
           a.size_ < b.size_;
}

bool operator==(Slice const& a, Slice const& b)
{
    return !(a < b) && !(b < a);
}

} // namespace DataIO
} // namespace Kavrel
