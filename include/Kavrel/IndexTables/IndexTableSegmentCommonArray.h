#ifndef KAVREL_INDEXTABLES_INDEXTABLESEGMENTCOMMONARRAY_H
#define KAVREL_INDEXTABLES_INDEXTABLESEGMENTCOMMONARRAY_H

#include <Kavrel/DataIO/DataSink.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidElement.h>
#include <Kavrel/Exceptions/InvalidLength.h>
#include <Kavrel/IndexTables/DeltaEntry.h>
#include <Kavrel/IndexTables/IndexEntry.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kavrel
{
namespace IndexTables
{

namespace CommonArrayDetail
{

inline unsigned int readUInt32(unsigned char const* p)
{
    return (static_cast<unsigned int>(p[0]) << 24) | (static_cast<unsigned int>(p[1]) << 16) |
           (static_cast<unsigned int>(p[2]) << 8) | static_cast<unsigned int>(p[3]);
}

inline void writeUInt32(unsigned int v, unsigned char* p)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

/// An allocator that leaves new bytes uninitialised: the buffer is resized
/// only to be read into at once.
template <class U>
struct UninitialisedAllocator : std::allocator<U>
{
    template <class V>
    struct rebind
    {
        typedef UninitialisedAllocator<V> other;
    };
    UninitialisedAllocator() = default;
    template <class V>
    UninitialisedAllocator(UninitialisedAllocator<V> const&) noexcept
    {
    }
    template <class V>
    void construct(V* p) noexcept
    {
        ::new (static_cast<void*>(p)) V;
    }
    template <class V, class... Args>
    void construct(V* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) V(std::forward<Args>(args)...);
    }
};

typedef std::vector<unsigned char, UninitialisedAllocator<unsigned char> > ByteBuffer;

/// A sink into a fixed stretch of the array's buffer.
class BufferSink : public DataIO::DataSink
{
public:
    BufferSink(unsigned char* data, std::size_t size) : data_(data), size_(size), position_(0) {}
    void write(unsigned char const* data, unsigned long long size) override
    {
        if (size > size_ - position_)
            throw Exceptions::Assertion("size <= size_ - position_", __FILE__, __LINE__);
        if (size != 0)
            std::memcpy(data_ + position_, data, static_cast<std::size_t>(size));
        position_ += static_cast<std::size_t>(size);
    }
    unsigned long long absoluteOffset() const override { return position_; }

private:
    unsigned char* data_;
    std::size_t size_;
    std::size_t position_;
};

/// What differs between the two kinds of entry.
template <class T>
struct EntryTraits;

template <>
struct EntryTraits<DeltaEntry>
{
    static unsigned long long elementSize(unsigned char, unsigned char) { return DeltaEntry::SERIALIZED_SIZE; }
    static char const* mismatch()
    {
        return "Mismatch between Delta Entry Array size and size based on number of entries (NIE/NDE).";
    }
    static void adjustRead(unsigned char*, unsigned int, unsigned int, unsigned char, unsigned char) {}
    static bool keptAsBytes(DeltaEntry const&, unsigned char, unsigned char) { return true; }

    /// The entry whose wire form is at bytes.
    static DeltaEntry* decode(unsigned char const* bytes, unsigned char, unsigned char)
    {
        return new DeltaEntry(static_cast<signed char>(bytes[0]), bytes[1], readUInt32(bytes + 2));
    }
};

template <>
struct EntryTraits<IndexEntry>
{
    static unsigned long long elementSize(unsigned char nsl, unsigned char npe)
    {
        return IndexEntry::FIXED_SIZE + 4ULL * nsl + 8ULL * npe;
    }
    static char const* mismatch()
    {
        return "Mismatch between Index Entry Array size and size based on SliceCount, PosTableCount and number of "
               "entries (NIE/NDE).";
    }

    /// A pos-table value as an entry keeps it: in lowest terms, a zero
    /// denominator read as 1. A pair whose lowest terms with a positive
    /// denominator do not fit 32 bits (3 / -2^31, or -2^31 / -1, which is
    /// +2^31) stays as stored, so that reading what was written gives the
    /// same value again rather than another one.
    static Templates::Rational<int> posTableValue(int num, int den)
    {
        int const given = den == 0 ? 1 : den;
        Templates::Rational<int> r(num, given);
        // Normalising wraps where the result does not fit; the cross
        // products, exact in 64 bits, tell whether it kept the value.
        if (r.den < 0 ||
            static_cast<long long>(r.num) * given != static_cast<long long>(num) * r.den)
        {
            r.num = num;
            r.den = den;
        }
        return r;
    }

    /// Applies to entries read from a file what reading an entry on its own
    /// would: the KeyFrameOffset 0x7F becomes the offset back to the array's
    /// first entry, and pos-table values are brought to lowest terms.
    static void adjustRead(unsigned char* bytes, unsigned int count, unsigned int elementSize, unsigned char nsl,
                           unsigned char npe)
    {
        unsigned char* entry = bytes;
        for (unsigned int i = 0; i < count; ++i, entry += elementSize)
        {
            // From entry 129 on, -i does not fit in the signed 8-bit field;
            // such an entry keeps the marker rather than point at a wrong
            // frame.
            if (entry[1] == 0x7F && i <= 128)
                entry[1] = static_cast<unsigned char>(0x100 - i);
            unsigned char* pos = entry + IndexEntry::FIXED_SIZE + 4 * static_cast<std::size_t>(nsl);
            for (unsigned char k = 0; k < npe; ++k, pos += 8)
            {
                Templates::Rational<int> const r =
                    posTableValue(static_cast<int>(readUInt32(pos)), static_cast<int>(readUInt32(pos + 4)));
                writeUInt32(static_cast<unsigned int>(r.num), pos);
                writeUInt32(static_cast<unsigned int>(r.den), pos + 4);
            }
        }
    }

    /// An entry whose counts differ from the array's (but whose size is the
    /// same) is kept as an object, so that it reads back as it was given.
    static bool keptAsBytes(IndexEntry const& entry, unsigned char nsl, unsigned char npe)
    {
        return entry.sliceOffsetCount() == nsl && entry.posTableCount() == npe;
    }

    /// The entry whose wire form (already adjusted) is at bytes.
    static IndexEntry* decode(unsigned char const* bytes, unsigned char nsl, unsigned char npe)
    {
        unsigned long long const streamOffset =
            (static_cast<unsigned long long>(readUInt32(bytes + 3)) << 32) | readUInt32(bytes + 7);
        std::unique_ptr<IndexEntry> entry(new IndexEntry(static_cast<signed char>(bytes[0]),
                                                         static_cast<signed char>(bytes[1]), false, false, false,
                                                         false, streamOffset));
        entry->flags(bytes[2]);
        unsigned char const* p = bytes + IndexEntry::FIXED_SIZE;
        for (unsigned char i = 0; i < nsl; ++i, p += 4)
            entry->addSliceOffset(i, readUInt32(p));
        for (unsigned char i = 0; i < npe; ++i, p += 8)
        {
            // Already in lowest terms: taken as stored.
            Templates::Rational<int> value(0);
            value.num = static_cast<int>(readUInt32(p));
            value.den = static_cast<int>(readUInt32(p + 4));
            entry->addPosTable(i, value);
        }
        return entry.release();
    }
};

} // namespace CommonArrayDetail

/// The element store of a delta or index entry array (T = DeltaEntry or
/// IndexEntry). Entries are kept in their wire form, one stretch of
/// elementSize() bytes each, and become objects only when one is asked for
/// through at(); from then on that object is the entry. Reading and writing
/// an array therefore copies its bytes in large blocks.
///
/// Position checks and the size check of an entry added are the callers':
/// each array class reports them with its own messages.
template <class T>
class IndexTableSegmentCommonArray
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef CommonArrayDetail::EntryTraits<T> Traits;

    /// An empty array of the given element size; nsl and npe are what its
    /// index entries carry.
    IndexTableSegmentCommonArray(unsigned int elementSize, unsigned char nsl, unsigned char npe)
        : elementSize_(elementSize), count_(0), nsl_(nsl), npe_(npe)
    {
    }

    /// Reads NumberOfEntries, ElementLength and the entries from value.
    /// Bytes after the last entry stay unread.
    IndexTableSegmentCommonArray(KLV::Value& value, unsigned char nsl, unsigned char npe)
        : elementSize_(0), count_(0), nsl_(nsl), npe_(npe)
    {
        unsigned char header[8];
        value.readValue(header, sizeof header);
        unsigned int const count = CommonArrayDetail::readUInt32(header);
        elementSize_ = CommonArrayDetail::readUInt32(header + 4);
        unsigned long long const length = static_cast<unsigned long long>(count) * elementSize_;
        if (value.remaining() < length)
            throw Exceptions::InvalidLength(
                header, sizeof header,
                "Number of expected values differ from the size of the local KLV value field. Index Table Segment",
                __FILE__, __LINE__);
        checkExpectedArrayLength(count, length, nsl, npe);

        // The count comes from the file, and a value may promise more bytes
        // than its source holds: the buffer grows only as bytes arrive, at
        // most one step ahead of them.
        std::size_t const step = 64 * 1024;
        std::size_t done = 0;
        while (done < length)
        {
            std::size_t const chunk = static_cast<std::size_t>(std::min<unsigned long long>(length - done, step));
            bytes_.resize(done + chunk);
            value.readValue(&bytes_[done], chunk);
            done += chunk;
        }
        Traits::adjustRead(bytes_.data(), count, elementSize_, nsl, npe);
        count_ = count;
    }

    IndexTableSegmentCommonArray(IndexTableSegmentCommonArray const& other)
        : bytes_(other.bytes_), elementSize_(other.elementSize_), count_(other.count_), nsl_(other.nsl_),
          npe_(other.npe_)
    {
        if (other.elements_.empty())
            return;
        elements_.assign(other.elements_.size(), nullptr);
        try
        {
            for (std::size_t i = 0; i < other.elements_.size(); ++i)
                if (other.elements_[i] != nullptr)
                    elements_[i] = new T(*other.elements_[i]);
        }
        catch (...)
        {
            clear();
            throw;
        }
    }

    IndexTableSegmentCommonArray& operator=(IndexTableSegmentCommonArray const& other)
    {
        if (this != &other)
        {
            IndexTableSegmentCommonArray copy(other);
            swap(copy);
        }
        return *this;
    }

    ~IndexTableSegmentCommonArray() { clear(); }

    /// The length of count entries of this kind with nsl slice offsets and npe
    /// pos-table values must be calculatedLength; Exceptions::InvalidLength
    /// otherwise.
    void checkExpectedArrayLength(unsigned int count, unsigned long long calculatedLength, unsigned char nsl,
                                  unsigned char npe) const
    {
        unsigned long long const expectedArrayLength = count * Traits::elementSize(nsl, npe);
        if (expectedArrayLength != calculatedLength)
        {
            std::string const message = std::string("expectedArrayLength == calculatedArrayLength: ") +
                                        Traits::mismatch();
            throw Exceptions::InvalidLength(message.c_str(), __FILE__, __LINE__);
        }
    }

    /// One entry read from value.
    static std::unique_ptr<T> createNewIndexTableSegmentEntry(KLV::Value& value, unsigned char nsl,
                                                              unsigned char npe)
    {
        return create(value, nsl, npe, static_cast<T*>(nullptr));
    }

    unsigned int size() const { return count_; }
    unsigned int elementSize() const { return elementSize_; }
    unsigned char sliceCount() const { return nsl_; }
    unsigned char posTableCount() const { return npe_; }

    /// The entry at index (below size()).
    T& at(unsigned int index) const
    {
        if (elements_.empty())
            elements_.assign(count_, nullptr);
        T*& element = elements_[index];
        if (element == nullptr)
            element = Traits::decode(bytes_.data() + offset(index), nsl_, npe_);
        return *element;
    }

    /// A copy of entry before position (at most size()); the entry's size is
    /// elementSize().
    void insertAt(unsigned int position, T const& entry)
    {
        if (count_ == 0xFFFFFFFFu)
            throw Exceptions::InvalidElement("An entry array holds at most 4294967295 entries", __FILE__, __LINE__);
        std::unique_ptr<T> copy;
        if (!Traits::keptAsBytes(entry, nsl_, npe_))
            copy.reset(new T(entry));
        bool const tracked = copy || !elements_.empty();
        // No entry is larger: 255 slice offsets and 255 pos-table values.
        unsigned char wire[IndexEntry::FIXED_SIZE + 4 * 255 + 8 * 255];
        if (elementSize_ > sizeof wire)
            throw Exceptions::InvalidElement("No entry has the array's element size", __FILE__, __LINE__);
        CommonArrayDetail::BufferSink sink(wire, elementSize_);
        entry.serialize(sink);

        // Everything that may fail comes before the first change.
        if (tracked)
        {
            if (elements_.empty())
                elements_.assign(count_, nullptr);
            // Room for one more ahead of the change, grown by doubling: a
            // reserve of exactly one more would move every pointer at every
            // entry appended once one entry has been taken out.
            std::size_t const needed = static_cast<std::size_t>(count_) + 1;
            if (elements_.capacity() < needed)
                elements_.reserve(std::max(needed, 2 * elements_.capacity()));
        }
        bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(offset(position)), wire, wire + elementSize_);
        if (tracked)
            elements_.insert(elements_.begin() + position, copy.release());
        ++count_;
    }

    void append(T const& entry) { insertAt(count_, entry); }

    /// Deletes the entry at position (below size()).
    void remove(unsigned int position)
    {
        if (!elements_.empty())
        {
            delete elements_[position];
            elements_.erase(elements_.begin() + position);
        }
        std::size_t const from = offset(position);
        bytes_.erase(bytes_.begin() + static_cast<std::ptrdiff_t>(from),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(from + elementSize_));
        --count_;
    }

    /// 8 + size() x elementSize().
    unsigned long long serializedSize() const { return 8 + static_cast<unsigned long long>(count_) * elementSize_; }

    /// NumberOfEntries, ElementLength and the entries. An entry taken out
    /// through at() and changed to another size is refused
    /// (Exceptions::InvalidElement) before anything is written.
    void serialize(DataIO::DataSink& sink) const
    {
        for (std::size_t i = 0; i < elements_.size(); ++i)
            if (elements_[i] != nullptr && elements_[i]->serializedSize() != elementSize_)
                throw Exceptions::InvalidElement(
                    "An entry of the array no longer has the array's element size; it cannot be written", __FILE__,
                    __LINE__);
        unsigned char header[8];
        CommonArrayDetail::writeUInt32(count_, header);
        CommonArrayDetail::writeUInt32(elementSize_, header + 4);
        sink.write(header, sizeof header);
        if (elements_.empty())
        {
            if (!bytes_.empty())
                sink.write(bytes_.data(), bytes_.size());
            return;
        }
        // Runs of entries still in wire form go out in one write each.
        unsigned int runStart = 0;
        for (unsigned int i = 0; i <= count_; ++i)
        {
            if (i < count_ && elements_[i] == nullptr)
                continue;
            if (i > runStart)
                sink.write(bytes_.data() + offset(runStart), offset(i) - offset(runStart));
            if (i < count_)
                elements_[i]->serialize(sink);
            runStart = i + 1;
        }
    }

private:
    static std::unique_ptr<DeltaEntry> create(KLV::Value& value, unsigned char, unsigned char, DeltaEntry*)
    {
        return std::unique_ptr<DeltaEntry>(new DeltaEntry(value));
    }
    static std::unique_ptr<IndexEntry> create(KLV::Value& value, unsigned char nsl, unsigned char npe, IndexEntry*)
    {
        return std::unique_ptr<IndexEntry>(new IndexEntry(value, nsl, npe));
    }

    std::size_t offset(unsigned int index) const { return static_cast<std::size_t>(index) * elementSize_; }

    void clear()
    {
        for (std::size_t i = elements_.size(); i > 0; --i)
            delete elements_[i - 1];
        elements_.clear();
    }

    void swap(IndexTableSegmentCommonArray& other)
    {
        bytes_.swap(other.bytes_);
        elements_.swap(other.elements_);
        std::swap(elementSize_, other.elementSize_);
        std::swap(count_, other.count_);
        std::swap(nsl_, other.nsl_);
        std::swap(npe_, other.npe_);
    }

    /// The entries' wire forms, elementSize_ bytes each, in order.
    CommonArrayDetail::ByteBuffer bytes_;
    /// Either empty (no entry has been asked for) or one pointer per entry:
    /// the owned entry object, or null while the entry is only in bytes_.
    mutable std::vector<T*> elements_;
    unsigned int elementSize_;
    unsigned int count_;
    unsigned char nsl_;
    unsigned char npe_;
};

} // namespace IndexTables
} // namespace Kavrel

#endif
