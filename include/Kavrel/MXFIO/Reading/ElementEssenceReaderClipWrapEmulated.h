#ifndef KAVREL_MXFIO_READING_ELEMENTESSENCEREADERCLIPWRAPEMULATED_H
#define KAVREL_MXFIO_READING_ELEMENTESSENCEREADERCLIPWRAPEMULATED_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Reading/BaseElementEssenceReader.h>
#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace MXFIO
{

/// The element reader of a clip-wrapped container with index: cuts the clip
/// packet into one packet per output edit unit (the track's edit unit, or a
/// master edit rate's), finding each cut's bytes through the index. Each
/// packet handed out reads straight from the file's source at its own
/// offset, so it outlives a seek and the reader itself; the reader keeps
/// only the clip packet's key, length and place.
class KAVREL_API ElementEssenceReaderClipWrapEmulated : public BaseElementEssenceReader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    ElementEssenceReaderClipWrapEmulated(unsigned int trackNumber, Templates::Rational<int> const& trackEditRate,
                                         Templates::Rational<int> const& containerEditRate,
                                         Templates::Rational<long long> const& startSeconds,
                                         Templates::Rational<long long> const& durationSeconds,
                                         Metadata::Structural::FileDescriptor* descriptor, Seeker& seeker,
                                         ContentStorageReader& contentStorageReader,
                                         DataIO::RandomAccessDataSource& dataSource, long long origin);
    ~ElementEssenceReaderClipWrapEmulated() override;

    /// The next cut; nothing at the end of the clip or where the index gives
    /// no offset. Exceptions::Assertion without index, for an index rate
    /// that is neither the track's nor above the output rate, for an index
    /// running backwards and for a zero rate.
    void nextEditUnit(unsigned long long maxSkip, EditUnit& editUnit) override;
    bool seek(long long position) override;
    bool seekToRandomAccessPoint(long long position) override;
    bool seekToAbsolutePoint(long long trackEditUnit) override;
    /// The rate of the output edit units from now on.
    void masterEditRate(Templates::Rational<int> const& rate) override;

    /// contentPackage is a track edit unit: false when the index has no
    /// offset for it.
    bool contentPackageSeek(long long contentPackage) override;
    long long contentPackageEditUnit(Templates::Rational<long long> const& seconds) const override;
    long long alignedTrackEditUnit(long long contentPackage) const override;
    virtual bool seekToContentStoragePosition(Templates::Rational<long long> const& seconds);

    /// The track edit unit where output edit unit n begins (rounded half up).
    long long outputAlignedEditUnit(unsigned long long outputEditUnit) const;

private:
    void dropClip();
    void createRestrictedKLV(EditUnit& editUnit);
    void finalizeEditUnit(EditUnit& editUnit);
    void setEditUnitFlags(EditUnit& editUnit);
    void refreshOutputScale();
    long long alignedEditUnit(long long n) const;

    /// Where the clip packet is, once found: its own packet is given up at
    /// once, so no cut depends on it.
    struct Clip
    {
        KLV::Key key;
        unsigned char berLength;
        unsigned long long length;
        unsigned long long keyAbsoluteOffset;
        /// The stream offset the index gives the value's first byte: 0 when
        /// it counts from the value, the size of key and length when it
        /// counts from the key, as some writers' indexes do.
        unsigned long long valueStreamOffset;
    };
    std::unique_ptr<Clip> klv_;
    Templates::Rational<int> outputEditRate_;
    long long outputPosition_;
    /// Track edit units per output edit unit when that is a whole number
    /// (48000 Hz read at 25/1: 1920), else 0.
    long long wholeTrackUnitsPerOutput_;
    /// The last two output edit units asked for and their track edit units:
    /// each delivered unit asks for the same two boundaries several times.
    mutable long long alignedAsked_[2];
    mutable long long alignedFound_[2];
    mutable unsigned char alignedNext_;
    /// The track edit units where the last cut begins and where the next
    /// one begins.
    long long cutFirst_;
    long long cutNext_;
    // The index's offset of the edit unit the last cut ended at, where the
    // next cut begins, while known is set.
    bool known_;
    long long knownUnit_;
    unsigned long long knownOffset_;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
