// Reading the essence of a 1 GiB file that is already in the page cache,
// every element's value into one reused buffer, beside read(2) of the same
// file in the same run:
//  - a frame-wrapped picture track, 4096 elements of 256 KiB with a
//    constant-size index, read element by element;
//  - a clip-wrapped 48 kHz stereo 16-bit PCM track, one element of 1 GiB
//    with a constant-size index, read by the emulated clip reader one
//    1920-sample picture period (7680 bytes) at a time.
// Each benchmark times the readings of one file in turn; the counter
// "ratio" is the time of read(2) in 2 MiB blocks over the reader's time (aim:
// at least 0.9), "ratio same block" the same with read(2) in blocks of the
// client's read size (at least 64 KiB). The reader copies no essence byte
// of a frame but the one copy into the client's buffer; an emulated cut is
// copied from the file source's buffer.
//
// The files are written once, with header metadata made by the library, as
// /tmp/kavrel-bench-essence-{frame,clip}-1GiB.mxf (or under $TMPDIR), and
// reused by later runs when their size is right; they are removed when the
// program ends unless the environment variable KAVREL_BENCH_KEEP_FILE is set.

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/File/FileDataSource.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/KLV/Packet.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/MXFIO/BasePartitionWriter.h>
#include <Kavrel/MXFIO/ContentStorageProfile.h>
#include <Kavrel/MXFIO/ContentStorageReader.h>
#include <Kavrel/MXFIO/ElementReader.h>
#include <Kavrel/MXFIO/EssenceReader.h>
#include <Kavrel/MXFIO/Partition.h>
#include <Kavrel/MXFIO/Reader2.h>
#include <Kavrel/Metadata/PartitionDictionary.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/ContentStorage.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/EssenceContainerData.h>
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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

namespace K = Kavrel;
namespace S = Kavrel::Metadata::Structural;
using Keys = S::StructuralMetadataKeys;
typedef std::vector<unsigned char> Bytes;

unsigned long long const BODY_SIZE = 1ULL << 30;
std::size_t const READ_SIZE = 2 * 1024 * 1024;

/// One of the two files: what its track is and how its body is laid out.
struct FileKind
{
    char const* name;
    bool clip;
    /// Track edit units in the file and bytes per edit unit in the index
    /// (the whole KLV of a frame; one sample of a clip).
    unsigned long long editUnits;
    unsigned int editUnitByteCount;
    K::Types::Rational editRate;
};

// 4096 frames of 256 KiB (key, 4-byte length and 262124 value bytes).
FileKind const FRAME = {"frame", false, BODY_SIZE / (256 * 1024), 256 * 1024, K::Types::Rational(25, 1)};
// 2^28 stereo 16-bit samples in one element.
FileKind const CLIP = {"clip", true, BODY_SIZE / 4, 4, K::Types::Rational(48000, 1)};

// JPEG 2000 frame-wrapped picture element, BWF clip-wrapped sound element.
unsigned char const FRAME_KEY[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01,
                                     0x0d, 0x01, 0x03, 0x01, 0x15, 0x01, 0x08, 0x01};
unsigned char const CLIP_KEY[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x02, 0x01, 0x01,
                                    0x0d, 0x01, 0x03, 0x01, 0x16, 0x01, 0x02, 0x01};
wchar_t const* const FRAME_CONTAINER = L"06.0E.2B.34.04.01.01.07.0D.01.03.01.02.0C.01.00";
wchar_t const* const CLIP_CONTAINER = L"06.0E.2B.34.04.01.01.01.0D.01.03.01.02.06.02.00";
wchar_t const* const OP_ATOM = L"06.0E.2B.34.04.01.01.02.0D.01.02.01.10.00.00.00";

std::string pathOf(FileKind const& kind)
{
    char const* dir = std::getenv("TMPDIR");
    std::string path = dir != nullptr && *dir != 0 ? dir : "/tmp";
    return path + "/kavrel-bench-essence-" + kind.name + "-1GiB.mxf";
}

std::wstring widePathOf(FileKind const& kind)
{
    std::string const narrow = pathOf(kind);
    return std::wstring(narrow.begin(), narrow.end());
}

K::Types::UniversalLabel label(wchar_t const* text)
{
    return K::Types::UniversalLabel(text, K::Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
}

/// The header metadata of one source package with one track over the whole
/// body, its descriptor, and the essence container data of BodySID 1 and
/// IndexSID 2.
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
    K::Types::UniversalLabel const op = label(OP_ATOM);
    K::Types::UniversalLabel const container = label(kind.clip ? CLIP_CONTAINER : FRAME_CONTAINER);
    preface->operationalPattern(&op);
    preface->appendEssenceContainer(container);

    S::SourcePackage* file = S::createMetadataSet<S::SourcePackage>(m, Keys::sourcePackage());
    unsigned char umid[32] = {0x06, 0x0a, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0d, 0x20, 0x13};
    for (int i = 16; i < 32; ++i)
        umid[i] = 0x5a;
    K::Types::UMID32 const uid(umid);
    file->packageUID(&uid);
    file->packageCreationDate(&date);
    file->packageModifiedDate(&date);
    storage->appendPackage(file);

    K::Types::UniversalLabel const& definition =
        kind.clip ? S::DataDefinitionULs::audio() : S::DataDefinitionULs::picture();
    S::TimelineTrack* track = S::createMetadataSet<S::TimelineTrack>(m, Keys::timelineTrack());
    K::Types::UInt32 const trackID(1);
    K::Types::UInt32 const trackNumber(kind.clip ? 0x16010201u : 0x15010801u);
    K::Types::Position const zero(0);
    K::Types::Length const duration(static_cast<long long>(kind.editUnits));
    track->trackID(&trackID);
    track->trackNumber(&trackNumber);
    track->editRate(&kind.editRate);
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
    file->addTrack(0, track);

    if (kind.clip)
    {
        S::WAVEAudioEssenceDescriptor* sound =
            S::createMetadataSet<S::WAVEAudioEssenceDescriptor>(m, Keys::waveAudioEssenceDescriptor());
        K::Types::Boolean const locked(true);
        K::Types::UInt32 const channels(2), bits(16), bytesPerSecond(192000);
        K::Types::UInt16 const blockAlign(4);
        sound->sampleRate(&kind.editRate);
        sound->containerDuration(&duration);
        sound->essenceContainer(&container);
        sound->audioSamplingRate(&kind.editRate);
        sound->lockedUnlocked(&locked);
        sound->channelCount(&channels);
        sound->quantizationBits(&bits);
        sound->blockAlign(&blockAlign);
        sound->avgBps(&bytesPerSecond);
        sound->linkedTrack(track);
        file->descriptor(sound);
    }
    else
    {
        S::CDCIEssenceDescriptor* picture =
            S::createMetadataSet<S::CDCIEssenceDescriptor>(m, Keys::cdciEssenceDescriptor());
        picture->sampleRate(&kind.editRate);
        picture->containerDuration(&duration);
        picture->essenceContainer(&container);
        picture->linkedTrack(track);
        file->descriptor(picture);
    }

    S::EssenceContainerData* data = S::createMetadataSet<S::EssenceContainerData>(m, Keys::essenceContainerData());
    K::Types::UInt32 const bodySID(1), indexSID(2);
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

/// The one constant-size index table segment of the whole container.
Bytes indexSegment(FileKind const& kind)
{
    return SeekingFiles::segment(0, 0, kind.editUnitByteCount, {}, 0x40,
                                 static_cast<unsigned int>(kind.editRate.numerator()),
                                 static_cast<unsigned int>(kind.editRate.denominator()));
}

bool writeAll(int fd, Bytes const& bytes)
{
    return ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

/// Where the parts of a file lie: they depend on the header's size only.
struct Layout
{
    unsigned long long headerSize;
    unsigned long long footer;
    unsigned long long size;
};

unsigned long long const RIP_SIZE = 16 + 4 + 3 * 12 + 4;

Layout layoutOf(FileKind const& kind, K::Metadata::PartitionMetadata& metadata)
{
    Layout l;
    l.headerSize = header(metadata, 0).size();
    l.footer = l.headerSize + SeekingFiles::pack(3, 0, 0, 0, 0, 0, 0, 1).size() + (kind.clip ? 16 + 9 : 0) + BODY_SIZE;
    l.size = l.footer + SeekingFiles::pack(3, 0, 0, 0, 0, 0, 0, 1).size() + indexSegment(kind).size() + RIP_SIZE;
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
    // The same bytes in every frame, or in every 2 MiB of the clip.
    Bytes chunk;
    if (kind.clip)
    {
        Bytes head(CLIP_KEY, CLIP_KEY + 16);
        head.push_back(0x88);
        SeekingFiles::put(head, BODY_SIZE, 8);
        ok = ok && writeAll(fd, head);
        chunk.resize(READ_SIZE);
        for (std::size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = static_cast<unsigned char>(i * 131 + 7);
    }
    else
    {
        Bytes value(kind.editUnitByteCount - 20);
        for (std::size_t i = 0; i < value.size(); ++i)
            value[i] = static_cast<unsigned char>(i * 131 + 7);
        chunk = SeekingFiles::klv(Bytes(FRAME_KEY, FRAME_KEY + 16), value);
    }
    for (unsigned long long written = 0; ok && written < BODY_SIZE; written += chunk.size())
        ok = writeAll(fd, chunk);
    Bytes const index = indexSegment(kind);
    Bytes tail = SeekingFiles::pack(4, l.footer, l.headerSize, l.footer, index.size(), 2, 0, 0);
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
    return ::close(fd) == 0 && ok;
}

unsigned long long fileSize(std::string const& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? static_cast<unsigned long long>(status.st_size) : 0;
}

/// read(2) of the whole file into one buffer: the bytes read.
unsigned long long readSyscall(std::string const& path, Bytes& buffer)
{
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return 0;
    unsigned long long total = 0;
    ssize_t got;
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0)
        total += static_cast<unsigned long long>(got);
    ::close(fd);
    return total;
}

std::vector<std::string>& madeFiles()
{
    static std::vector<std::string> files;
    return files;
}

void removeFiles()
{
    if (std::getenv("KAVREL_BENCH_KEEP_FILE") != nullptr)
        return;
    for (std::string const& path : madeFiles())
        ::unlink(path.c_str());
}

bool makeAndCache(FileKind const& kind)
{
    std::string const path = pathOf(kind);
    std::unique_ptr<K::Metadata::PartitionMetadata> metadata = describe(kind);
    unsigned long long const expected = layoutOf(kind, *metadata).size;
    if (fileSize(path) != expected && (!writeFile(kind, path) || fileSize(path) != expected))
        return false;
    static bool const registered = (std::atexit(&removeFiles), true);
    (void)registered;
    madeFiles().push_back(path);
    Bytes buffer(READ_SIZE);
    readSyscall(path, buffer);
    return true;
}

/// Made (or found with the size it must have) and read into the page cache
/// once per run; removed at exit.
bool prepare(FileKind const& kind)
{
    if (kind.clip)
    {
        static bool const clip = makeAndCache(kind);
        return clip;
    }
    static bool const frame = makeAndCache(kind);
    return frame;
}

/// The file opened as a client opens it, with its header metadata.
struct Opened
{
    explicit Opened(FileKind const& kind)
        : source(widePathOf(kind).c_str(), kind.clip ? 1024 * 1024 : -1), reader(source, Kavrel::MetaMetadata::standardDictionary(), 65536),
          metadata(reader.headerPartition()->metadata()), preface(S::findPreface(*metadata))
    {
    }
    K::DataIO::File::FileDataSource source;
    K::MXFIO::Reader2 reader;
    K::Templates::SharedPtr<K::Metadata::PartitionMetadata> metadata;
    S::Preface* preface;
};

/// Reads the packet's value into buffer: the bytes read.
unsigned long long readValue(K::KLV::Packet& packet, Bytes& buffer)
{
    unsigned long long const length = packet.length();
    if (length > buffer.size())
        buffer.resize(static_cast<std::size_t>(length));
    packet.value().readValue(buffer.data(), length);
    return length;
}

/// Every element of the file's one track through the element reader its
/// content-storage reader builds: the bytes read.
unsigned long long readElements(FileKind const& kind, Bytes& buffer)
{
    Opened f(kind);
    K::MXFIO::ContentStorageReader csr(f.reader, *f.preface->contentStorage()->essenceContainerData(0u), false,
                                       true, K::Templates::SharedPtr<K::MXFIO::ContentStorageProfile>());
    std::unique_ptr<K::MXFIO::ElementReader> reader = csr.elementReader(
        1, 0, static_cast<long long>(kind.editUnits),
        K::Templates::Rational<int>(kind.editRate.numerator(), kind.editRate.denominator()));
    // Sound is read a picture period at a time, as beside a picture track.
    if (kind.clip)
        reader->masterEditRate(K::Templates::Rational<int>(25, 1));
    K::MXFIO::ElementReader::EditUnit record;
    unsigned long long total = 0;
    for (;;)
    {
        reader->nextEditUnit(0, record);
        if (!record.packet)
            break;
        total += readValue(*record.packet, buffer);
    }
    return total;
}

void besideRead(benchmark::State& state, FileKind const& kind, unsigned long long (*readEssence)(FileKind const&, Bytes&))
{
    typedef std::chrono::steady_clock Clock;
    if (!prepare(kind))
    {
        state.SkipWithError("cannot create the file");
        return;
    }
    std::string const path = pathOf(kind);
    Bytes buffer(READ_SIZE);
    Bytes essenceBuffer(kind.clip ? 7680 : kind.editUnitByteCount);
    // read(2) in blocks of the client's read size (at least 64 KiB, below
    // which system calls would dominate): the same traffic through the
    // caches as the reader's.
    Bytes sameBlock(std::max<std::size_t>(essenceBuffer.size(), 65536));
    Clock::duration readerTime{};
    Clock::duration rawTime{};
    Clock::duration sameBlockTime{};
    for (auto _ : state)
    {
        Clock::time_point const t0 = Clock::now();
        unsigned long long const read = readEssence(kind, essenceBuffer);
        Clock::time_point const t1 = Clock::now();
        unsigned long long const raw = readSyscall(path, buffer);
        Clock::time_point const t2 = Clock::now();
        unsigned long long const rawSameBlock = readSyscall(path, sameBlock);
        Clock::time_point const t3 = Clock::now();
        readerTime += t1 - t0;
        rawTime += t2 - t1;
        sameBlockTime += t3 - t2;
        benchmark::DoNotOptimize(essenceBuffer.data());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::DoNotOptimize(sameBlock.data());
        unsigned long long const essenceBytes = kind.clip ? BODY_SIZE : kind.editUnits * (kind.editUnitByteCount - 20);
        if (read != essenceBytes || raw != fileSize(path) || rawSameBlock != raw)
        {
            state.SkipWithError("short read");
            return;
        }
    }
    state.counters["ratio"] = static_cast<double>(rawTime.count()) / static_cast<double>(readerTime.count());
    state.counters["ratio same block"] =
        static_cast<double>(sameBlockTime.count()) / static_cast<double>(readerTime.count());
    state.counters["reader GB/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(BODY_SIZE) / 1e9 /
        std::chrono::duration<double>(readerTime).count());
    state.counters["read(2) GB/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(fileSize(path)) / 1e9 /
        std::chrono::duration<double>(rawTime).count());
}

/// Every element of the file's one track through the essence reader of its
/// source package: the bytes read.
unsigned long long readEssence(FileKind const& kind, Bytes& buffer)
{
    Opened f(kind);
    K::MXFIO::EssenceReader essence(f.reader, *f.preface, *f.preface->contentStorage()->package(0u), false, true,
                                    K::Templates::SharedPtr<K::MXFIO::ContentStorageProfile>());
    // Sound is read a picture period at a time, as beside a picture track.
    if (kind.clip)
        essence.changeMasterEditRate(K::Templates::Rational<int>(25, 1));
    K::MXFIO::EssenceReader::ElementEditUnit unit;
    unsigned long long total = 0;
    for (;;)
    {
        essence.nextElementEditUnit(0, unit);
        if (!unit.editUnit.packet)
            break;
        total += readValue(*unit.editUnit.packet, buffer);
    }
    return total;
}

void BM_EssenceReaderBesideRead(benchmark::State& state, FileKind const& kind)
{
    besideRead(state, kind, &readEssence);
}

void BM_ElementReaderBesideRead(benchmark::State& state, FileKind const& kind)
{
    besideRead(state, kind, &readElements);
}

BENCHMARK_CAPTURE(BM_EssenceReaderBesideRead, FrameWrapped, FRAME)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EssenceReaderBesideRead, ClipWrappedEmulated, CLIP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ElementReaderBesideRead, FrameWrapped, FRAME)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ElementReaderBesideRead, ClipWrappedEmulated, CLIP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
