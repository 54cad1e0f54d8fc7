/*
 * Implements a variable-length value kept as one block of wire bytes: Scod in byte 0, SGcod in
 * bytes 1 to 4 and Spcod from byte 5 to the end. Both public ways of building it, from a KLV value
 * or from separate fields, first assemble that block and then hand it to Impl, which decodes the
 * two fixed fields at once. Spcod is wrapped in a DataStream only when first asked for.
 * Serialization and equality use the block directly, so they need no encoding step.
 */
#include <Kavrel/Types/J2KCodingStyleDefault.h>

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
// The 5 bytes in front of Spcod plus the 5 that Spcod must have at least.
unsigned long long const MINIMUM_J2KCODINGSTYLEDEFAULT_SIZE = 10;
unsigned long long const MINIMUM_J2KCODINGSTYLEDEFAULT_SPCOD_SIZE = 5;
// One byte of Scod plus four of SGcod.
unsigned long long const SPCOD_OFFSET = 5;
} // namespace

class J2KCodingStyleDefault::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Takes the wire bytes, which the caller has checked to be long enough.
    explicit Impl(DataIO::BlockHolder bytes) : baseRawBuffer_(std::move(bytes)) { decode(); }

    // Gives the copy a block of its own. The size is checked before allocating, as decode() reads
    // the first five bytes. spcod_ stays empty, so the copy makes its own DataStream from its own
    // block when needed.
    Impl(Impl const& other)
    {
        DataIO::BlockHolder const& otherBaseRawBuffer = other.baseRawBuffer_;
        KAVREL_ENFORCE(otherBaseRawBuffer.block()->size() >= MINIMUM_J2KCODINGSTYLEDEFAULT_SIZE,
                       Exceptions::InvalidValue,
                       "otherBaseRawBuffer.block () -> size () >= MINIMUM_J2KCODINGSTYLEDEFAULT_SIZE",
                       "J2KCodingStyleDefault size is smaller than required. J2KCodingStyleDefault must be "
                       "at least 10 bytes.");
        unsigned long long const size = otherBaseRawBuffer.block()->size();
        baseRawBuffer_ = DataIO::Memory::MemoryBlockFactory::instance()->create(size);
        std::memcpy(baseRawBuffer_.block()->buffer(), otherBaseRawBuffer.block()->buffer(), size);
        decode();
    }
    Impl& operator=(Impl const&) = delete;

    unsigned char const* bytes() const { return baseRawBuffer_.block()->buffer(); }
    unsigned long long size() const { return baseRawBuffer_.block()->size(); }

    // Holds the whole value. scod_ and sGcod_ are decoded from it, so replacing the block calls
    // for another decode(), and a spcod_ made earlier would still belong to the old bytes.
    DataIO::BlockHolder baseRawBuffer_;
    unsigned char scod_;
    unsigned int sGcod_;
    // Mutable so that the const accessor spcod() can create it on first use.
    mutable std::unique_ptr<DataStream> spcod_;

private:
    // Needs baseRawBuffer_ to be set already, with at least five bytes in it.
    void decode()
    {
        scod_ = bytes()[0];
        sGcod_ = ValueBytes::decodeUInt32(bytes() + 1);
    }
};

J2KCodingStyleDefault::J2KCodingStyleDefault(KLV::Value& value)
{
    KAVREL_ENFORCE(value.remaining() >= MINIMUM_J2KCODINGSTYLEDEFAULT_SIZE, Exceptions::InvalidValue,
                   "source.remaining () >= MINIMUM_J2KCODINGSTYLEDEFAULT_SIZE",
                   "J2KCodingStyleDefault size is smaller than required. J2KCodingStyleDefault must be at "
                   "least 10 bytes.");
    // Read in bounded steps first: the block is made only for bytes that
    // have really arrived.
    ValueBytes::ByteVector wire;
    ValueBytes::readRemaining(value, wire);
    DataIO::BlockHolder block = DataIO::Memory::MemoryBlockFactory::instance()->create(wire.size());
    std::memcpy(block.block()->buffer(), wire.data(), wire.size());
    impl_.reset(new Impl(std::move(block)));
}

J2KCodingStyleDefault::J2KCodingStyleDefault(unsigned char scod, unsigned int sGcod,
                                             unsigned char const* spcodBuffer, unsigned long long spcodBufferSize)
{
    KAVREL_ENFORCE(spcodBufferSize >= MINIMUM_J2KCODINGSTYLEDEFAULT_SPCOD_SIZE, Exceptions::InvalidValue,
                   "spcodBufferSize >= MINIMUM_J2KCODINGSTYLEDEFAULT_SPCOD_SIZE",
                   "J2KCodingStyleDefault Spcod item size is smaller than required. Spcod must be at least 5 "
                   "bytes.");
    // The size check has already ruled out an empty Spcod, so the copy below does read from this
    // pointer.
    KAVREL_ASSERT(spcodBuffer != 0, "spcodBuffer != 0");
    // A count that does not fit an unsigned int raises InvalidLength. The sum is done in unsigned
    // long long, so it cannot wrap: 5 Spcod bytes give 10, and 4294967295 give 4294967300.
    unsigned long long const size =
        SPCOD_OFFSET + Templates::safeCastThrow<unsigned int, Exceptions::InvalidLength>(spcodBufferSize);
    DataIO::BlockHolder block = DataIO::Memory::MemoryBlockFactory::instance()->create(size);
    unsigned char* p = block.block()->buffer();
    p[0] = scod;
    ValueBytes::encodeUInt32(sGcod, p + 1);
    std::memcpy(p + SPCOD_OFFSET, spcodBuffer, spcodBufferSize);
    impl_.reset(new Impl(std::move(block)));
}

J2KCodingStyleDefault::J2KCodingStyleDefault(J2KCodingStyleDefault const& other)
    : SimpleDataType(other), impl_(other.impl_)
{
}

J2KCodingStyleDefault& J2KCodingStyleDefault::operator=(J2KCodingStyleDefault const& other)
{
    impl_ = other.impl_;
    return *this;
}

J2KCodingStyleDefault::~J2KCodingStyleDefault() = default;

void J2KCodingStyleDefault::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void J2KCodingStyleDefault::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

unsigned char J2KCodingStyleDefault::scod() const
{
    return impl_->scod_;
}

unsigned int J2KCodingStyleDefault::sGcod() const
{
    return impl_->sGcod_;
}

// The reference stays owned by the Impl, and later calls return the same DataStream. A 10-byte
// value gives a stream of 10 - 5 = 5 bytes.
DataStream const& J2KCodingStyleDefault::spcod() const
{
    if (!impl_->spcod_)
        impl_->spcod_.reset(
            new DataStream(impl_->bytes() + SPCOD_OFFSET, (unsigned int)(impl_->size() - SPCOD_OFFSET)));
    return *impl_->spcod_;
}

unsigned char const* J2KCodingStyleDefault::rawBuffer() const
{
    return impl_->bytes();
}

// The result type is narrower than the block's size, so the conversion goes through
// checkedSerializedSize() rather than a plain cast.
unsigned short J2KCodingStyleDefault::serializedSize() const
{
    return checkedSerializedSize(impl_->size());
}

std::unique_ptr<SimpleDataType> J2KCodingStyleDefault::clone() const
{
    return std::unique_ptr<SimpleDataType>(new J2KCodingStyleDefault(*this));
}

// Compares the complete blocks, so Spcod counts as well without a DataStream being made for it.
bool operator==(J2KCodingStyleDefault const& a, J2KCodingStyleDefault const& b)
{
    return ValueBytes::equalBytes(a.impl_->bytes(), a.impl_->size(), b.impl_->bytes(), b.impl_->size());
}

} // namespace Types
} // namespace Kavrel
