#ifndef KAVREL_MXFIO_READING_BASEELEMENTESSENCEREADER_H
#define KAVREL_MXFIO_READING_BASEELEMENTESSENCEREADER_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/MXFIO/Reading/ElementReader.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{
class RandomAccessDataSource;
}

namespace MXFIO
{

class ContentStorageReader;
class Seeker;

/// What the library's element readers share: the clip's place on the three
/// clocks (track edit units, content packages, seconds), the search for the
/// element's key and the positioning through the content-storage reader.
/// Borrows the source, descriptor, seeker and content-storage reader (they
/// must outlive it). Fields are open to the readers that derive from it.
class KAVREL_API BaseElementEssenceReader : public ElementReader
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// start and length are in seconds (length negative: unknown); origin
    /// in track edit units. Reads nothing.
    BaseElementEssenceReader(unsigned int trackNumber, Templates::Rational<int> const& trackEditRate,
                             Templates::Rational<int> const& containerEditRate,
                             Templates::Rational<long long> const& startSeconds,
                             Templates::Rational<long long> const& durationSeconds,
                             Metadata::Structural::FileDescriptor* descriptor, Seeker& seeker,
                             ContentStorageReader& contentStorageReader, DataIO::RandomAccessDataSource& dataSource,
                             long long origin);
    ~BaseElementEssenceReader() override;
    BaseElementEssenceReader(BaseElementEssenceReader const&) = delete;
    BaseElementEssenceReader& operator=(BaseElementEssenceReader const&) = delete;

    Metadata::Structural::FileDescriptor* descriptor() const override;
    unsigned int elementPosition() const override;
    unsigned int trackNumber() const override;
    Types::Rational editRate() const override;
    long long startPosition() const override;
    long long duration() const override;
    bool temporalReordoring() const override;
    bool hasFramePrediction() const override;
    bool rewind() override;
    bool seek(long long position) override;
    bool seekToRandomAccessPoint(long long position) override;
    bool seekToAbsolutePoint(long long trackEditUnit) override;
    /// Exceptions::Assertion when a display offset is set without frame
    /// prediction.
    long long editUnit() const override;
    unsigned int maximumEditUnitSize() const override;

    /// Positions the content-storage reader at a content package: the
    /// element first, else the package; false when neither can be reached.
    virtual bool contentPackageSeek(long long contentPackage);
    /// The content package holding the element that starts at seconds.
    virtual long long contentPackageEditUnit(Templates::Rational<long long> const& seconds) const;
    /// The track edit unit at which the element of a content package begins.
    virtual long long alignedTrackEditUnit(long long contentPackage) const;
    /// The edit units to decode before the one at position of the clip: 0
    /// without frame prediction, else the distance back to its random-access
    /// point.
    long long getPrechargeNumber(long long position) const;

protected:
    /// The next packet whose key is the element's (element count and the
    /// lowest bits of bytes 8 and 9 aside); other packets are discarded
    /// through the content-storage reader. Null at the end.
    std::unique_ptr<KLV::Packet> searchNextKLV(unsigned long long maxSkip);
    long long trackEditUnit(Templates::Rational<long long> const& seconds) const;
    bool seekToContentStoragePosition(Templates::Rational<long long> const& seconds);
    void updateTrackPosition();
    void incrementContentPackagePosition();
    bool endOfStream() const;
    void calculateMaximumEditUnitSize();
    /// position, partial, editUnitsBefore and editUnitsAfter of a record
    /// whose editUnitCount is set, and the delivered position.
    void setDeliveryCounts(EditUnit& editUnit);

    DataIO::RandomAccessDataSource& dataSource_;
    Metadata::Structural::FileDescriptor* descriptor_;
    unsigned int maximumEditUnitSize_;
    KLV::Key elementKey_;
    unsigned int trackNumber_;
    Templates::Rational<long long> startSeconds_;
    Templates::Rational<long long> durationSeconds_;
    long long clipStart_;
    ContentStorageReader& contentStorageReader_;
    Seeker& seeker_;
    long long contentPackagePosition_;
    unsigned int elementPosition_;
    long long lastTrackPosition_;
    long long trackPosition_;
    Templates::Rational<int> containerEditRate_;
    Templates::Rational<int> trackEditRate_;
    signed char currentDisplayOffset_;
    long long seekTarget_;
    long long origin_;
    long long deliveredPosition_;

private:
    /// A conversion of seconds to track edit units kept for as long as its
    /// inputs stay the same: the clip's start and length are asked for
    /// several times per edit unit.
    struct KeptEditUnit
    {
        Templates::Rational<long long> seconds{0, 1};
        Templates::Rational<int> rate{0, 1};
        long long editUnit = 0;
        bool valid = false;
    };
    long long keptTrackEditUnit(KeptEditUnit& kept, Templates::Rational<long long> const& seconds) const;
    mutable KeptEditUnit keptStart_;
    mutable KeptEditUnit keptDuration_;
    // Whether the descriptor last looked at is a picture descriptor.
    mutable Metadata::Structural::FileDescriptor const* classifiedDescriptor_;
    mutable bool pictureDescriptor_;
};

/// Track edit units of the element in content package contentPackage: the
/// difference of the package's two boundaries (PosTable offsets included),
/// each rounded half up to a track edit unit, so that 48000 Hz under 30000/1001
/// packages counts 1602, 1601, 1602, 1601, 1602. Exceptions::Assertion
/// when the boundaries are out of order.
KAVREL_API long long elementDurationInContentPackage(long long contentPackage,
                                                     Templates::Rational<int> const& containerEditRate,
                                                     Templates::Rational<int> const& trackEditRate, Seeker& seeker,
                                                     unsigned int trackNumber);

/// Whether two element keys name the same element: byte 13 (the element
/// count), the two lowest bits of byte 8 and the three lowest of byte 9 are
/// not compared.
KAVREL_API bool compareIgnore2ndTrackNumberByte(KLV::Key const& a, KLV::Key const& b);

} // namespace MXFIO
} // namespace Kavrel

#endif
