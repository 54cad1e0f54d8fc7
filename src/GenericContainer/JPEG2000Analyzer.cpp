/*
 * Turns a list of JPEG 2000 codestream files into picture edit units, one file for each unit, and
 * describes them in the metadata. The order of calls matters: preload parses the first file and
 * fixes the grid, setMetadata builds track and descriptors from that parsed header, and
 * nextEditUnit then delivers the files in list order. The first codestream stays in memory from
 * preload to its delivery, so it is not read twice; later files are loaded on demand and must
 * match the grid. The wrapping decides the container label and the element type.
 */
#include <Kavrel/GenericContainer/JPEG2000Analyzer.h>

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/DataIO/Memory/MemoryDataSource.h>
#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/DataIO/SliceReader.h>
#include <Kavrel/DataIO/SyncWordFinder.h>
#include <Kavrel/Essence/JPEG2000/CodestreamHeader.h>
#include <Kavrel/Essence/JPEG2000/MarkerSegments.h>
#include <Kavrel/Essence/JPEG2000/Markers.h>
#include <Kavrel/GenericContainer/EditUnit.h>
#include <Kavrel/GenericContainer/MetadataBuilder.h>
#include <Kavrel/KLV/Value.h>
#include <Kavrel/Metadata/PartitionMetadata.h>
#include <Kavrel/Metadata/Structural/CDCIEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/DataDefinitionULs.h>
#include <Kavrel/Metadata/Structural/JPEG2000PictureSubDescriptor.h>
#include <Kavrel/Metadata/Structural/MultipleDescriptor.h>
#include <Kavrel/Metadata/Structural/RGBAEssenceDescriptor.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StandardLabels.h>
#include <Kavrel/Metadata/Structural/StructuralMetadataKeys.h>
#include <Kavrel/Metadata/Structural/SubclassHelpers.h>
#include <Kavrel/Metadata/Structural/TimelineTrack.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/J2KCodingStyleDefault.h>
#include <Kavrel/Types/J2KPictureComponent.h>
#include <Kavrel/Types/J2KQuantisationDefault.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/RGBALayout.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Utils/GreatestCommonDivider.h>

#include "Exceptions/Raise.h"
#include "GenericContainer/OwnTrackBuilder.h"

#include <limits>
#include <memory>
#include <string>

namespace Kavrel
{
namespace GenericContainer
{

namespace
{

typedef Templates::Rational<int> R;
namespace St = Metadata::Structural;
namespace J = Essence::JPEG2000;

// JPEG 2000 picture coding, the profile left open.
unsigned char const CODING_LABEL[16] = {0x06, 0x0e, 0x2b, 0x34, 0x04, 0x01, 0x01, 0x07,
                                        0x04, 0x01, 0x02, 0x02, 0x03, 0x01, 0x01, 0x7f};

/// One codestream walked by the header parser: its main header records and
/// all of its bytes, shared with the file's blocks.
struct Codestream
{
    J::ImageTileSize siz;
    J::CodingStyleDefault cod;
    J::QuantisationDefault qcd;
    DataIO::Chain bytes;
};

/// Walks path's main header and takes the rest of the file behind it;
/// false when it is no codestream.
bool load(std::wstring const& path, Codestream& c)
{
    Templates::SharedPtr<DataIO::SliceSource> file(new DataIO::File::FileSliceSource(path.c_str(), 0, 0));
    DataIO::SliceReader reader(file);
    DataIO::SyncWordFinder finder(reader, 0xFF, 0xFF);
    J::StartOfTilePart sot{};
    J::ComponentRegistration crg, lastCrg;
    J::ImageTileSize lastSiz;
    J::MarkersFlags flags;
    J::JPEG2k_STATE state = J::STATE_EXPECT_SOC;
    bool invalid = false;
    // Each call goes on where the last stopped; one that moves nothing ends
    // the walk, so a stream without its markers cannot keep it going.
    for (int round = 0; round < 16 && state < J::STATE_FIRST_TILE_DATA && !invalid; ++round)
    {
        J::JPEG2k_STATE const before = state;
        unsigned long long const read = c.bytes.data_size();
        J::readHeader(sot, c.siz, c.cod, c.qcd, crg, state, invalid, finder, c.bytes, &reader, flags, lastSiz,
                      lastCrg, false);
        if (state == before && c.bytes.data_size() == read)
            break;
    }
    // The walk can also end by running out of rounds or by standing still, so the state is tested
    // again here. The component list must be as long as Csiz and not empty, because setMetadata
    // indexes its first element and, when Csiz exceeds 1, its second.
    if (state != J::STATE_FIRST_TILE_DATA || invalid || c.siz.Csiz == 0 || c.siz.components.size() != c.siz.Csiz)
        return false;
    // The largest count stands for everything up to the end of the file. The header's bytes are in
    // the chain already, so it ends up in file order.
    reader.read(std::numeric_limits<unsigned long long>::max(), c.bytes);
    return true;
}

/// What every codestream of the sequence shares: the reference grid, the
/// tiles and the components of its SIZ.
struct Grid
{
    explicit Grid(J::ImageTileSize const& s)
        : Rsiz(s.Rsiz), Xsiz(s.Xsiz), Ysiz(s.Ysiz), XOsiz(s.XOsiz), YOsiz(s.YOsiz), XTsiz(s.XTsiz), YTsiz(s.YTsiz),
          XTOsiz(s.XTOsiz), YTOsiz(s.YTOsiz), Csiz(s.Csiz), components(s.components)
    {
    }
    bool operator==(Grid const& o) const
    {
        // Comparing the component counts here lets the loop below index both lists with the same
        // i.
        if (Rsiz != o.Rsiz || Xsiz != o.Xsiz || Ysiz != o.Ysiz || XOsiz != o.XOsiz || YOsiz != o.YOsiz ||
            XTsiz != o.XTsiz || YTsiz != o.YTsiz || XTOsiz != o.XTOsiz || YTOsiz != o.YTOsiz || Csiz != o.Csiz ||
            components.size() != o.components.size())
            return false;
        for (std::size_t i = 0; i < components.size(); ++i)
            if (components[i].Ssiz != o.components[i].Ssiz || components[i].XRsiz != o.components[i].XRsiz ||
                components[i].YRsiz != o.components[i].YRsiz)
                return false;
        return true;
    }
    unsigned int Rsiz, Xsiz, Ysiz, XOsiz, YOsiz, XTsiz, YTsiz, XTOsiz, YTOsiz, Csiz;
    std::vector<J::ImageTileSize::Components> components;
};

// Makes a path fit for an exception message: characters outside ASCII become '?', so the result is
// for reading and cannot be used to open the file.
std::string narrow(std::wstring const& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

} // namespace

class JPEG2000Analyzer::Impl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    Impl(std::vector<std::wstring> const& paths, Wrapping wrapping) : paths(paths), wrapping(wrapping) {}

    std::vector<std::wstring> paths;
    Wrapping wrapping;
    R rate = R(25);
    std::uint64_t maximumToSkip = 0;
    bool loaded = false;
    /// The first codestream, its bytes kept until it is delivered, and the
    /// grid every codestream must have.
    std::unique_ptr<Codestream> first;
    std::unique_ptr<Grid> grid;
    // Index of the path that nextEditUnit delivers next; it equals the number of units delivered
    // so far.
    std::size_t next = 0;
    // Size in bytes of the largest unit delivered so far, unless the setter has put another value
    // here.
    std::uint32_t bounded = 0;
    std::unique_ptr<OwnTrackBuilder> builder;
};

JPEG2000Analyzer::JPEG2000Analyzer(std::vector<std::wstring> const& codestreamPaths, Wrapping wrapping)
    : impl_(new Impl(codestreamPaths, wrapping))
{
}

JPEG2000Analyzer::~JPEG2000Analyzer() = default;

// Set the rate before preload, which refuses a rate that is not positive but checks it only until
// the first file is loaded. setMetadata, getDuration and each unit's duration read the value
// current at their call.
void JPEG2000Analyzer::editRate(R const& rate)
{
    impl_->rate = rate;
}

void JPEG2000Analyzer::maximumToSkip(std::uint64_t maximum)
{
    impl_->maximumToSkip = maximum;
}

std::uint64_t JPEG2000Analyzer::maximumToSkip() const
{
    return impl_->maximumToSkip;
}

// Repeated calls after a success return at once. A failure leaves loaded, grid and first as they
// were, so the call can be tried again, for example after setting a valid rate.
bool JPEG2000Analyzer::preload()
{
    Impl& m = *impl_;
    if (m.loaded)
        return true;
    if (m.paths.empty() || !(m.rate > R(0)))
        return false;
    std::unique_ptr<Codestream> c(new Codestream);
    // The grid must reach beyond its image offset in both directions. Later code subtracts the
    // offsets in unsigned arithmetic and divides by a common divisor of the results, so a
    // difference that wrapped or came out as zero would spoil the picture size and the aspect
    // ratio.
    if (!load(m.paths.front(), *c) || c->siz.Xsiz <= c->siz.XOsiz || c->siz.Ysiz <= c->siz.YOsiz)
        return false;
    m.grid.reset(new Grid(c->siz));
    m.first = std::move(c);
    m.loaded = true;
    return true;
}

// Needs a successful preload and has to run before the first nextEditUnit, which moves the parsed
// codestream out of the analyzer. Picture size, component layout and coding parameters come from
// the first file alone; nextEditUnit later checks the grid of the others, but not their coding
// style or quantisation.
bool JPEG2000Analyzer::setMetadata(Metadata::PartitionMetadata& metadata, St::SourcePackage* sourcePackage,
                                   std::uint32_t trackNumber, std::uint32_t trackID)
{
    Impl& m = *impl_;
    KAVREL_ENFORCE(m.loaded, Exceptions::InvalidState, "loaded", "The JPEG 2000 analyzer was not preloaded.");
    KAVREL_ENFORCE(m.first.get() != nullptr, Exceptions::InvalidState, "first != 0",
                   "The JPEG 2000 analyzer's metadata is made before its first picture is delivered.");
    J::ImageTileSize const& siz = m.first->siz;
    J::CodingStyleDefault const& cod = m.first->cod;
    // The duration is handed over in seconds, as getDuration computes it. The builder is a member,
    // so it lives on after this call.
    m.builder.reset(new OwnTrackBuilder(metadata, sourcePackage, trackNumber, trackID, m.rate, getDuration()));
    St::TimelineTrack* track = m.builder->createEssenceTrack(St::DataDefinitionULs::picture(), trackNumber);

    bool subsampled = false;
    for (J::ImageTileSize::Components const& c : siz.components)
        subsampled = subsampled || c.XRsiz != 1 || c.YRsiz != 1;
    // Sub-sampled colour difference components make a CDCI picture; three or
    // more full components are RGB (with the colour transform of SGcod's
    // last byte, or stored as such, as digital cinema codes X'Y'Z').
    bool const rgb = !subsampled && siz.Csiz >= 3;
    // The low seven bits of Ssiz hold the bit depth minus one and the top bit tells signed
    // samples, so 7 gives 8 bits and 0x8B gives 12. The first component stands for all of them in
    // the descriptor.
    unsigned int const depth = (siz.components[0].Ssiz & 0x7f) + 1u;

    St::GenericPictureEssenceDescriptor* d = nullptr;
    if (rgb)
    {
        St::RGBAEssenceDescriptor* rgba = St::createMetadataSet<St::RGBAEssenceDescriptor>(
            metadata, St::StructuralMetadataKeys::rgbaEssenceDescriptor());
        // A depth of 10 gives (1 << 10) - 1 = 1023. Shifting a 32-bit value by 32 or more is
        // undefined, so such depths take the largest 32-bit value instead.
        Types::UInt32 const maximum(depth >= 32 ? 0xffffffffu : (1u << depth) - 1), minimum(0);
        Types::RGBALayout layout;
        static unsigned char const codes[3] = {'R', 'G', 'B'};
        // The layout names three components even when Csiz is larger; further ones appear only in
        // the component list of the sub-descriptor.
        for (unsigned int i = 0; i < 3; ++i)
            layout.set(i, Types::RGBALayout::RGBAComponent{codes[i], static_cast<unsigned char>(depth)});
        rgba->componentMaxRef(&maximum);
        rgba->componentMinRef(&minimum);
        rgba->pixelLayout(&layout);
        d = rgba;
    }
    else
    {
        St::CDCIEssenceDescriptor* cdci = St::createMetadataSet<St::CDCIEssenceDescriptor>(
            metadata, St::StructuralMetadataKeys::cdciEssenceDescriptor());
        Types::UInt32 const componentDepth(depth);
        // The second component carries the sub-sampling: 4:2:0 has factors 2 and 2 there, 4:2:2
        // has 2 and 1. A picture with a single component has no such entry and takes 1 and 1.
        Types::UInt32 const horizontal(siz.Csiz > 1 ? siz.components[1].XRsiz : 1u);
        Types::UInt32 const vertical(siz.Csiz > 1 ? siz.components[1].YRsiz : 1u);
        cdci->componentDepth(&componentDepth);
        cdci->horizontalSubsampling(&horizontal);
        cdci->verticalSubsampling(&vertical);
        d = cdci;
    }

    // preload has made sure that neither difference wraps or is zero, so g is at least 1. For 1920
    // by 1080, g is 120 and the aspect ratio becomes 16/9, which takes the samples as square.
    unsigned int const w = siz.Xsiz - siz.XOsiz, h = siz.Ysiz - siz.YOsiz;
    unsigned int const g = Utils::greatestCommonDivider(w, h);
    Types::Rational const rate(m.rate.num, m.rate.den);
    Types::Rational const aspect(static_cast<int>(w / g), static_cast<int>(h / g));
    // One file is one edit unit, so the number of files is the duration counted at the sample
    // rate.
    Types::Length const duration(static_cast<long long>(m.paths.size()));
    Types::UInt32 const width(w), height(h);
    Types::UInt8 const fullFrame(0);
    Types::UniversalLabel const ul = universalLabel();
    Types::UniversalLabel const coding(CODING_LABEL);
    d->sampleRate(&rate);
    d->containerDuration(&duration);
    d->essenceContainer(&ul);
    d->frameLayout(&fullFrame);
    d->storedWidth(&width);
    d->storedHeight(&height);
    d->aspectRatio(&aspect);
    d->pictureEssenceCoding(&coding);
    // A codestream is one progressive frame: its first line, no second field.
    d->addVideoLineMap(0, Types::Int32(1));
    d->addVideoLineMap(1, Types::Int32(0));
    d->linkedTrack(track);

    St::JPEG2000PictureSubDescriptor* sub = St::createMetadataSet<St::JPEG2000PictureSubDescriptor>(
        metadata, St::StructuralMetadataKeys::jpeg2000PictureSubDescriptor());
    Types::UInt16 const rsiz(siz.Rsiz), csiz(siz.Csiz);
    Types::UInt32 const xsiz(siz.Xsiz), ysiz(siz.Ysiz), xosiz(siz.XOsiz), yosiz(siz.YOsiz), xtsiz(siz.XTsiz),
        ytsiz(siz.YTsiz), xtosiz(siz.XTOsiz), ytosiz(siz.YTOsiz);
    sub->rsiz(&rsiz);
    sub->xsiz(&xsiz);
    sub->ysiz(&ysiz);
    sub->xOsiz(&xosiz);
    sub->yOsiz(&yosiz);
    sub->xTsiz(&xtsiz);
    sub->yTsiz(&ytsiz);
    sub->xTOsiz(&xtosiz);
    sub->yTOsiz(&ytosiz);
    sub->csiz(&csiz);
    for (std::size_t i = 0; i < siz.components.size(); ++i)
        sub->addJ2KPictureComponent(static_cast<unsigned int>(i),
                                    Types::J2KPictureComponent(siz.components[i].Ssiz, siz.components[i].XRsiz,
                                                               siz.components[i].YRsiz));
    // The SPcod parameters begin with five bytes that are present in every COD segment; precinct
    // sizes may follow. With fewer than five the optional property is left out.
    if (cod.spcod.size() >= 5)
    {
        Types::J2KCodingStyleDefault const style(cod.scod, cod.sGcod, cod.spcod.begin(), cod.spcod.size());
        sub->codingStyleDefault(&style);
    }
    J::QuantisationDefault const& qcd = m.first->qcd;
    // Lqcd counts its own two bytes and the one of Sqcd, so a value above 3 means that at least
    // one SPqcd byte follows.
    if (qcd.lqcd > 3)
    {
        // Sqcd and the SPqcd bytes, as they stand in the marker segment.
        std::basic_string<unsigned char> bytes(1, qcd.sqcd);
        bytes.append(qcd.sPgcd.begin(), qcd.sPgcd.size());
        DataIO::Memory::MemoryDataSource source(bytes.data(), bytes.size());
        KLV::Value value(source, bytes.size());
        Types::J2KQuantisationDefault const quantisation(value);
        sub->quantisationDefault(&quantisation);
    }
    d->addLinkedSubDescriptor(0, sub);
    // Runs after the values above are set and before the package receives the descriptor, so a
    // customization can replace any of them.
    customizeDescriptor(*d);
    m.builder->setDescriptorToPackage(d);
    return true;
}

bool JPEG2000Analyzer::nextEditUnit(EditUnit& unit)
{
    Impl& m = *impl_;
    if (!m.loaded || m.next >= m.paths.size())
        return false;
    // Only the first call finds a codestream here, the one preload has parsed and whose grid is
    // the reference. The move leaves first null, so later calls load their own file, and
    // setMetadata refuses to run from now on.
    std::unique_ptr<Codestream> c = std::move(m.first);
    if (!c)
    {
        c.reset(new Codestream);
        std::string const name = narrow(m.paths[m.next]);
        // A file that cannot be parsed or has another grid throws before next is advanced, so a
        // further call would try the same file again.
        if (!load(m.paths[m.next], *c))
            Templates::enforcementFailed<Exceptions::InvalidFormat>(
                "isCodestream", "'" + name + "' is not a JPEG 2000 codestream.", __FILE__, __LINE__);
        if (!(Grid(c->siz) == *m.grid))
            Templates::enforcementFailed<Exceptions::InvalidFormat>(
                "sameGrid", "'" + name + "' has another picture size or other components than the first codestream.",
                __FILE__, __LINE__);
    }
    unsigned long long const size = c->bytes.data_size();
    // Keeps the running maximum: units of 900, 950 and 920 bytes leave 950. Sizes beyond 32 bits
    // are held at the largest 32-bit value rather than cut to their low bits.
    if (size > m.bounded)
        m.bounded = size > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                                      : static_cast<std::uint32_t>(size);
    unit.data.append(c->bytes);
    ++m.next;
    // One unit lasts the inverse of the rate: 1/25 second at 25/1, 1001/30000 at 30000/1001.
    unit.duration = R(m.rate.den, m.rate.num);
    unit.counter = 1;
    unit.valid = true;
    unit.indexFlags = 0x80;
    unit.temporalOffset = 0;
    return true;
}

// Each unit is complete when nextEditUnit returns, so nothing is held back for the end.
bool JPEG2000Analyzer::finalize()
{
    return true;
}

Types::UniversalLabel JPEG2000Analyzer::universalLabel() const
{
    return impl_->wrapping == WRAPPING_CLIP ? St::EssenceContainerULs::cnClipWrappedPictureElement()
                                          : St::EssenceContainerULs::fuFrameWrappedUndefinedInterlacePictureElement();
}

// Compressed pictures differ in length from file to file, so a unit's position cannot be computed
// from a fixed size.
bool JPEG2000Analyzer::isCBE() const
{
    return false;
}

// Grows while units are delivered, so the answer is final only after the last one.
// makeIndexEntryData copies the value of the moment.
std::uint32_t JPEG2000Analyzer::boundedEditUnitSize() const
{
    return impl_->bounded;
}

// Each codestream is decoded on its own, without reference to its neighbours.
bool JPEG2000Analyzer::containsTemporalDependencies() const
{
    return false;
}

R JPEG2000Analyzer::editRate() const
{
    return impl_->rate;
}

Utils::TimeCode JPEG2000Analyzer::currentTimeCode() const
{
    return Utils::TimeCode();
}

std::uint8_t JPEG2000Analyzer::itemTypeIdentifier() const
{
    return 0x15;
}

std::uint8_t JPEG2000Analyzer::essenceElementType() const
{
    return impl_->wrapping == WRAPPING_CLIP ? 0x09 : 0x08;
}

std::uint32_t JPEG2000Analyzer::requiredKAGSize() const
{
    return 1;
}

// False before preload. nextEditUnit returns false both then and after the last file, so this is
// the call that tells the two apart.
bool JPEG2000Analyzer::done()
{
    return impl_->loaded && impl_->next >= impl_->paths.size();
}

// A negative size counts as 0. A later unit larger than the value set here raises it again.
void JPEG2000Analyzer::boundedEditUnitSize(int size)
{
    impl_->bounded = size < 0 ? 0 : static_cast<std::uint32_t>(size);
}

// Duration in seconds, as number of files divided by rate: 300 files at 30000/1001 give
// 300300/30000, which is 10.01 s. When the numerator does not fit an int the result is -1, which
// the metadata code and the frame worker read as unknown.
R JPEG2000Analyzer::getDuration() const
{
    Impl const& m = *impl_;
    unsigned long long const num = static_cast<unsigned long long>(m.paths.size()) * static_cast<unsigned>(m.rate.den);
    if (num > static_cast<unsigned long long>(std::numeric_limits<int>::max()))
        return R(-1);
    return R(static_cast<int>(num), m.rate.num);
}

// Gives 0 until preload has set the grid, as do height and componentCount.
unsigned int JPEG2000Analyzer::width() const
{
    return impl_->grid ? impl_->grid->Xsiz - impl_->grid->XOsiz : 0;
}

unsigned int JPEG2000Analyzer::height() const
{
    return impl_->grid ? impl_->grid->Ysiz - impl_->grid->YOsiz : 0;
}

unsigned int JPEG2000Analyzer::componentCount() const
{
    return impl_->grid ? impl_->grid->Csiz : 0;
}

} // namespace GenericContainer
} // namespace Kavrel
