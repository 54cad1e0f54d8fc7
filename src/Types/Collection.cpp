#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/Factories/BaseTypeFactory.h>

#include "Exceptions/Raise.h"
#include "Types/CollectionImpl.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace Kavrel
{
namespace Types
{

namespace
{

typedef std::vector<unsigned char> ByteVector;

/// The count is taken from the file: room is made for at most this many
/// elements before they have been read, the rest grows with what arrives.
unsigned int const RESERVE_LIMIT = 1024;

unsigned int decode32(unsigned char const* p)
{
    return (unsigned int)p[0] << 24 | (unsigned int)p[1] << 16 | (unsigned int)p[2] << 8 | p[3];
}

void encode32(unsigned int v, unsigned char* p)
{
    p[0] = (unsigned char)(v >> 24);
    p[1] = (unsigned char)(v >> 16);
    p[2] = (unsigned char)(v >> 8);
    p[3] = (unsigned char)v;
}

void appendBytes(ByteVector& out, unsigned char const* data, unsigned long long size)
{
    if (data != nullptr && size != 0)
        out.insert(out.end(), data, data + size);
}

/// Appends whatever the value still holds, read in bounded steps, so that a
/// length announced by a file and not backed by bytes allocates nothing.
void appendRest(ByteVector& out, KLV::Value& value)
{
    try
    {
        unsigned char buffer[4096];
        for (;;)
        {
            unsigned long long const got = value.read(buffer, sizeof buffer);
            if (got == 0)
                break;
            appendBytes(out, buffer, got);
        }
    }
    catch (std::bad_alloc const&)
    {
        // The bytes only accompany the report; keep what was gathered.
    }
    catch (Exceptions::BaseException const&)
    {
        // A source that fails while the report is being made: report what
        // was gathered rather than the secondary failure.
    }
}

/// The wire bytes of an element (its serializedSize() bytes), or nothing
/// when it cannot tell its size.
void appendElement(ByteVector& out, SimpleDataType const& element)
{
    try
    {
        appendBytes(out, element.rawBuffer(), element.serializedSize());
    }
    catch (Exceptions::BaseException const&)
    {
    }
}

[[noreturn]] void failLength(ByteVector const& bytes, std::string const& message, char const* file, int line)
{
    throw Exceptions::InvalidLength(bytes.empty() ? nullptr : bytes.data(), bytes.size(), message.c_str(), file,
                                    line);
}

} // namespace

Collection::Impl::Impl(Impl const& other) : elementSize_(other.elementSize_)
{
    elements_.reserve(other.elements_.size());
    try
    {
        for (SimpleDataType const* element : other.elements_)
            elements_.push_back(element->clone().release());
    }
    catch (...)
    {
        clear();
        throw;
    }
}

Collection::Impl::~Impl()
{
    clear();
}

void Collection::Impl::clear()
{
    while (!elements_.empty())
    {
        delete elements_.back();
        elements_.pop_back();
    }
}

Collection::Collection(int elementSize) : impl_(new Impl(static_cast<unsigned int>(elementSize))) {}

Collection::Collection(KLV::Value& value, Identifiers::Identifier elementId) : impl_(new Impl(0))
{
    unsigned char header[8];
    try
    {
        value.readValue(header, 4);
    }
    catch (Exceptions::InvalidLength const& e)
    {
        throw Exceptions::InvalidLength(
            e.readData(), e.readDataLength(),
            "Invalid data size in collection. Not enough data to read number of elements", __FILE__, __LINE__);
    }
    try
    {
        value.readValue(header + 4, 4);
    }
    catch (Exceptions::InvalidLength const& e)
    {
        ByteVector bytes(header, header + 4);
        appendBytes(bytes, e.readData(), e.readDataLength());
        failLength(bytes, "Invalid data size in collection. Not enough data to read element entry size", __FILE__,
                   __LINE__);
    }

    unsigned int const count = decode32(header);
    unsigned int const size = decode32(header + 4);
    if (count != 0 && size == 0)
    {
        ByteVector bytes(header, header + 8);
        appendRest(bytes, value);
        failLength(bytes, "Incoherent size in collection. Element size is zero and element count is not zero",
                   __FILE__, __LINE__);
    }
    impl_->elementSize_ = size;
    if ((unsigned long long)count * size > value.remaining())
    {
        ByteVector bytes(header, header + 8);
        appendRest(bytes, value);
        failLength(bytes,
                   "Invalid data size in collection. Not enough data to read " + std::to_string(count) +
                       " elements of size " + std::to_string(size),
                   __FILE__, __LINE__);
    }

    // remaining() is only what the enclosing length announces; the elements
    // themselves prove that the bytes are there.
    impl_->elements_.reserve(std::min(count, RESERVE_LIMIT));
    Factories::BaseTypeFactory& factory = Factories::BaseTypeFactory::instance();
    for (unsigned int i = 0; i < count; ++i)
    {
        KLV::Value view(value, size);
        std::unique_ptr<SimpleDataType> element;
        try
        {
            element = factory.create(view, elementId);
        }
        catch (Exceptions::InvalidLength const& e)
        {
            ByteVector bytes(header, header + 8);
            for (SimpleDataType const* built : impl_->elements_)
                appendElement(bytes, *built);
            appendBytes(bytes, e.readData(), e.readDataLength());
            appendRest(bytes, value);
            failLength(bytes, "Invalid data size in Value to create an element in the collection.", __FILE__,
                       __LINE__);
        }
        KAVREL_ASSERT(element.get() != nullptr, "element.get () != 0");
        impl_->elements_.push_back(element.get());
        element.release();

        // What the element did not read must be there too: a collection
        // holds count x size bytes, and writing it again relies on that.
        unsigned long long const left = view.remaining();
        if (left != 0 && view.discard() != left)
        {
            ByteVector bytes(header, header + 8);
            for (SimpleDataType const* built : impl_->elements_)
                appendElement(bytes, *built);
            failLength(bytes, "Invalid data size in Value to create an element in the collection.", __FILE__,
                       __LINE__);
        }
    }
}

Collection::Collection(Collection const& other) : BaseType(other), impl_(other.impl_) {}

Collection& Collection::operator=(Collection const& other)
{
    impl_ = other.impl_;
    return *this;
}

Collection::~Collection() = default;

Collection::Impl& Collection::impl()
{
    return *impl_;
}

Collection::Impl const& Collection::impl() const
{
    return *impl_;
}

unsigned int Collection::size() const
{
    return static_cast<unsigned int>(impl_->elements_.size());
}

unsigned int Collection::elementSize() const
{
    return impl_->elementSize_;
}

SimpleDataType& Collection::at(unsigned int index)
{
    if (index >= impl_->elements_.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Exceptions::IndexOutOfBounds");
    return *impl_->elements_[index];
}

SimpleDataType const& Collection::at(unsigned int index) const
{
    if (index >= impl_->elements_.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Exceptions::IndexOutOfBounds");
    return *impl_->elements_[index];
}

void Collection::append(std::unique_ptr<SimpleDataType> element)
{
    KAVREL_ASSERT(element.get() != nullptr, "element.get () != 0");
    unsigned short const size = element->serializedSize();
    if (size != impl_->elementSize_)
    {
        if (!impl_->elements_.empty() || impl_->elementSize_ != 0)
            KAVREL_THROW(Exceptions::InvalidElement, "Appending an invalid element");
        impl_->elementSize_ = size;
    }
    impl_->elements_.push_back(element.get());
    element.release();
}

void Collection::remove(unsigned int index)
{
    if (index >= impl_->elements_.size())
        KAVREL_THROW(Exceptions::IndexOutOfBounds, "Trying to remove an element beyond the end of data");
    delete impl_->elements_[index];
    impl_->elements_.erase(impl_->elements_.begin() + index);
}

unsigned short Collection::serializedSize() const
{
    unsigned long long const total = 8 + (unsigned long long)impl_->elements_.size() * impl_->elementSize_;
    if (total > SimpleDataType::MAXIMUM_SERIALIZED_SIZE)
    {
        std::string const message = "Collection too large: its wire form of " + std::to_string(total) +
                                    " bytes does not fit a 16-bit serialized size";
        throw Exceptions::InvalidLength(message.c_str(), __FILE__, __LINE__);
    }
    return static_cast<unsigned short>(total);
}

void Collection::serialize(DataIO::DataSink& sink) const
{
    std::vector<SimpleDataType*> const& elements = impl_->elements_;
    unsigned int const size = impl_->elementSize_;
    for (SimpleDataType const* element : elements)
    {
        if (element->serializedSize() > size)
            KAVREL_THROW(Exceptions::InvalidLength,
                         "Invalid element size in collection. An element is larger than the element size");
    }

    ByteVector bytes;
    bytes.reserve(8 + elements.size() * size);
    bytes.resize(8);
    encode32(static_cast<unsigned int>(elements.size()), bytes.data());
    encode32(size, bytes.data() + 4);
    for (SimpleDataType const* element : elements)
    {
        unsigned short const written = element->serializedSize();
        appendBytes(bytes, element->rawBuffer(), written);
        bytes.resize(bytes.size() + (size - written), 0);
    }
    sink.write(bytes.data(), bytes.size());
}

} // namespace Types
} // namespace Kavrel
