/*
 * Implements a variable-length value kept as one block of wire bytes, with Sqcd in byte 0 and
 * SPgcd in the rest. A KLV value or separate fields are first turned into such a block, which Impl
 * then takes over and decodes Sqcd from. SPgcd is wrapped in a DataStream only on first request,
 * while raw access, size and equality work on the block itself.
 */
#include <Kavrel/Types/J2KQuantisationDefault.h>

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

#include "Types/ValueBytes.h"

#include <cstring>

namespace Kavrel
{
namespace Types
{

namespace
{
// Smallest value accepted from the wire: Sqcd alone, with an empty SPgcd.
unsigned long long const MINIMUM_J2KQUANTISATIONDEFAULT_SIZE = 1;
// Applies only when building from separate fields, where SPgcd must have a byte, so such a value
// has at least 1 + 1 = 2 bytes.
unsigned long long const MINIMUM_J2KQUANTISATIONDEFAULT_SPGCD_SIZE = 1;
unsigned long long const SPGCD_OFFSET = 1;
} // namespace

class J2KQuantisationDefault::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes the wire bytes, at least the Sqcd byte.
    explicit Impl(DataIO::BlockHolder bytes) : baseRawBuffer_(std::move(bytes)) { decode(); }

    // Copies the bytes into a new block and decodes again. sPgcd_ is left empty, so the copy's
    // DataStream will be made from the copy's own block.
    Impl(Impl const& other)
    {
        unsigned long long const size = other.size();
        baseRawBuffer_ = DataIO::Memory::MemoryBlockFactory::instance()->create(size);
        std::memcpy(baseRawBuffer_.block()->buffer(), other.bytes(), size);
        decode();
    }
    Impl& operator=(Impl const&) = delete;

    unsigned char const* bytes() const { return baseRawBuffer_.block()->buffer(); }
    unsigned long long size() const { return baseRawBuffer_.block()->size(); }

    DataIO::BlockHolder baseRawBuffer_;
    unsigned char sqcd_;
    // Cache filled by the const accessor sPgcd(), hence mutable. It is made from baseRawBuffer_
    // and belongs with that block.
    mutable std::unique_ptr<DataStream> sPgcd_;

private:
    void decode() { sqcd_ = bytes()[0]; }
};

J2KQuantisationDefault::J2KQuantisationDefault(KLV::Value& value)
{
    // Without a byte there is no Sqcd to decode.
    KAVREL_ENFORCE(value.remaining() >= MINIMUM_J2KQUANTISATIONDEFAULT_SIZE, Exceptions::InvalidValue,
                   "source.remaining () >= MINIMUM_J2KQUANTISATIONDEFAULT_SIZE",
                   "J2KQuantisationDefault size is smaller than required. J2KQuantisationDefault must be at "
                   "least 1 bytes.");
    // Read in bounded steps first: the block is made only for bytes that
    // have really arrived.
    ValueBytes::ByteVector wire;
    ValueBytes::readRemaining(value, wire);
    // The block gets exactly the number of bytes read, because size() later serves as the length
    // of the value and determines where SPgcd ends.
    DataIO::BlockHolder block = DataIO::Memory::MemoryBlockFactory::instance()->create(wire.size());
    std::memcpy(block.block()->buffer(), wire.data(), wire.size());
    impl_.reset(new Impl(std::move(block)));
}

J2KQuantisationDefault::J2KQuantisationDefault(unsigned char sqcd, unsigned char const* sPgcdBuffer,
                                               unsigned long long sPgcdBufferSize)
{
    KAVREL_ENFORCE(sPgcdBufferSize >= MINIMUM_J2KQUANTISATIONDEFAULT_SPGCD_SIZE, Exceptions::InvalidValue,
                   "sPgcdBufferSize >= MINIMUM_J2KQUANTISATIONDEFAULT_SPGCD_SIZE",
                   "J2KQuantisationDefault sPgcd item size is smaller than required. Spcod must be at least 1 "
                   "bytes.");
    KAVREL_ASSERT(sPgcdBuffer != 0, "sPgcdBuffer != 0");
    // Too large a count for an unsigned int raises InvalidLength before anything is allocated. The
    // addition is in unsigned long long, so even 4294967295 + 1 does not wrap to 0.
    unsigned long long const size =
        SPGCD_OFFSET + Templates::safeCastThrow<unsigned int, Exceptions::InvalidLength>(sPgcdBufferSize);
    DataIO::BlockHolder block = DataIO::Memory::MemoryBlockFactory::instance()->create(size);
    unsigned char* p = block.block()->buffer();
    p[0] = sqcd;
    std::memcpy(p + SPGCD_OFFSET, sPgcdBuffer, sPgcdBufferSize);
    impl_.reset(new Impl(std::move(block)));
}

J2KQuantisationDefault::J2KQuantisationDefault(J2KQuantisationDefault const& other)
    : SimpleDataType(other), impl_(other.impl_)
{
}

// Impl cannot be assigned, so the bytes are not overwritten in place; the two values may have
// blocks of different sizes.
J2KQuantisationDefault& J2KQuantisationDefault::operator=(J2KQuantisationDefault const& other)
{
    impl_ = other.impl_;
    return *this;
}

J2KQuantisationDefault::~J2KQuantisationDefault() = default;

void J2KQuantisationDefault::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void J2KQuantisationDefault::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char J2KQuantisationDefault::sqcd() const
{
    return impl_->sqcd_;
}

// Returns a reference to a DataStream that the Impl owns and reuses. For a one-byte value the
// length is 1 - 1 = 0, so the stream is created with no bytes.
DataStream const& J2KQuantisationDefault::sPgcd() const
{
    if (!impl_->sPgcd_)
        impl_->sPgcd_.reset(
            new DataStream(impl_->bytes() + SPGCD_OFFSET, (unsigned int)(impl_->size() - SPGCD_OFFSET)));
    return *impl_->sPgcd_;
}

unsigned char const* J2KQuantisationDefault::rawBuffer() const
{
    return impl_->bytes();
}

// The block's size is wider than the unsigned short returned, hence the conversion through
// checkedSerializedSize().
unsigned short J2KQuantisationDefault::serializedSize() const
{
    return checkedSerializedSize(impl_->size());
}

std::unique_ptr<SimpleDataType> J2KQuantisationDefault::clone() const
{
    return std::unique_ptr<SimpleDataType>(new J2KQuantisationDefault(*this));
}

bool operator==(J2KQuantisationDefault const& a, J2KQuantisationDefault const& b)
{
    return ValueBytes::equalBytes(a.impl_->bytes(), a.impl_->size(), b.impl_->bytes(), b.impl_->size());
}

} // namespace Types
} // namespace Kavrel
