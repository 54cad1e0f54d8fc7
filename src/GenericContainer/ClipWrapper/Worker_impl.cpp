#include "GenericContainer/ClipWrapper/Worker_impl.h"

#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/Utils/Padding.h>

#include "Exceptions/Raise.h"

namespace Kavrel
{
namespace GenericContainer
{
namespace ClipWrapper
{

namespace
{

/// Clip elements always carry an 8-byte BER length.
unsigned char const CLIP_LENGTH_OF_LENGTH = 8;

} // namespace

// ------------------------------------------------------------ KLVLengthUpdater

KLVLengthUpdater::KLVLengthUpdater() = default;

KLVLengthUpdater::~KLVLengthUpdater() = default;

void KLVLengthUpdater::update(unsigned long long offset, unsigned long long& position, DataIO::Chain& out)
{
    position = offset;
    if (keyAndLength_)
        out.push_back(std::move(keyAndLength_));
}

bool KLVLengthUpdater::ready() const
{
    return keyAndLength_ != nullptr;
}

void KLVLengthUpdater::keyAndLength(std::unique_ptr<DataIO::Slice> slice)
{
    keyAndLength_ = std::move(slice);
}

// ------------------------------------------------------------ Worker_impl

Worker_impl::Worker_impl(ContainerData data, Templates::SharedPtr<DataIO::BufferSliceSource> buffer,
                         unsigned long long clipLength)
    : BaseWorkerImpl(IndexSegmentInfo::CONTENT_WRAP_KIND_CLIP, data), buffer_(buffer), openUpdater_(nullptr),
      readSize_(4096), clipLength_(clipLength), lengthWritten_(false)
{
    klLength_ = static_cast<unsigned int>(KLV::fillItemKey().size()) + CLIP_LENGTH_OF_LENGTH;
    currentAnalyzer_ = data_.entries_.begin();
    if (EssenceAnalyzer* const reference = data_.referenceAnalyzer_)
    {
        // Preloading again lets the analyzer stand at its first edit unit,
        // whose time code starts the time code track.
        reference->preload();
        setupTimecodeTrack(reference->currentTimeCode(), data_.rate_, Templates::Rational<int>(-1, 1), 0, 0);
    }
}

Worker_impl::~Worker_impl() = default;

void Worker_impl::demultiplexerSource(Templates::SharedPtr<DataIO::SliceSource> source, unsigned int readSize)
{
    demultiplexerSource_ = source;
    readSize_ = readSize;
}

bool Worker_impl::next(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
                       Templates::Rational<long long>& duration)
{
    if (currentAnalyzer_ == data_.entries_.end() || done_)
    {
        done_ = true;
        return false;
    }

    DataIO::Chain local;
    bool const more = BaseWorkerImpl::next(local, complete, updater, duration);

    if (clipLength_ != 0)
    {
        if (!lengthWritten_)
        {
            out.push_back(createKLSlice(data_.entries_.front(), clipLength_, CLIP_LENGTH_OF_LENGTH));
            lengthWritten_ = true;
        }
    }
    else if (openUpdater_ == nullptr)
    {
        currentUpdater_ = Templates::SharedPtr<KLVLengthUpdater>(new KLVLengthUpdater());
        out.push_back(createKLSlice(*currentAnalyzer_, 0, CLIP_LENGTH_OF_LENGTH));
        openUpdater_ = currentUpdater_.get();
        updater = currentUpdater_;
    }
    complete = false;

    if (!bufferMode())
    {
        out.append(local);
        EssenceAnalyzer& analyzer = *currentAnalyzer_->analyzer;
        if (!analyzer.done())
            return more;
        analyzer.finalize();
        complete = true;
        closeElement(byteCount_, true, out);
        byteCount_ = 0;
        ++currentAnalyzer_;
        return true;
    }

    // The analyzers ran for timing and index entries only: the value is what
    // the buffer received meanwhile.
    local.clear();
    drainBuffer(out);
    if (!analyzersDone())
        return more;
    if (demultiplexerSource_.get() != nullptr && !demultiplexerSource_->endOfStream())
    {
        // Reading on lets the demultiplexer push the rest of its input into
        // the buffer; what this track itself returns is not wanted here.
        demultiplexerSource_->read(readSize_);
        drainBuffer(out);
        // The read that reaches the demultiplexer's end brought the last
        // bytes: the element closes behind them in this call, with its fill,
        // since no later call comes to do it.
        if (!demultiplexerSource_->endOfStream())
            return true;
    }
    complete = true;
    if (openUpdater_ == nullptr)
        return more;
    closeElement(buffer_->absoluteOffset(), true, out);
    // The one element of buffer mode is closed: a later call must not open
    // another behind its fill with a placeholder nothing would ever patch.
    done_ = true;
    return false;
}

void Worker_impl::closeElement(unsigned long long length, bool fill, DataIO::Chain& out)
{
    if (openUpdater_ == nullptr)
        return;
    openUpdater_->keyAndLength(createKLSlice(*currentAnalyzer_, length, CLIP_LENGTH_OF_LENGTH));
    openUpdater_ = nullptr;
    if (!fill || data_.kagSize_ <= 1)
        return;
    unsigned long long const f = Utils::alignBytes(data_.kagSize_, klLength_ + length, klLength_);
    if (f != 0)
        createKLVFiller(f, klLength_, out);
}

void Worker_impl::drainBuffer(DataIO::Chain& out)
{
    while (buffer_->accessible() != 0)
        out.push_back(buffer_->read(1));
}

bool Worker_impl::done() const
{
    bool const d = analyzersDone();
    if (demultiplexerSource_.get() != nullptr && !demultiplexerSource_->endOfStream())
        return false;
    // A worker once finished stays finished.
    done_ = done_ || d;
    return done_;
}

bool Worker_impl::analyzersDone() const
{
    bool all = true;
    for (AnalyzerEntry const& entry : data_.entries_)
        if (!entry.analyzer->done())
            all = false;
    return all;
}

void Worker_impl::finalize()
{
    BaseWorkerImpl::finalize();
    if (openUpdater_ != nullptr && currentAnalyzer_ != data_.entries_.end())
    {
        // Writing ended inside the element: its length is what was written.
        unsigned long long const length = bufferMode() ? buffer_->absoluteOffset() : byteCount_;
        DataIO::Chain none;
        closeElement(length, false, none);
    }
}

void Worker_impl::doNextContentPackage(DataIO::Chain& out, Templates::Rational<long long>& duration)
{
    if (bufferMode())
        BaseWorkerImpl::doNextContentPackage(out, duration);
    else
        doSingleClipWrappedNextContentPackage(out, duration);
}

void Worker_impl::doSingleClipWrappedNextContentPackage(DataIO::Chain& out, Templates::Rational<long long>& duration)
{
    if (done_ || currentAnalyzer_ == data_.entries_.end())
    {
        done_ = true;
        return;
    }
    sliceOffset_ = 0;
    prepareNewEntry();
    DataIO::Chain unit;
    bool const appended = processClipAnalyzer(*currentAnalyzer_, unit, duration);
    out.append(unit);
    processAnalyzerIndexEntrySliceOffset(data_.entries_.size() >= 2, 0, sliceOffset_);
    if (appended)
        appendIndexEntry();
    byteCount_ += out.data_size();
    updateContentInfo();
}

bool Worker_impl::processClipAnalyzer(AnalyzerEntry& entry, DataIO::Chain& out,
                                      Templates::Rational<long long>& duration)
{
    Templates::Rational<long long> const end(static_cast<long long>(packageCount_ + 1) * data_.rate_.den,
                                             data_.rate_.num);
    processIndexEntryTemporalOffset(packageCount_, entry.timeWindow, entry.temporalOffset, entry.position, end,
                                    data_.rate_);

    EditUnit unit;
    if (!entry.analyzer->nextEditUnit(unit))
        return false;
    if (entry.analyzer.get() == data_.referenceAnalyzer_)
        timecodeHandler_.checkTimeCode(unit, data_.rate_);
    if (!unit.valid)
        return false;

    ++packageCount_;
    out.append(unit.data);
    sliceOffset_ += entry.entryByteCount;
    processAnalyzerIndexEntrySliceOffset(true, 0, sliceOffset_);
    processAnalyzerIndexEntry(packageCount_, entry.analyzer->containsTemporalDependencies(), unit.indexFlags,
                              unit.temporalOffset);
    duration = Templates::Rational<long long>(unit.duration.num, unit.duration.den);
    return true;
}

} // namespace ClipWrapper
} // namespace GenericContainer
} // namespace Kavrel
