// Reading the essence of generated files that are already in the page cache,
// every delivered unit's value read with KLV::Value::read into one reused
// buffer, beside read(2) of the same file into one reused buffer in the same
// run:
//  - Frame: 512 frame-wrapped pictures of 1 MiB (512 MiB) with a constant
//    edit-unit byte count, through the essence reader; FrameAtSlowDistance
//    the same into a buffer 16 bytes past the pictures' file offset modulo
//    the page size, where the kernel's copy is slowest;
//  - Interleaved: the same pictures, each followed by two frame-wrapped
//    sound elements of 11,520 bytes (1,920 samples of 48 kHz 24-bit stereo),
//    with a constant byte count and delta entries, all three tracks through
//    the essence reader;
//  - ClipEmulated: one clip-wrapped 48 kHz 24-bit stereo element of 512 MiB
//    with a constant-size index, read by the emulated clip reader one
//    1,920-sample picture period (11,520 bytes) at a time;
//  - ClipWrapped: the same clip without an index: the element reader
//    delivers the one element, whose value is read 11,520 bytes at a time.
// The counter "ratio" is the read(2) time (2 MiB blocks into a page-aligned
// buffer) over the reader's time (aim: at least 0.9, 0.8 interleaved),
// "ratio same block" the same with read(2) in blocks of the client's read
// size (at least 64 KiB); "ratio two copies" the same with read(2) in
// blocks of the file source's 256 KiB, each copied out with memcpy in
// pieces of the client's read size: for sound read a picture period at a
// time, what the reader would cost with no work of its own but the second
// copy, which it cannot leave out (a system call per 11,520 bytes costs
// more than the copy);
// "steady allocs per unit" counts the allocations through the library's
// memory manager and operator new per delivered unit after the first 16
// (aim: 0); "allocs" those of a whole reading, opening included.
//
// PeakMemory reads a file of 512 MiB and one of 2 GiB of essence of the
// same kind and reports the peak resident set of each reading (VmHWM, reset
// before it); "ratio" is the 2 GiB peak over the 512 MiB one (aim: within
// 1.1).
//
// The files are written once per process in a temporary directory (under
// $TMPDIR or /tmp), with header metadata made by the library, and removed
// with the directory when the program ends.

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/Writing/BasePartitionWriter.h>
#include <Kavrel/MXFIO/Reading/ContentStorageProfile.h>
#include <Kavrel/MXFIO/Reading/ContentStorageReader.h>
#include <Kavrel/MXFIO/Reading/ElementReader.h>
#include <Kavrel/MXFIO/Reading/EssenceReader.h>
#include <Kavrel/MXFIO/Reading/Partition.h>
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/Preface.h>
#include <Kavrel/Metadata/Structural/Sequence.h>
#include <Kavrel/Metadata/Structural/SourceClip.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Metadata/Structural/WAVEAudioEssenceDescriptor.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Packs/PartitionPack.h>
#include <Kavrel/Packs/PrimerPack.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/VersionType.h>

#include <SeekingFiles.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataULs.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::atomic<unsigned long long> g_allocations{0};

} // namespace

// Every allocation of the library's objects goes through the framework's
// memory manager; it is wrapped with the linker's --wrap (see
// bench/CMakeLists.txt). The rest goes through operator new.
extern "C" void* __real__ZN6Tovrin9Framework10Management13MemoryManager8allocateEm(unsigned long size);
extern "C" void* __wrap__ZN6Tovrin9Framework10Management13MemoryManager8allocateEm(unsigned long size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __real__ZN6Tovrin9Framework10Management13MemoryManager8allocateEm(size);
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The pair is replaced together; the compiler, seeing both, takes the free of
// what the counting new gave for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace
{

namespace K = Kavrel;
namespace S = Kavrel::Metadata::Structural;
using Keys = S::StructuralMetadataKeys;
typedef std::vector<unsigned char> Bytes;

std::size_t const READ_SIZE = 2 * 1024 * 1024;
unsigned long long const MiB = 1024 * 1024;
// A picture's whole KLV, and a sound element's value: 1,920 samples of 24-bit
// stereo, one picture period at 48 kHz.
unsigned long long const PICTURE_KLV = MiB;
unsigned long long const SOUND_VALUE = 1920 * 6;
unsigned long long const SOUND_KLV = 16 + 4 + SOUND_VALUE;
// Essence starts on a multiple of this, as a writer with a KAG of 512 puts it.
unsigned long long const GRID = 512;

/// One of the files: what its tracks are and how its body is laid out.
struct FileKind
{
    char const* name;
    bool clip;
    /// Sound tracks beside the picture of a frame-wrapped file (0 or 2).
    unsigned int sounds;
    /// Frame-wrapped: content packages; clip-wrapped: picture periods of
    /// 1,920 samples.
    unsigned long long units;
    /// Whether the footer holds an index table segment.
    bool indexed;

    unsigned long long packageSize() const { return PICTURE_KLV + sounds * SOUND_KLV; }
    unsigned long long trackEditUnits() const { return clip ? units * 1920 : units; }
    unsigned long long bodySize() const { return clip ? 16 + 9 + units * SOUND_VALUE : units * packageSize(); }
    /// The value bytes a reading delivers.
    unsigned long long essenceBytes() const
    {
        return clip ? units * SOUND_VALUE : units * (PICTURE_KLV - 20 + sounds * SOUND_VALUE);
    }
    /// Units delivered by a reading.
    unsigned long long deliveries() const { return clip ? units : units * (1 + sounds); }
    K::Types::Rational editRate() const { return clip ? K::Types::Rational(48000, 1) : K::Types::Rational(25, 1); }
};

unsigned long long const UNITS_512M = 512;
unsigned long long const CLIP_UNITS_512M = 512 * MiB / SOUND_VALUE;

FileKind const FRAME = {"frame", false, 0, UNITS_512M, true};
FileKind const INTERLEAVED = {"interleaved", false, 2, UNITS_512M, true};
FileKind const CLIP_INDEXED = {"clip-indexed", true, 0, CLIP_UNITS_512M, true};
FileKind const CLIP_BARE = {"clip-bare", true, 0, CLIP_UNITS_512M, false};
FileKind const FRAME_2G = {"frame-2g", false, 0, 4 * UNITS_512M, true};
FileKind const CLIP_INDEXED_2G = {"clip-indexed-2g", true, 0, 4 * CLIP_UNITS_512M, true};

unsigned char const PICTURE_KEY[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01,
                                       0x0d, 0x01, 0x03, 0x01, 0x15, 0x01, 0x08, 0x01};
unsigned int const PICTURE_TRACK = 0x15010801u;
// BWF sound elements: frame-wrapped (element type 01), clip-wrapped (02).
unsigned int soundTrackNumber(bool clip, unsigned int n)
{
    return clip ? 0x16010201u : 0x16020100u + n;
}
Bytes soundKey(bool clip, unsigned int n)
{
    Bytes key = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0d, 0x01, 0x03, 0x01};
    SeekingFiles::put(key, soundTrackNumber(clip, n), 4);
    return key;
}
wchar_t const* const PICTURE_CONTAINER = L"06.0E.2B.34.04.01.01.07.0D.01.03.01.02.0C.01.00";
wchar_t const* const SOUND_FRAME_CONTAINER = L"06.0E.2B.34.04.01.01.01.0D.01.03.01.02.06.01.00";
wchar_t const* const SOUND_CLIP_CONTAINER = L"06.0E.2B.34.04.01.01.01.0D.01.03.01.02.06.02.00";
wchar_t const* const MULTIPLE_CONTAINER = L"06.0E.2B.34.04.01.01.03.0D.01.03.01.02.7F.01.00";
wchar_t const* const OP_1A = L"06.0E.2B.34.04.01.01.01.0D.01.02.01.01.01.09.00";

K::Types::UniversalLabel label(wchar_t const* text)
{
    return K::Types::UniversalLabel(text, K::Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
}

/// The temporary directory of this process, made on first use and removed
/// with its files at exit.
std::string const& directory();

std::string pathOf(FileKind const& kind)
{
    return directory() + "/" + kind.name + ".mxf";
}

std::wstring widePathOf(FileKind const& kind)
{
    std::string const narrow = pathOf(kind);
    return std::wstring(narrow.begin(), narrow.end());
}

/// A track with a sequence of one source clip over the whole body.
S::TimelineTrack* addTrack(K::Metadata::PartitionMetadata& m, S::SourcePackage* file, unsigned int id,
                           unsigned int number, K::Types::Rational const& rate, long long editUnits,
                           K::Types::UniversalLabel const& definition)
{
    K::Types::UInt32 const trackID(id);
    K::Types::UInt32 const trackNumber(number);
    K::Types::Position const zero(0);
    K::Types::Length const duration(editUnits);
    S::TimelineTrack* track = S::createMetadataSet<S::TimelineTrack>(m, Keys::timelineTrack());
    track->trackID(&trackID);
    track->trackNumber(&trackNumber);
    track->editRate(&rate);
    track->origin(&zero);
    S::Sequence* sequence = S::createMetadataSet<S::Sequence>(m, Keys::sequence());
    sequence->dataDefinition(&definition);
    sequence->duration(&duration);
    S::SourceClip* clip = S::createMetadataSet<S::SourceClip>(m, Keys::sourceClip());
    clip->dataDefinition(&definition);
    clip->duration(&duration);
    clip->startPosition(&zero);
    K::Types::UInt32 const noTrack(0);
    K::Types::UMID32 const noPackage(std::vector<unsigned char>(32, 0).data());
    clip->sourceTrackID(&noTrack);
    clip->sourcePackageUID(&noPackage);
    sequence->addStructuralComponent(0, clip);
    track->sequence(sequence);
    file->addTrack(file->tracksCount(), track);
    return track;
}

/// 48 kHz 24-bit stereo PCM at the track's edit rate.
S::WAVEAudioEssenceDescriptor* soundDescriptor(K::Metadata::PartitionMetadata& m, S::TimelineTrack* track,
                                               K::Types::Rational const& rate, long long duration, bool clip)
{
    S::WAVEAudioEssenceDescriptor* sound =
        S::createMetadataSet<S::WAVEAudioEssenceDescriptor>(m, Keys::waveAudioEssenceDescriptor());
    K::Types::Rational const sampling(48000, 1);
    K::Types::Length const length(duration);
    K::Types::UniversalLabel const container = label(clip ? SOUND_CLIP_CONTAINER : SOUND_FRAME_CONTAINER);
    K::Types::Boolean const locked(true);
    K::Types::UInt32 const channels(2), bits(24), bytesPerSecond(288000);
    K::Types::UInt16 const blockAlign(6);
    sound->sampleRate(&rate);
    sound->containerDuration(&length);
    sound->essenceContainer(&container);
    sound->audioSamplingRate(&sampling);
    sound->lockedUnlocked(&locked);
    sound->channelCount(&channels);
    sound->quantizationBits(&bits);
    sound->blockAlign(&blockAlign);
    sound->avgBps(&bytesPerSecond);
    sound->linkedTrack(track);
    return sound;
}

/// The header metadata of one source package with the file's tracks over
/// the whole body, their descriptors, and the essence container data of
/// BodySID 1 and IndexSID 2 (IndexSID 0 without an index).
std::unique_ptr<K::Metadata::PartitionMetadata> describe(FileKind const& kind)
{
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata(new K::Metadata::PartitionMetadata(
        std::unique_ptr<K::Metadata::PartitionDictionary>(new K::Metadata::PartitionDictionary(
            Kavrel::MetaMetadata::standardDictionary(), std::unique_ptr<K::Packs::PrimerPack>(new K::Packs::PrimerPack())))));
    K::Metadata::PartitionMetadata& m = *metadata;
    K::Types::Timestamp const date(2026, 12, 29, 4, 0, 0, static_cast<unsigned short>(0));
    K::Types::VersionType const version(1, 2);
    K::Types::UInt32 const objectModel(1);
    S::Preface* preface = S::createMetadataSet<S::Preface>(m, Keys::preface());
    preface->lastModifiedDate(&date);
    preface->version(&version);
    preface->objectModelVersion(&objectModel);
    S::ContentStorage* storage = S::createMetadataSet<S::ContentStorage>(m, Keys::contentStorage());
    preface->contentStorage(storage);
    K::Types::UniversalLabel const op = label(OP_1A);
    preface->operationalPattern(&op);
    if (kind.clip)
        preface->appendEssenceContainer(label(SOUND_CLIP_CONTAINER));
    else
    {
        preface->appendEssenceContainer(label(PICTURE_CONTAINER));
        if (kind.sounds != 0)
            preface->appendEssenceContainer(label(SOUND_FRAME_CONTAINER));
    }

    S::SourcePackage* file = S::createMetadataSet<S::SourcePackage>(m, Keys::sourcePackage());
    unsigned char umid[32] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0d, 0x20, 0x13};
    for (int i = 16; i < 32; ++i)
        umid[i] = 0x5a;
    K::Types::UMID32 const uid(umid);
    file->packageUID(&uid);
    file->packageCreationDate(&date);
    file->packageModifiedDate(&date);
    storage->appendPackage(file);

    K::Types::Rational const rate = kind.editRate();
    long long const editUnits = static_cast<long long>(kind.trackEditUnits());
    if (kind.clip)
    {
        S::TimelineTrack* track =
            addTrack(m, file, 1, soundTrackNumber(true, 1), rate, editUnits, S::DataDefinitionULs::audio());
        file->descriptor(soundDescriptor(m, track, rate, editUnits, true));
    }
    else
    {
        S::TimelineTrack* track =
            addTrack(m, file, 1, PICTURE_TRACK, rate, editUnits, S::DataDefinitionULs::picture());
        K::Types::Length const duration(editUnits);
        K::Types::UniversalLabel const container = label(PICTURE_CONTAINER);
        S::CDCIEssenceDescriptor* picture =
            S::createMetadataSet<S::CDCIEssenceDescriptor>(m, Keys::cdciEssenceDescriptor());
        picture->sampleRate(&rate);
        picture->containerDuration(&duration);
        picture->essenceContainer(&container);
        picture->linkedTrack(track);
        if (kind.sounds == 0)
            file->descriptor(picture);
        else
        {
            S::MultipleDescriptor* multiple =
                S::createMetadataSet<S::MultipleDescriptor>(m, Keys::multipleDescriptor());
            K::Types::UniversalLabel const multipleContainer = label(MULTIPLE_CONTAINER);
            multiple->sampleRate(&rate);
            multiple->containerDuration(&duration);
            multiple->essenceContainer(&multipleContainer);
            multiple->addSubDescriptor(0, picture);
            for (unsigned int n = 1; n <= kind.sounds; ++n)
            {
                S::TimelineTrack* sound = addTrack(m, file, 1 + n, soundTrackNumber(false, n), rate, editUnits,
                                                   S::DataDefinitionULs::audio());
                multiple->addSubDescriptor(n, soundDescriptor(m, sound, rate, editUnits, false));
            }
            file->descriptor(multiple);
        }
    }

    S::EssenceContainerData* data = S::createMetadataSet<S::EssenceContainerData>(m, Keys::essenceContainerData());
    K::Types::UInt32 const bodySID(1), indexSID(kind.indexed ? 2 : 0);
    data->linkedPackageUID(&uid);
    data->bodySID(&bodySID);
    data->indexSID(&indexSID);
    storage->appendEssenceContainerData(data);
    return metadata;
}

Bytes bytesOf(K::DataIO::Chain const& chain)
{
    Bytes out;
    for (K::DataIO::Chain::const_iterator it = chain.begin(); it != chain.end(); ++it)
        out.insert(out.end(), it->begin(), it->begin() + it->size());
    return out;
}

/// The header partition (pack and metadata) for a footer at footerOffset.
Bytes header(K::Metadata::PartitionMetadata& metadata, unsigned long long footerOffset)
{
    K::MXFIO::BasePartitionWriter writer((K::OPBuilders::WrappingContext()));
    K::DataIO::Chain out;
    K::DataIO::Chain const extra;
    writer.writeHeader(&metadata, K::Packs::PartitionPack::PARTITION_CLOSED_COMPLETE, footerOffset, true, false,
                       false, 0, out, extra);
    return bytesOf(out);
}

/// The one index table segment of the whole container: a constant byte
/// count per edit unit (a sample of a clip, a content package of frames),
/// with the element deltas of an interleaved package.
Bytes indexSegment(FileKind const& kind)
{
    K::Types::Rational const rate = kind.editRate();
    unsigned int const byteCount = static_cast<unsigned int>(kind.clip ? 6 : kind.packageSize());
    Bytes segment = SeekingFiles::segment(0, 0, byteCount, {}, 0x40, static_cast<unsigned int>(rate.numerator()),
                                          static_cast<unsigned int>(rate.denominator()));
    if (kind.sounds == 0)
        return segment;
    // Delta entry array: count, entry size 6, then pos-table index, slice
    // and element delta of each element.
    Bytes value(segment.begin() + 20, segment.end());
    SeekingFiles::put(value, 0x3f09, 2);
    SeekingFiles::put(value, 8 + 6 * (1 + kind.sounds), 2);
    SeekingFiles::put(value, 1 + kind.sounds, 4);
    SeekingFiles::put(value, 6, 4);
    for (unsigned int n = 0; n <= kind.sounds; ++n)
    {
        SeekingFiles::put(value, 0, 2);
        SeekingFiles::put(value, n == 0 ? 0 : PICTURE_KLV + (n - 1) * SOUND_KLV, 4);
    }
    return SeekingFiles::klv(Bytes(segment.begin(), segment.begin() + 16), value);
}

bool writeAll(int fd, Bytes const& bytes)
{
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

/// A KLV fill item of exactly size bytes (at least 20).
Bytes fill(unsigned long long size)
{
    Bytes out = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02, 0x03, 0x01, 0x02, 0x10, 0x01, 0x00, 0x00, 0x00, 0x83};
    SeekingFiles::put(out, size - 20, 3);
    out.resize(static_cast<std::size_t>(size), 0);
    return out;
}

/// Where the parts of a file lie: they depend on the header's size only.
struct Layout
{
    unsigned long long headerSize;
    unsigned long long fillSize; // before the essence, so that it starts on the grid
    unsigned long long footer;
    unsigned long long size;
};

unsigned long long const RIP_SIZE = 16 + 4 + 3 * 12 + 4;

Layout layoutOf(FileKind const& kind, K::Metadata::PartitionMetadata& metadata)
{
    Layout l;
    l.headerSize = header(metadata, 0).size();
    unsigned long long const essence = l.headerSize + SeekingFiles::pack(3, 0, 0, 0, 0, 0, 0, 1).size();
    l.fillSize = (GRID - essence % GRID) % GRID;
    if (l.fillSize != 0 && l.fillSize < 20)
        l.fillSize += GRID;
    l.footer = essence + l.fillSize + kind.bodySize();
    unsigned long long const index = kind.indexed ? indexSegment(kind).size() : 0;
    l.size = l.footer + SeekingFiles::pack(4, 0, 0, 0, 0, 0, 0, 0).size() + index + RIP_SIZE;
    return l;
}

/// Header partition, a body partition of BodySID 1 holding the essence, a
/// footer with the index segment, and a random index pack.
bool writeFile(FileKind const& kind, std::string const& path)
{
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata = describe(kind);
    Layout const l = layoutOf(kind, *metadata);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, header(*metadata, l.footer)) &&
              writeAll(fd, SeekingFiles::pack(3, l.headerSize, 0, l.footer, 0, 0, 0, 1));
    if (l.fillSize != 0)
        ok = ok && writeAll(fd, fill(l.fillSize));
    // The same bytes in every package, or in every 2 MiB of the clip.
    Bytes chunk;
    unsigned long long body = kind.bodySize();
    if (kind.clip)
    {
        Bytes head = soundKey(true, 1);
        head.push_back(0x88);
        SeekingFiles::put(head, body - 25, 8);
        ok = ok && writeAll(fd, head);
        body -= head.size();
        chunk.resize(READ_SIZE);
        for (std::size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = static_cast<unsigned char>(i * 131 + 7);
    }
    else
    {
        Bytes value(PICTURE_KLV - 20);
        for (std::size_t i = 0; i < value.size(); ++i)
            value[i] = static_cast<unsigned char>(i * 131 + 7);
        chunk = SeekingFiles::klv(Bytes(PICTURE_KEY, PICTURE_KEY + 16), value);
        for (unsigned int n = 1; n <= kind.sounds; ++n)
            SeekingFiles::append(chunk, SeekingFiles::klv(soundKey(false, n), Bytes(SOUND_VALUE, 0x33)));
    }
    for (unsigned long long written = 0; ok && written < body; written += chunk.size())
    {
        if (body - written < chunk.size())
            chunk.resize(static_cast<std::size_t>(body - written));
        ok = writeAll(fd, chunk);
    }
    Bytes const index = kind.indexed ? indexSegment(kind) : Bytes();
    Bytes tail = SeekingFiles::pack(4, l.footer, l.headerSize, l.footer, index.size(), kind.indexed ? 2 : 0, 0, 0);
    tail.insert(tail.end(), index.begin(), index.end());
    // Random index pack: (BodySID, offset) of each partition, then its length.
    static unsigned char const ripKey[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x05, 0x01, 0x01,
                                             0x0d, 0x01, 0x02, 0x01, 0x01, 0x11, 0x01, 0x00};
    Bytes rip;
    SeekingFiles::put(rip, 0, 4);
    SeekingFiles::put(rip, 0, 8);
    SeekingFiles::put(rip, 1, 4);
    SeekingFiles::put(rip, l.headerSize, 8);
    SeekingFiles::put(rip, 0, 4);
    SeekingFiles::put(rip, l.footer, 8);
    SeekingFiles::put(rip, RIP_SIZE, 4);
    SeekingFiles::append(tail, SeekingFiles::klv(Bytes(ripKey, ripKey + 16), rip));
    ok = ok && writeAll(fd, tail);
    return ::close(fd) == 0 && ok && l.size == l.footer + tail.size();
}

unsigned long long fileSize(std::string const& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? static_cast<unsigned long long>(status.st_size) : 0;
}

/// A buffer on a page boundary, as read(2) is fastest into it.
struct AlignedBuffer
{
    explicit AlignedBuffer(std::size_t n) : size(n), data(static_cast<unsigned char*>(std::aligned_alloc(4096, n))) {}
    ~AlignedBuffer() { std::free(data); }
    AlignedBuffer(AlignedBuffer const&) = delete;
    AlignedBuffer& operator=(AlignedBuffer const&) = delete;
    std::size_t size;
    unsigned char* data;
};

/// read(2) of the whole file into one buffer: the bytes read.
unsigned long long readSyscall(std::string const& path, AlignedBuffer& buffer)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    unsigned long long total = 0;
    ssize_t got;
    while ((got = ::read(fd, buffer.data, buffer.size)) > 0)
        total += static_cast<unsigned long long>(got);
    ::close(fd);
    return total;
}

// The block of the file source when no size is asked for (the size the
// reader's files are opened with).
std::size_t const SOURCE_BLOCK = 256 * 1024;

/// read(2) of the whole file in SOURCE_BLOCK blocks into one buffer, each
/// block then copied with memcpy into the caller's memory in pieces of its
/// size: what any reader costs that brings small reads through a block of
/// its own, the kernel's copy and one more. The bytes read.
unsigned long long readTwice(std::string const& path, AlignedBuffer& block, unsigned char* to, std::size_t piece)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    unsigned long long total = 0;
    ssize_t got;
    while ((got = ::read(fd, block.data, SOURCE_BLOCK)) > 0)
    {
        std::size_t const size = static_cast<std::size_t>(got);
        for (std::size_t at = 0; at < size; at += piece)
            std::memcpy(to, block.data + at, std::min(piece, size - at));
        benchmark::DoNotOptimize(to);
        total += size;
    }
    ::close(fd);
    return total;
}

// Both are never destroyed: the removal at exit still needs them.
std::vector<std::string>& madeFiles()
{
    static std::vector<std::string>* files = new std::vector<std::string>();
    return *files;
}

void removeFiles()
{
    for (std::string const& path : madeFiles())
        ::unlink(path.c_str());
    ::rmdir(directory().c_str());
}

std::string const& directory()
{
    static std::string const* made = [] {
        char const* dir = std::getenv("TMPDIR");
        std::string pattern = std::string(dir != nullptr && *dir != 0 ? dir : "/tmp") + "/kavrel-bench-essence-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        if (::mkdtemp(name.data()) == nullptr)
            return new std::string("/nonexistent");
        std::atexit(&removeFiles);
        return new std::string(name.data());
    }();
    return *made;
}

/// Made once per process, read into the page cache; removed at exit.
bool prepare(FileKind const& kind)
{
    std::string const path = pathOf(kind);
    if (std::find(madeFiles().begin(), madeFiles().end(), path) != madeFiles().end())
        return true;
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata = describe(kind);
    unsigned long long const expected = layoutOf(kind, *metadata).size;
    madeFiles().push_back(path);
    if (!writeFile(kind, path) || fileSize(path) != expected)
        return false;
    AlignedBuffer buffer(READ_SIZE);
    readSyscall(path, buffer);
    return true;
}

/// The file opened as a client opens it (the file source's default buffer),
/// with its header metadata.
struct Opened
{
    explicit Opened(FileKind const& kind)
        : source(widePathOf(kind).c_str(), -1), reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536),
          metadata(reader.headerPartition()->metadata()), preface(S::findPreface(*metadata))
    {
    }
    K::DataIO::File::FileDataSource source;
    K::MXFIO::Reader2 reader;
    K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata;
    S::Preface* preface;
};

/// The caller's memory that values are read into.
struct Window
{
    unsigned char* data;
    std::size_t size;
};

/// Reads the packet's value into buffer with KLV::Value::read, in pieces of
/// at most the buffer's size: the bytes read.
unsigned long long readValue(K::KLV::Packet& packet, Window const& buffer)
{
    K::KLV::Value& value = packet.value();
    unsigned long long total = 0;
    for (;;)
    {
        unsigned long long const got = value.read(buffer.data, buffer.size);
        if (got == 0)
            return total;
        total += got;
    }
}

// Units delivered before the steady path: the caches of the first packages
// are set up while these are read.
unsigned long long const WARM_UNITS = 16;

/// What a reading delivered, and the allocations from the unit after the
/// first WARM_UNITS on.
struct Reading
{
    Reading() : bytes(0), units(0), steadyFrom(0), steadyAllocations(0) {}

    void delivered(unsigned long long valueBytes)
    {
        bytes += valueBytes;
        if (++units == WARM_UNITS)
            steadyFrom = g_allocations.load();
    }

    Reading& ended()
    {
        if (units > WARM_UNITS)
            steadyAllocations = g_allocations.load() - steadyFrom;
        return *this;
    }

    unsigned long long bytes;
    unsigned long long units;
    unsigned long long steadyFrom;
    unsigned long long steadyAllocations;
};

/// Every element of every track through the essence reader of the file's
/// source package, sound a picture period at a time.
Reading readEssence(FileKind const& kind, Window const& buffer)
{
    Opened f(kind);
    K::MXFIO::EssenceReader essence(f.reader, *f.preface, *f.preface->contentStorage()->package(0u), false, true,
                                    K::Templates::SharedPtr<K::MXFIO::ContentStorageProfile>());
    if (kind.clip)
        essence.changeMasterEditRate(K::Templates::Rational<int>(25, 1));
    K::MXFIO::EssenceReader::ElementEditUnit unit;
    Reading r;
    for (;;)
    {
        essence.nextElementEditUnit(0, unit);
        if (!unit.editUnit.packet)
            return r.ended();
        r.delivered(readValue(*unit.editUnit.packet, buffer));
    }
}

/// The one clip element through the element reader of a content-storage
/// reader, its value read a picture period at a time.
Reading readClipElement(FileKind const& kind, Window const& buffer)
{
    Opened f(kind);
    K::MXFIO::ContentStorageReader csr(f.reader, *f.preface->contentStorage()->essenceContainerData(0u), false,
                                       true, K::Templates::SharedPtr<K::MXFIO::ContentStorageProfile>());
    std::unique_ptr<K::MXFIO::ElementReader> reader =
        csr.elementReader(1, 0, static_cast<long long>(kind.trackEditUnits()), K::Templates::Rational<int>(48000, 1));
    K::MXFIO::ElementReader::EditUnit record;
    Reading r;
    for (;;)
    {
        reader->nextEditUnit(0, record);
        if (!record.packet)
            return r.ended();
        for (;;)
        {
            unsigned long long const got = record.packet->value().read(buffer.data, buffer.size);
            if (got == 0)
                break;
            r.delivered(got);
        }
    }
}

typedef Reading (*ReadFunction)(FileKind const&, Window const&);

/// Where the caller's buffer lies against the values it receives.
enum Placement
{
    /// Where a std::vector of its size puts it.
    AS_ALLOCATED,
    /// 16 bytes past the first value's offset modulo the page size, where
    /// the kernel's copy is slowest (every picture of a frame file has that
    /// offset modulo the page size).
    SLOW_DISTANCE
};

/// The caller's buffer: a picture, or a picture period of sound.
class CallerBuffer
{
public:
    CallerBuffer(FileKind const& kind, Placement placement)
        : bytes_((kind.clip ? SOUND_VALUE : PICTURE_KLV - 20) + (placement == AS_ALLOCATED ? 0 : 8192))
    {
        std::size_t const size = static_cast<std::size_t>(kind.clip ? SOUND_VALUE : PICTURE_KLV - 20);
        unsigned char* data = bytes_.data();
        if (placement == SLOW_DISTANCE)
        {
            std::unique_ptr<K::Metadata::PartitionMetadata> metadata = describe(kind);
            Layout const l = layoutOf(kind, *metadata);
            unsigned long long const value =
                l.headerSize + SeekingFiles::pack(3, 0, 0, 0, 0, 0, 0, 1).size() + l.fillSize + (kind.clip ? 25 : 20);
            std::uintptr_t const address = reinterpret_cast<std::uintptr_t>(data);
            std::uintptr_t const want = (value + 16) % 4096;
            data += (want + 4096 - address % 4096) % 4096;
        }
        window_.data = data;
        window_.size = size;
    }
    Window const& window() const { return window_; }

private:
    Bytes bytes_;
    Window window_;
};

void besideRead(benchmark::State& state, FileKind const& kind, ReadFunction readEssence, Placement placement)
{
    typedef std::chrono::steady_clock Clock;
    if (!prepare(kind))
    {
        state.SkipWithError("cannot create the file");
        return;
    }
    std::string const path = pathOf(kind);
    AlignedBuffer buffer(READ_SIZE);
    CallerBuffer const essenceBuffer(kind, placement);
    // read(2) in blocks of the client's read size (at least 64 KiB, below
    // which system calls would dominate).
    AlignedBuffer sameBlock(std::max<std::size_t>(essenceBuffer.window().size, 65536));
    Clock::duration readerTime{};
    Clock::duration rawTime{};
    Clock::duration sameBlockTime{};
    Clock::duration twiceTime{};
    unsigned long long allocations = 0;
    unsigned long long steadyAllocations = 0;
    unsigned long long steadyUnits = 0;
    for (auto _ : state)
    {
        unsigned long long const before = g_allocations.load();
        Clock::time_point const t0 = Clock::now();
        Reading const read = readEssence(kind, essenceBuffer.window());
        Clock::time_point const t1 = Clock::now();
        allocations += g_allocations.load() - before;
        steadyAllocations += read.steadyAllocations;
        steadyUnits += read.units - std::min(read.units, WARM_UNITS);
        unsigned long long const raw = readSyscall(path, buffer);
        Clock::time_point const t2 = Clock::now();
        unsigned long long const rawSameBlock = readSyscall(path, sameBlock);
        Clock::time_point const t3 = Clock::now();
        unsigned long long const rawTwice =
            readTwice(path, buffer, essenceBuffer.window().data, essenceBuffer.window().size);
        Clock::time_point const t4 = Clock::now();
        readerTime += t1 - t0;
        rawTime += t2 - t1;
        sameBlockTime += t3 - t2;
        twiceTime += t4 - t3;
        benchmark::DoNotOptimize(essenceBuffer.window().data);
        benchmark::DoNotOptimize(buffer.data);
        benchmark::DoNotOptimize(sameBlock.data);
        if (read.bytes != kind.essenceBytes() || raw != fileSize(path) || rawSameBlock != raw || rawTwice != raw)
        {
            state.SkipWithError("short read");
            return;
        }
    }
    double const iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = static_cast<double>(rawTime.count()) / static_cast<double>(readerTime.count());
    state.counters["ratio same block"] =
        static_cast<double>(sameBlockTime.count()) / static_cast<double>(readerTime.count());
    state.counters["ratio two copies"] =
        static_cast<double>(twiceTime.count()) / static_cast<double>(readerTime.count());
    state.counters["reader GB/s"] = iterations * static_cast<double>(kind.essenceBytes()) / 1e9 /
                                    std::chrono::duration<double>(readerTime).count();
    state.counters["read(2) GB/s"] =
        iterations * static_cast<double>(fileSize(path)) / 1e9 / std::chrono::duration<double>(rawTime).count();
    state.counters["steady allocs per unit"] =
        static_cast<double>(steadyAllocations) / static_cast<double>(std::max(steadyUnits, 1ULL));
    state.counters["allocs"] = static_cast<double>(allocations) / iterations;
}

void BM_EssenceReader(benchmark::State& state, FileKind const& kind, Placement placement)
{
    besideRead(state, kind, &readEssence, placement);
}

void BM_ElementReader(benchmark::State& state, FileKind const& kind)
{
    besideRead(state, kind, &readClipElement, AS_ALLOCATED);
}

/// The peak resident set, in bytes, since it was last reset.
double peakResident()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::atof(line.c_str() + 6) * 1024;
    return 0;
}

bool resetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

/// The peak resident set of one reading of each file, the small first.
void BM_PeakMemory(benchmark::State& state, FileKind const& small, FileKind const& large)
{
    if (!prepare(small) || !prepare(large))
    {
        state.SkipWithError("cannot create the files");
        return;
    }
    CallerBuffer const buffer(small, AS_ALLOCATED);
    double peaks[2] = {0, 0};
    for (auto _ : state)
    {
        FileKind const* kinds[2] = {&small, &large};
        for (int i = 0; i < 2; ++i)
        {
            if (!resetPeakResident())
            {
                state.SkipWithError("cannot reset the peak resident set");
                return;
            }
            Reading const read = readEssence(*kinds[i], buffer.window());
            peaks[i] = std::max(peaks[i], peakResident());
            if (read.bytes != kinds[i]->essenceBytes())
            {
                state.SkipWithError("short read");
                return;
            }
        }
    }
    state.counters["peak MiB 512M"] = peaks[0] / MiB;
    state.counters["peak MiB 2G"] = peaks[1] / MiB;
    state.counters["ratio"] = peaks[1] / peaks[0];
}

BENCHMARK_CAPTURE(BM_EssenceReader, Frame, FRAME, AS_ALLOCATED)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EssenceReader, FrameAtSlowDistance, FRAME, SLOW_DISTANCE)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_EssenceReader, Interleaved, INTERLEAVED, AS_ALLOCATED)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_EssenceReader, ClipEmulated, CLIP_INDEXED, AS_ALLOCATED)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ElementReader, ClipWrapped, CLIP_BARE)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_PeakMemory, Frame, FRAME, FRAME_2G)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_PeakMemory, ClipEmulated, CLIP_INDEXED, CLIP_INDEXED_2G)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
