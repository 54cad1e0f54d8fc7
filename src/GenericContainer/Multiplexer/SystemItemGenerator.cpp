/*
 * Generates the system item of each content package as two slices, a system metadata pack and a
 * package metadata set. Time codes come from a handler over either a start time code or a client's
 * provider. preload() or nextEditUnit() fetches one into the pack, and a flag remembers it until
 * nextEditUnit() has written it, so that none is skipped or fetched twice. A rate change reaches
 * the handler, the edit unit duration and the pack together. The generator reports no end of its
 * own, so its user decides when to stop.
 */
#include <Kavrel/ByteCoders/ByteCoders.h>
#include <Kavrel/DataIO/Memory/MemoryBlockFactory.h>
#include <Kavrel/Exceptions/Assertion.h>
#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/Multiplexer/SystemItemGenerator.h>
#include <Kavrel/GenericContainer/SequentialTimeCode.h>
#include <Kavrel/GenericContainer/SequentialTimeCodeExtended.h>
#include <Kavrel/GenericContainer/SystemItemMetadataProvider.h>
#include <Kavrel/GenericContainer/SystemMetadataPack.h>
#include <Kavrel/GenericContainer/TimeCodeExtendedProvider.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>
#include <Kavrel/Utils/TimeCodeExtended.h>

#include "Exceptions/Raise.h"
#include "GenericContainer/FrameRate.h"

#include <cstring>
#include <memory>

namespace Kavrel
{
namespace GenericContainer
{

PackageMetadataSetProvider::~PackageMetadataSetProvider() {}

// The default keeps the key that packageMetadataSet() offers; a provider that wants another one
// returns it here.
KLV::Key PackageMetadataSetProvider::proposeKey(KLV::Key const& key)
{
    return key;
}

SystemItemMetadataProvider::~SystemItemMetadataProvider() {}

namespace Multiplexer
{

namespace
{

KLV::Key const PACKAGE_METADATA_SET_KEY(L"06.0E.2B.34.02.43.01.01.0D.01.03.01.04.01.02.00",
                                        Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);

/// The 77-byte pack and an empty package metadata set.
std::uint32_t const DEFAULT_BOUNDED_SIZE = 97;
// A 16-byte key and a 4-byte BER length; the pack's 77 bytes and these 20 make the 97 above.
unsigned const SET_KL_SIZE = 20;

/// The time code frame rate of an edit rate: the rate rounded up, which must
/// fit a time code's one-byte rate.
unsigned char timeCodeFrameRate(Templates::Rational<int> const& rate)
{
    // A rate of 30000/1001 gives 30. The range is checked before the cast, which would turn 300
    // into 44.
    long long const frameRate = roundedUpFrameRate(rate);
    KAVREL_ENFORCE(frameRate >= 1 && frameRate <= 255, Exceptions::InvalidValue, "frameRate > 0 && frameRate <= 255",
                   "The edit rate gives no time code frame rate.");
    return static_cast<unsigned char>(frameRate);
}

/// The duration of one edit unit at rate; Exceptions::Assertion "r_num !=
/// zero" for a zero rate.
Templates::Rational<int> inverse(Templates::Rational<int> const& rate)
{
    // Stays exact for fractional rates: 30000/1001 gives 1001/30000, with no rounding that could
    // add up over many edit units.
    Templates::Rational<int> duration(1);
    duration /= rate;
    return duration;
}

} // namespace

class SystemItemGenerator::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    // Hides from the generator whether time codes are plain or extended. nextTimeCode() advances
    // the source and writes the result into the pack, while currentTimeCode() reports the last one
    // and advances nothing.
    class TimeCodeHandlerBase
    {
        KAVREL_ALLOCATION_OPERATORS
    public:
        virtual ~TimeCodeHandlerBase() {}
        virtual void editRate(Templates::Rational<int> const& rate) = 0;
        virtual void nextTimeCode(SystemMetadataPack& pack) = 0;
        virtual Utils::TimeCode currentTimeCode() const = 0;
    };

    /// T is the time code handed out, S the sequence rebuilt over it when a
    /// handler that started from a time code is re-based.
    template <class T, class S>
    class TimeCodeHandlerCommon : public TimeCodeHandlerBase
    {
    public:
        // current_ is the start itself, so currentTimeCode() has an answer before the first fetch.
        TimeCodeHandlerCommon(T const& start) : fromStart_(true), current_(start), provider_(new S(start)) {}
        // current_ stays default-constructed until the first nextTimeCode(), because asking the
        // provider here would use up one of its time codes.
        TimeCodeHandlerCommon(Templates::SharedPtr<TimeCodeProvider> const& provider)
            : fromStart_(false), provider_(provider)
        {
        }

        // A client's provider keeps its own count; only a sequence built
        // here follows the rate.
        void editRate(Templates::Rational<int> const& rate) override
        {
            if (!fromStart_)
                return;
            // The new sequence starts at the last time code handed out, not at the original start.
            // It is built before either member changes, so an exception leaves the handler on its
            // old sequence.
            T const rebased = readjustCurrentTimeCode(rate);
            Templates::SharedPtr<TimeCodeProvider> sequence(new S(rebased));
            current_ = rebased;
            provider_ = sequence;
        }

        // An extended time code is returned as its plain TimeCode part; the binary groups reach
        // the output through the pack, not through this call.
        Utils::TimeCode currentTimeCode() const override { return current_; }

    protected:
        /// The current time code at the frame rate of rate.
        virtual T readjustCurrentTimeCode(Templates::Rational<int> const& rate) const = 0;

        bool fromStart_;
        T current_;
        Templates::SharedPtr<TimeCodeProvider> provider_;
    };

    class TimeCodeHandler : public TimeCodeHandlerCommon<Utils::TimeCode, SequentialTimeCode>
    {
    public:
        using TimeCodeHandlerCommon<Utils::TimeCode, SequentialTimeCode>::TimeCodeHandlerCommon;

        void nextTimeCode(SystemMetadataPack& pack) override
        {
            current_ = provider_->nextTimeCode();
            pack.userTimecode(current_);
        }

    protected:
        // The field phase is not carried over.
        Utils::TimeCode readjustCurrentTimeCode(Templates::Rational<int> const& rate) const override
        {
            // The fields are passed on as they are: 01:00:00:10 at 25 becomes 01:00:00:10 at 30,
            // which keeps the label and not the elapsed time.
            return Utils::TimeCode(timeCodeFrameRate(rate), current_.hours(), current_.minutes(), current_.seconds(),
                                   current_.frames(), current_.dropFrame(), false);
        }
    };

    class TimeCodeHandlerExtended : public TimeCodeHandlerCommon<Utils::TimeCodeExtended, SequentialTimeCodeExtended>
    {
    public:
        using TimeCodeHandlerCommon<Utils::TimeCodeExtended, SequentialTimeCodeExtended>::TimeCodeHandlerCommon;

        void nextTimeCode(SystemMetadataPack& pack) override
        {
            // provider_ is held as a plain TimeCodeProvider, so the extended interface has to be
            // recovered by a cast. handlerFrom() picks this class for a client's provider only
            // after the same cast has succeeded.
            TimeCodeExtendedProvider* const timecodeExtendedProvider =
                dynamic_cast<TimeCodeExtendedProvider*>(provider_.get());
            KAVREL_ASSERT(timecodeExtendedProvider != nullptr, "timecodeExtendedProvider != 0");
            current_ = timecodeExtendedProvider->nextTimeCodeExtended();
            pack.userTimecode(current_);
        }

    protected:
        Utils::TimeCodeExtended readjustCurrentTimeCode(Templates::Rational<int> const& rate) const override
        {
            return Utils::TimeCodeExtended(timeCodeFrameRate(rate), current_.hours(), current_.minutes(),
                                           current_.seconds(), current_.frames(), current_.dropFrame(),
                                           current_.binaryGroups(), current_.colorFrame(), current_.fieldPhase());
        }
    };

    // A zero rate is refused by inverse() before pack_ is built, because members are initialised
    // in the order of their declaration and editUnitDuration_ stands ahead of pack_.
    Impl(Templates::Rational<int> const& editRate, Types::UniversalLabel const& label,
         Templates::SharedPtr<PackageMetadataSetProvider> const& provider)
        : editRate_(editRate), editUnitDuration_(inverse(editRate)), label_(label),
          maximumToSkip_(0), pack_(editRate), boundedEditUnitSize_(-1), fetched_(false), preCharge_(0, 1),
          provider_(provider)
    {
        pack_.pictureItem(true);
        pack_.soundItem(true);
        pack_.universalLabel(label);
    }

    /// The handler over a start time code: extended when start is.
    static std::unique_ptr<TimeCodeHandlerBase> handlerFrom(Utils::TimeCode const& start)
    {
        // An extended time code is also a plain one, so the extended type is tried first; a plain
        // handler would drop its binary groups and colour frame.
        if (Utils::TimeCodeExtended const* extended = dynamic_cast<Utils::TimeCodeExtended const*>(&start))
            return std::unique_ptr<TimeCodeHandlerBase>(new TimeCodeHandlerExtended(*extended));
        return std::unique_ptr<TimeCodeHandlerBase>(new TimeCodeHandler(start));
    }

    /// The handler over a client's provider: extended when the provider is.
    static std::unique_ptr<TimeCodeHandlerBase> handlerFrom(Templates::SharedPtr<TimeCodeProvider> const& timeCodes)
    {
        if (dynamic_cast<TimeCodeExtendedProvider*>(timeCodes.get()) != nullptr)
            return std::unique_ptr<TimeCodeHandlerBase>(new TimeCodeHandlerExtended(timeCodes));
        return std::unique_ptr<TimeCodeHandlerBase>(new TimeCodeHandler(timeCodes));
    }

    TimeCodeHandlerBase& handler() const
    {
        KAVREL_ASSERT(timeCodeHandler_.get() != nullptr, "timeCodeHandler_.get () != 0");
        return *timeCodeHandler_;
    }

    /// The package metadata set of the next content package as one slice.
    std::unique_ptr<DataIO::Slice> packageMetadataSet()
    {
        // Without a provider, or with one that returns no payload, the set is still written, as a
        // key and a length of 0.
        std::unique_ptr<DataIO::Slice> payload;
        KLV::Key key(PACKAGE_METADATA_SET_KEY);
        if (provider_.get() != nullptr)
        {
            key = provider_->proposeKey(PACKAGE_METADATA_SET_KEY);
            payload = provider_->payload();
        }
        unsigned long long const size = payload ? payload->size() : 0;
        // Four bytes of BER are 0x83 and a three-byte value, so a payload of 300 is coded 83 00 01
        // 2C and the largest one has 16777215 bytes.
        unsigned char length[4];
        ByteCoders::codeBER(size, 4, length);
        // Key, length and value share one block: a payload of 300 bytes gives a slice of 320.
        DataIO::BlockHolder block = DataIO::Memory::MemoryBlockFactory::instance()->create(SET_KL_SIZE + size);
        unsigned char* out = block.block()->buffer();
        std::memcpy(out, key.rawBuffer(), 16);
        std::memcpy(out + 16, length, 4);
        // With a size of 0 there may be no payload object at all, so it must not be dereferenced.
        if (size != 0)
            std::memcpy(out + SET_KL_SIZE, payload->begin(), size);
        return std::unique_ptr<DataIO::Slice>(new DataIO::Slice(block.block(), 0, SET_KL_SIZE + size));
    }

    Templates::Rational<int> editRate_;
    Templates::Rational<int> editUnitDuration_;
    Types::UniversalLabel label_;
    std::uint64_t maximumToSkip_;
    SystemMetadataPack pack_;
    // A value below 1 means not set, and boundedEditUnitSize() then answers with the default.
    std::int32_t boundedEditUnitSize_;
    // True while the pack holds a time code that was fetched but has not yet gone out in an edit
    // unit.
    bool fetched_;
    Templates::Rational<int> preCharge_;
    std::unique_ptr<TimeCodeHandlerBase> timeCodeHandler_;
    Templates::SharedPtr<PackageMetadataSetProvider> provider_;
};

SystemItemGenerator::SystemItemGenerator(Templates::Rational<int> const& editRate, Utils::TimeCode const& start,
                                         Types::UniversalLabel const& label)
    : SystemItemGenerator(editRate, start, label, Templates::SharedPtr<PackageMetadataSetProvider>())
{
}

SystemItemGenerator::SystemItemGenerator(Templates::Rational<int> const& editRate, Utils::TimeCode const& start,
                                         Types::UniversalLabel const& label,
                                         Templates::SharedPtr<PackageMetadataSetProvider> provider)
    : impl_(new Impl(editRate, label, provider))
{
    impl_->timeCodeHandler_ = Impl::handlerFrom(start);
}

SystemItemGenerator::SystemItemGenerator(Templates::Rational<int> const& editRate,
                                         Templates::SharedPtr<TimeCodeProvider> timeCodes,
                                         Types::UniversalLabel const& label)
    : SystemItemGenerator(editRate, timeCodes, label, Templates::SharedPtr<PackageMetadataSetProvider>())
{
}

SystemItemGenerator::SystemItemGenerator(Templates::Rational<int> const& editRate,
                                         Templates::SharedPtr<TimeCodeProvider> timeCodes,
                                         Types::UniversalLabel const& label,
                                         Templates::SharedPtr<PackageMetadataSetProvider> provider)
    : impl_(new Impl(editRate, label, provider))
{
    impl_->timeCodeHandler_ = Impl::handlerFrom(timeCodes);
}

SystemItemGenerator::~SystemItemGenerator() {}

// Everything that can fail comes first, so that a refused rate leaves the
// generator as it was. The pack's rate byte follows the rate, so that the
// packs written never name a rate other than the packages'.
void SystemItemGenerator::editRate(Templates::Rational<int> const& rate)
{
    Impl::TimeCodeHandlerBase& handler = impl_->handler();
    Templates::Rational<int> const duration = inverse(rate);
    handler.editRate(rate);
    impl_->editRate_ = rate;
    impl_->editUnitDuration_ = duration;
    impl_->pack_.packageRate(rate);
}

void SystemItemGenerator::maximumToSkip(std::uint64_t maximum)
{
    impl_->maximumToSkip_ = maximum;
}

std::uint64_t SystemItemGenerator::maximumToSkip() const
{
    return impl_->maximumToSkip_;
}

// Fetches the first time code ahead of the first edit unit. Repeated calls are harmless to the
// sequence, because fetched_ stops a second fetch until nextEditUnit() has used the first.
bool SystemItemGenerator::preload()
{
    Impl::TimeCodeHandlerBase& handler = impl_->handler();
    if (!impl_->fetched_)
    {
        handler.nextTimeCode(impl_->pack_);
        impl_->fetched_ = true;
    }
    return true;
}

bool SystemItemGenerator::setMetadata(Metadata::PartitionMetadata&, Metadata::Structural::SourcePackage*,
                                      std::uint32_t, std::uint32_t)
{
    return true;
}

bool SystemItemGenerator::nextEditUnit(EditUnit& editUnit)
{
    Impl::TimeCodeHandlerBase& handler = impl_->handler();
    if (!impl_->fetched_)
    {
        handler.nextTimeCode(impl_->pack_);
        impl_->fetched_ = true;
    }
    // Built before anything is appended: a payload that cannot be coded
    // leaves the record as it came, and the time code fetched stays for the
    // next call instead of being skipped.
    std::unique_ptr<DataIO::Slice> set = impl_->packageMetadataSet();
    std::unique_ptr<DataIO::Slice> pack = impl_->pack_.serialize();
    impl_->fetched_ = false;
    editUnit.valid = true;
    editUnit.duration = impl_->editUnitDuration_;
    // Matches the time code in the pack just serialized, as nothing has been fetched since.
    editUnit.timeCode = handler.currentTimeCode();
    // The order of the slices is the order of the bytes in the system item: the pack first, then
    // the set.
    editUnit.data.push_back(std::move(pack));
    editUnit.data.push_back(std::move(set));
    // Comes last, so the first pack carries the initial count and a call that failed above does
    // not leave a gap in the count.
    impl_->pack_.incrementContinuityCount();
    return true;
}

bool SystemItemGenerator::finalize()
{
    return true;
}

Types::UniversalLabel SystemItemGenerator::universalLabel() const
{
    return impl_->label_;
}

// Holds as long as the provider's payloads keep one size, since the rest of the item does not vary
// in length.
bool SystemItemGenerator::isCBE() const
{
    return true;
}

std::uint32_t SystemItemGenerator::boundedEditUnitSize() const
{
    return impl_->boundedEditUnitSize_ >= 1 ? static_cast<std::uint32_t>(impl_->boundedEditUnitSize_)
                                            : DEFAULT_BOUNDED_SIZE;
}

bool SystemItemGenerator::containsTemporalDependencies() const
{
    return false;
}

Templates::Rational<int> SystemItemGenerator::editRate() const
{
    return impl_->editRate_;
}

// Before the first fetch this is the start time code, if one was given. After preload() it belongs
// to the edit unit still to come, and after nextEditUnit() to the one just delivered.
Utils::TimeCode SystemItemGenerator::currentTimeCode() const
{
    return impl_->handler().currentTimeCode();
}

std::uint8_t SystemItemGenerator::itemTypeIdentifier() const
{
    return 4;
}

std::uint8_t SystemItemGenerator::essenceElementType() const
{
    return 0;
}

// A grid of 1 leaves the least common multiple formed by the multiplexer unchanged, so the system
// item puts no demand on the KAG.
std::uint32_t SystemItemGenerator::requiredKAGSize() const
{
    return 1;
}

// Stays false even after finalize(), so a loop that waits for this generator alone would not end.
bool SystemItemGenerator::done()
{
    return false;
}

// The default of 97 covers an empty set only. With a provider the caller has to set the full size,
// pack, key and length included: a payload of 100 bytes needs 77 + 20 + 100 = 197. A value below 1
// brings the default back.
void SystemItemGenerator::boundedEditUnitSize(int size)
{
    impl_->boundedEditUnitSize_ = size;
}

// Kept for getPreChargeDuration(), which answers 0/1 until this is called; the edit units and time
// codes generated here do not depend on it.
void SystemItemGenerator::setPreChargeDuration(Templates::Rational<int> const& duration)
{
    impl_->preCharge_ = duration;
}

Templates::Rational<int> SystemItemGenerator::getPreChargeDuration() const
{
    return impl_->preCharge_;
}

} // namespace Multiplexer
} // namespace GenericContainer
} // namespace Kavrel
