#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/S436M/S436MBaseAnalyzer.h>
#include <Kavrel/GenericContainer/S436M/S436MMetadataCollector.h>

#include "Exceptions/Raise.h"

#include <vector>

namespace Kavrel
{
namespace GenericContainer
{
namespace S436M
{

namespace
{

/// The count of lines or packets that opens an element.
unsigned long long const COUNT_SIZE = 2;
/// Line number 2, wrapping type 1, sample coding 1, sample count 2, then the
/// payload array header: element count 4, element size 4.
unsigned long long const LINE_HEADER_SIZE = 14;
unsigned long long const ARRAY_COUNT_OFFSET = 6;
unsigned long long const ARRAY_SIZE_OFFSET = 10;
/// The largest payload array an element can describe without its size
/// wrapping around 32 bits.
unsigned long long const MAXIMUM_PAYLOAD_SIZE = 0xFFFFFFFFull;

unsigned int bigEndian16(unsigned char const* p)
{
    return static_cast<unsigned int>(p[0]) << 8 | p[1];
}

unsigned long long bigEndian32(unsigned char const* p)
{
    return static_cast<unsigned long long>(p[0]) << 24 | static_cast<unsigned long long>(p[1]) << 16 |
           static_cast<unsigned long long>(p[2]) << 8 | p[3];
}

} // namespace

class S436MBaseAnalyzer::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(std::unique_ptr<DataIO::SliceReader> reader, Templates::Rational<int> const& editRate,
         S436MBaseAnalyzer& analyzer)
        : reader_(std::move(reader)), editRate_(editRate), analyzer_(&analyzer), duration_(-1, 1),
          preChargeDuration_(0, 1), boundedEditUnitSize_(-1)
    {
    }

    /// Exactly size bytes of the stream, appended to element; the returned
    /// slice views the same bytes (the chain may merge what it is given into
    /// the slice before it).
    std::unique_ptr<DataIO::Slice> take(unsigned long long size, DataIO::Chain& element)
    {
        std::unique_ptr<DataIO::Slice> slice = reader_->readAligned(size);
        if (slice->size() != size)
        {
            reader_->unget(std::move(slice));
            KAVREL_THROW(Exceptions::InvalidFormat, "Input stream is not according to format.");
        }
        std::unique_ptr<DataIO::Slice> view(new DataIO::Slice(*slice));
        element.push_back(std::move(slice));
        return view;
    }

    /// The next element whole into element, its payload arrays into payloads.
    void readElement(DataIO::Chain& element, std::vector<std::unique_ptr<DataIO::Slice>>& payloads)
    {
        unsigned int const count = bigEndian16(take(COUNT_SIZE, element)->begin());
        for (unsigned int line = 0; line < count; ++line)
        {
            std::unique_ptr<DataIO::Slice> const header = take(LINE_HEADER_SIZE, element);
            // Both factors are 32 bits: their product always fits 64 bits,
            // and a bound on it keeps a hostile header from being taken as a
            // small size that would misplace every later element.
            unsigned long long const payloadSize =
                bigEndian32(header->begin() + ARRAY_COUNT_OFFSET) * bigEndian32(header->begin() + ARRAY_SIZE_OFFSET);
            KAVREL_ENFORCE(payloadSize <= MAXIMUM_PAYLOAD_SIZE, Exceptions::InvalidFormat,
                           "payloadSize <= 0xFFFFFFFF", "Input stream is not according to format.");
            payloads.push_back(take(payloadSize, element));
        }
    }

    std::unique_ptr<DataIO::SliceReader> reader_;
    std::unique_ptr<S436MMetadataCollector> collector_;
    Templates::Rational<int> editRate_;
    S436MBaseAnalyzer* analyzer_;
    Templates::Rational<int> duration_;
    Templates::Rational<int> preChargeDuration_;
    int boundedEditUnitSize_;
};

S436MBaseAnalyzer::S436MBaseAnalyzer(std::unique_ptr<DataIO::SliceReader> reader,
                                     Templates::Rational<int> const& editRate)
    : impl_(nullptr)
{
    KAVREL_ASSERT(reader.get() != nullptr, "reader != 0");
    impl_.reset(new Impl(std::move(reader), editRate, *this));
}

S436MBaseAnalyzer::~S436MBaseAnalyzer() = default;

void S436MBaseAnalyzer::editRate(Templates::Rational<int> const& rate)
{
    impl_->editRate_ = rate;
}

void S436MBaseAnalyzer::maximumToSkip(std::uint64_t) {}

std::uint64_t S436MBaseAnalyzer::maximumToSkip() const
{
    return 0;
}

bool S436MBaseAnalyzer::preload()
{
    return true;
}

bool S436MBaseAnalyzer::setMetadata(Metadata::PartitionMetadata& metadata,
                                    Metadata::Structural::SourcePackage* sourcePackage, std::uint32_t trackNumber,
                                    std::uint32_t trackID)
{
    Impl& d = *impl_;
    // Without a package there is nowhere to put a track, and a collector
    // without one could count nothing.
    if (d.collector_ || sourcePackage == nullptr)
        return false;
    d.collector_.reset(new S436MMetadataCollector(metadata, sourcePackage, nullptr, trackNumber, trackID,
                                                  universalLabel(), *this, d.preChargeDuration_, d.duration_));
    d.collector_->createDescriptors(d.editRate_);
    return true;
}

bool S436MBaseAnalyzer::nextEditUnit(EditUnit& editUnit)
{
    Impl& d = *impl_;
    if (d.reader_->endOfStream())
    {
        editUnit.valid = false;
        return false;
    }
    DataIO::Chain element;
    std::vector<std::unique_ptr<DataIO::Slice>> payloads;
    Templates::Rational<int> duration(1);
    try
    {
        d.readElement(element, payloads);
        for (std::unique_ptr<DataIO::Slice> const& payload : payloads)
            processPayload(*payload);
        duration /= d.editRate_;
    }
    catch (...)
    {
        // An element is taken whole or not at all: what was read of it goes
        // back, so that the stream stays at an element boundary.
        d.reader_->unget(element);
        throw;
    }
    editUnit.counter = 0;
    editUnit.valid = true;
    editUnit.duration = duration;
    editUnit.data.append(element);
    if (d.collector_)
        d.collector_->incrementPositionCounter();
    return true;
}

bool S436MBaseAnalyzer::finalize()
{
    if (!impl_->collector_)
        return false;
    impl_->collector_->finish();
    return true;
}

bool S436MBaseAnalyzer::isCBE() const
{
    return impl_->boundedEditUnitSize_ >= 1;
}

std::uint32_t S436MBaseAnalyzer::boundedEditUnitSize() const
{
    return isCBE() ? static_cast<std::uint32_t>(impl_->boundedEditUnitSize_) : 0;
}

bool S436MBaseAnalyzer::containsTemporalDependencies() const
{
    return false;
}

Templates::Rational<int> S436MBaseAnalyzer::editRate() const
{
    return impl_->editRate_;
}

Utils::TimeCode S436MBaseAnalyzer::currentTimeCode() const
{
    return Utils::TimeCode();
}

std::uint8_t S436MBaseAnalyzer::itemTypeIdentifier() const
{
    return 0x17;
}

std::uint32_t S436MBaseAnalyzer::requiredKAGSize() const
{
    return 1;
}

bool S436MBaseAnalyzer::done()
{
    return impl_->reader_->endOfStream();
}

void S436MBaseAnalyzer::boundedEditUnitSize(int size)
{
    impl_->boundedEditUnitSize_ = size;
}

void S436MBaseAnalyzer::setDuration(Templates::Rational<int> const& duration)
{
    impl_->duration_ = duration;
}

Templates::Rational<int> S436MBaseAnalyzer::getDuration() const
{
    return impl_->duration_;
}

void S436MBaseAnalyzer::setPreChargeDuration(Templates::Rational<int> const& duration)
{
    impl_->preChargeDuration_ = duration;
}

Templates::Rational<int> S436MBaseAnalyzer::getPreChargeDuration() const
{
    return impl_->preChargeDuration_;
}

void S436MBaseAnalyzer::processPayload(DataIO::Slice const&) {}

} // namespace S436M
} // namespace GenericContainer
} // namespace Kavrel
