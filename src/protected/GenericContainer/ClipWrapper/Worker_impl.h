#ifndef KAVREL_PROTECTED_GENERICCONTAINER_CLIPWRAPPER_WORKER_IMPL_H
#define KAVREL_PROTECTED_GENERICCONTAINER_CLIPWRAPPER_WORKER_IMPL_H

#include "GenericContainer/BaseWorkerImpl.h"

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/MXFIO/Writing/FutureUpdater.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <list>
#include <memory>

namespace Kavrel
{
namespace GenericContainer
{
namespace ClipWrapper
{

/// The final key and 8-byte length of one clip-wrapped element, written
/// over the element's placeholder once the element has ended. Owns that
/// slice until update hands it over; shared by the worker and the writer.
class KLVLengthUpdater : public MXFIO::FutureUpdater
{
    KAVREL_ALLOCATION_OPERATORS
public:
    KLVLengthUpdater();
    ~KLVLengthUpdater() override;

    /// position := offset (the placeholder is the first thing its call
    /// wrote) and the final key and length move to out; appends nothing
    /// while not ready.
    void update(unsigned long long offset, unsigned long long& position, DataIO::Chain& out) override;
    bool ready() const override;
    /// Takes the final key and length over.
    void keyAndLength(std::unique_ptr<DataIO::Slice> slice);

private:
    std::unique_ptr<DataIO::Slice> keyAndLength_;
};

/// The clip-wrapped source: every analyzer's whole essence leaves as one KLV
/// with an 8-byte BER length, element after element, each followed by a KAG
/// fill item. Unless the client gave the total value length, the length is
/// first written as 0 and a KLVLengthUpdater handed out with it carries the
/// real one once the element ends. With a buffer, the value is whatever
/// arrives in the buffer while the analyzers run for timing, time code and
/// index entries; a demultiplexer source is then drained to its end before
/// the element closes.
///
/// Shares the buffer, the demultiplexer source and the updaters; owns the
/// rest as the engine does. A value of 2^56 bytes or more fails in the BER
/// coder (Exceptions::InvalidFormat); exceptions of the analyzers, the
/// buffer and the demultiplexer source pass through. Used from one thread.
class Worker_impl : public BaseWorkerImpl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Worker_impl(ContainerData data, Templates::SharedPtr<DataIO::BufferSliceSource> buffer,
                unsigned long long clipLength);
    ~Worker_impl() override;

    bool next(DataIO::Chain& out, bool& complete, FutureUpdaterPtr& updater,
              Templates::Rational<long long>& duration) override;
    bool done() const override;
    /// An element still open gets the length of the bytes written so far.
    void finalize() override;
    void doNextContentPackage(DataIO::Chain& out, Templates::Rational<long long>& duration) override;

    void demultiplexerSource(Templates::SharedPtr<DataIO::SliceSource> source, unsigned int readSize);
    /// Every analyzer (all are asked) reports done; true without analyzers.
    bool analyzersDone() const;

private:
    void doSingleClipWrappedNextContentPackage(DataIO::Chain& out, Templates::Rational<long long>& duration);
    bool processClipAnalyzer(AnalyzerEntry& entry, DataIO::Chain& out, Templates::Rational<long long>& duration);
    /// Gives the open updater the final length of the current element and,
    /// with fill, appends the element's KAG fill item to out.
    void closeElement(unsigned long long length, bool fill, DataIO::Chain& out);
    void drainBuffer(DataIO::Chain& out);
    bool bufferMode() const { return buffer_.get() != nullptr; }

    Templates::SharedPtr<DataIO::BufferSliceSource> buffer_;
    Templates::SharedPtr<DataIO::SliceSource> demultiplexerSource_;
    Templates::SharedPtr<KLVLengthUpdater> currentUpdater_;
    KLVLengthUpdater* openUpdater_;
    std::list<AnalyzerEntry>::iterator currentAnalyzer_;
    unsigned int readSize_;
    unsigned long long clipLength_;
    bool lengthWritten_;
};

} // namespace ClipWrapper
} // namespace GenericContainer
} // namespace Kavrel

#endif
