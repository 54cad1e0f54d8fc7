#ifndef KAVREL_ESSENCE_CONVERTERS_PCMAUDIOCHANNELMIXER_H
#define KAVREL_ESSENCE_CONVERTERS_PCMAUDIOCHANNELMIXER_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceSource.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/SharedPtr.h>

#include <memory>

namespace Kavrel
{
namespace Essence
{
namespace Converters
{

/// Interleaves several PCM slice sources into one multichannel PCM stream:
/// every output frame holds one sample frame (blockAlign bytes) of each
/// source, in the order the sources were added. Samples are copied as they
/// stand, so all sources must have the same bits per sample and sampling
/// frequency.
///
/// The mixer takes a share of each source and reads it only through read();
/// a source has ended when a read of it gives an empty slice. A sample frame
/// that straddles two slices of a source is joined. The stream ends with the
/// last frame to which every source contributed whole: a frame cut short by
/// a source that ran dry is dropped, so the output is always whole frames.
/// One thread at a time.
class KAVREL_API PCMAudioChannelMixer : public DataIO::SliceSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// A mixer without sources: it never ends and reads nothing.
    PCMAudioChannelMixer();
    ~PCMAudioChannelMixer() override;
    PCMAudioChannelMixer(PCMAudioChannelMixer const&) = delete;
    PCMAudioChannelMixer& operator=(PCMAudioChannelMixer const&) = delete;

    /// Appends a source of blockAlign bytes per sample frame. Throws
    /// Exceptions::InvalidValue for a blockAlign of 0, and
    /// Exceptions::OperationNotAllowed when the values differ from the first
    /// source's; a refused source changes nothing. validBitsPerSample and
    /// numberOfChannels are kept, not used.
    void addSource(Templates::SharedPtr<DataIO::SliceSource> source, unsigned short bitsPerSample,
                   unsigned short validBitsPerSample, unsigned short numberOfChannels,
                   unsigned int samplingFrequency, unsigned short blockAlign);
    /// The number of sources added.
    unsigned long size() const;

    /// The next whole output frames, up to one second of each source (size
    /// is not used); an empty slice at the end and while there are no
    /// sources. Errors of the sources pass through; the frame being built
    /// is then lost.
    std::unique_ptr<DataIO::Slice> read(unsigned long long size) override;
    /// Bytes delivered so far.
    unsigned long long absoluteOffset() const override;
    /// True once a source has been found dry.
    bool endOfStream() const override;
    /// Throws Exceptions::NotImplemented with an empty message.
    unsigned long long skip(unsigned long long size) override;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Converters
} // namespace Essence
} // namespace Kavrel

#endif
