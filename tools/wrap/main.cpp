// kavrel-wrap: Wave files and JPEG 2000 codestreams into an MXF file.
//
//     kavrel-wrap [--op 1a|atom] [--rate N/D] [--wav FILE]... [--j2k FILE...] -o OUT.mxf
//
// OP1a (the default): every stream frame wrapped in one essence container,
// with an index table, a footer and a random index pack. OP-Atom: one
// stream, clip wrapped. The file is written beside OUT.mxf under another
// name and takes its name only when it is complete: a failure leaves no
// partial output.

#include <Kavrel/DataIO/BufferSliceSource.h>
#include <Kavrel/DataIO/File/FileDataSink.h>
#include <Kavrel/DataIO/File/FileSliceSource.h>
#include <Kavrel/Exceptions/BaseException.h>
#include <Kavrel/GenericContainer/ClipWrapper/Wrapper.h>
#include <Kavrel/GenericContainer/JPEG2000Analyzer.h>
#include <Kavrel/GenericContainer/Multiplexer/Mux.h>
#include <Kavrel/GenericContainer/Source.h>
#include <Kavrel/GenericContainer/WaveAnalyzer.h>
#include <Kavrel/MXFIO/Writing/Creator.h>
#include <Kavrel/MetaMetadata/StandardDictionary.h>
#include <Kavrel/Metadata/Structural/SourcePackage.h>
#include <Kavrel/Metadata/Structural/StandardLabels.h>
#include <Kavrel/OPBuilders/GenericOPBuilder.h>
#include <Kavrel/OPBuilders/MaterialPackageProxy.h>
#include <Kavrel/OPBuilders/OPAtomBuilder.h>
#include <Kavrel/OPBuilders/WrappingContext.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Utils/TimeCode.h>
#include <Kavrel/Version.h>

#include "../common/Text.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace Kavrel;
namespace GC = Kavrel::GenericContainer;
namespace OPB = Kavrel::OPBuilders;
using KavrelTools::narrow;
using KavrelTools::widen;
// Turns a command line into one wrapped file in stages: arguments become an Options value, the
// inputs are checked and given analyzers, the analyzers preload their streams, and one of two
// writers builds the metadata and pumps out the essence. The stages must run in this order,
// because the writers ask the analyzers for labels and need streams that have already been
// described. Failures travel as exceptions up to main, which turns them into a message and an exit
// status: 2 for a mistake in the arguments, 1 for trouble later on. The writers share one closing
// routine and report their position to a common progress display.
typedef Templates::Rational<int> R;

namespace
{

// Filled by parse and read-only afterwards. All pictures together make one stream, while each
// entry in waves is a stream of its own.
struct Options
{
    bool atom = false;
    R rate = R(25);
    std::vector<std::string> waves;
    std::vector<std::string> pictures;
    std::string output;
};

/// A mistake in what the user asked for, reported as one sentence.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Reads the arguments in one pass and judges combinations only after the loop, so options may come
// in any order. Throws UsageError on the first mistake.
Options parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i)
    {
        std::string const a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. The next
        // argument is taken whatever it looks like, so a name with a leading dash works after
        // --wav, whereas in a --j2k list it ends the list.
        auto value = [&](char const* what) {
            if (i + 1 >= argc)
                throw UsageError(a + " needs " + what + ".");
            return std::string(argv[++i]);
        };
        if (a == "--op")
        {
            std::string const op = value("1a or atom");
            if (op == "atom")
                o.atom = true;
            else if (op != "1a")
                throw UsageError("--op takes 1a or atom, not " + op + ".");
        }
        else if (a == "--rate")
        {
            std::string const text = value("an edit rate such as 25/1 or 30000/1001");
            int num = 0, den = 1;
            char tail = 0;
            // The count of converted fields tells the forms apart: 25 gives 1 and leaves den at 1,
            // 30000/1001 gives 2, and 25/1x also fills tail, gives 3 and is refused.
            int const n = std::sscanf(text.c_str(), "%d/%d%c", &num, &den, &tail);
            if ((n != 1 && n != 2) || num <= 0 || den <= 0)
                throw UsageError("--rate takes a positive edit rate such as 25/1 or 30000/1001, not " + text + ".");
            o.rate = R(num, den);
        }
        else if (a == "--wav")
            o.waves.push_back(value("a Wave file"));
        else if (a == "--j2k")
        {
            // Every argument up to the next option is a codestream.
            if (i + 1 >= argc || argv[i + 1][0] == '-')
                throw UsageError("--j2k needs at least one JPEG 2000 codestream.");
            // A repeated --j2k appends to the same list, so the codestreams form one sequence in
            // command line order.
            while (i + 1 < argc && argv[i + 1][0] != '-')
                o.pictures.push_back(argv[++i]);
        }
        else if (a == "-o")
            o.output = value("the output file");
        else
            throw UsageError("unknown argument " + a + ".");
    }
    if (o.output.empty())
        throw UsageError("name the output file with -o OUT.mxf.");
    if (o.waves.empty() && o.pictures.empty())
        throw UsageError("give at least one --wav FILE or --j2k FILE....");
    // A picture sequence counts as one stream whatever its length. Two --wav files give 2, and one
    // --wav with a --j2k sequence gives 1 + 1 = 2; both are refused. writeAtom relies on this when
    // it picks its single analyzer.
    if (o.atom && o.waves.size() + (o.pictures.empty() ? 0 : 1) != 1)
        throw UsageError("an OP-Atom file holds one stream: give one --wav FILE or one --j2k sequence.");
    return o;
}

// Runs before any analyzer is built, so an unreadable file is reported by name. It looks at
// permission alone; the content is judged later by check.
void checkInputs(Options const& o)
{
    for (std::string const& path : o.waves)
        if (access(path.c_str(), R_OK) != 0)
            throw std::runtime_error("cannot read the Wave file " + path + ".");
    for (std::string const& path : o.pictures)
        if (access(path.c_str(), R_OK) != 0)
            throw std::runtime_error("cannot read the codestream " + path + ".");
}

// Feeds the progress total and nothing else, so a file that cannot be examined counts as 0 bytes
// instead of stopping the run.
unsigned long long sizeOf(std::string const& path)
{
    struct stat s;
    return stat(path.c_str(), &s) == 0 ? static_cast<unsigned long long>(s.st_size) : 0;
}

// The same 16 bytes in each run and for both writers, so their files carry one product identity.
Types::UUID productUID()
{
    // "kavrel-wrap" as the product of the Identification set.
    static unsigned char const bytes[16] = {'k', 'a', 'v', 'r', 'e', 'l', '-', 'w', 'r', 'a', 'p', 0, 0, 0, 0, 1};
    return Types::UUID(bytes);
}

/// The analyzers of the streams, picture first, each refused with a sentence
/// when it cannot describe its stream.
struct Streams
{
    // Null when no --j2k was given; the code that follows tests this to learn whether there is a
    // picture.
    Templates::SharedPtr<GC::JPEG2000Analyzer> picture;
    // Runs parallel to soundPaths: entry i of both belongs to the same Wave file, which lets check
    // name the file that failed.
    std::vector<Templates::SharedPtr<GC::WaveAnalyzer> > sound;
    std::vector<std::string> soundPaths;
};

// Builds the analyzers without preloading them. The wrapping mode chosen here has to agree with
// the writer used later: clip for writeAtom, frame for writeOP1a.
Streams analyzers(Options const& o)
{
    Streams s;
    if (!o.pictures.empty())
    {
        std::vector<std::wstring> paths;
        for (std::string const& p : o.pictures)
            paths.push_back(widen(p));
        s.picture = Templates::SharedPtr<GC::JPEG2000Analyzer>(new GC::JPEG2000Analyzer(
            paths, o.atom ? GC::JPEG2000Analyzer::WRAPPING_CLIP : GC::JPEG2000Analyzer::WRAPPING_FRAME));
    }
    for (std::string const& p : o.waves)
    {
        std::wstring const wide = widen(p);
        Templates::SharedPtr<DataIO::SliceSource> file(new DataIO::File::FileSliceSource(wide.c_str(), 1 << 20, 1 << 22));
        s.sound.push_back(Templates::SharedPtr<GC::WaveAnalyzer>(
            new GC::WaveAnalyzer(file, o.atom ? GC::WaveAnalyzer::WRAPPING_CLIP : GC::WaveAnalyzer::WRAPPING_FRAME)));
        s.soundPaths.push_back(p);
    }
    return s;
}

/// Makes sure each stream can be described before anything is written.
void check(Streams& s, Options const& o)
{
    if (s.picture.get() != nullptr)
    {
        // The rate is set before preload, so the stream is examined under the edit rate the user
        // asked for.
        s.picture->editRate(o.rate);
        // The sequence is accepted or refused as a whole, and the message names its first file.
        if (!s.picture->preload())
            throw std::runtime_error(o.pictures.front() + " is not a JPEG 2000 codestream.");
    }
    for (std::size_t i = 0; i < s.sound.size(); ++i)
    {
        s.sound[i]->editRate(o.rate);
        if (!s.sound[i]->preload())
            throw std::runtime_error(s.soundPaths[i] +
                                     " is not a Wave file of PCM audio with a format and a data chunk.");
    }
}

/// Progress on stderr for big inputs when a person watches.
class Progress
{
public:
    // Shows nothing unless the inputs exceed 100,000,000 bytes and standard error is a terminal,
    // so logs and pipes stay free of progress text.
    Progress(unsigned long long inputBytes, std::string const& output)
        : show_(inputBytes > 100ull * 1000 * 1000 && isatty(2)), total_(inputBytes), output_(output)
    {
    }
    void written(unsigned long long bytes)
    {
        if (!show_ || total_ == 0)
            return;
        // Compares output bytes with input bytes, so it is an estimate: 150,000,000 of 200,000,000
        // gives 75. Headers and indexes can push the output past the input, hence the cap at 100.
        // The 100.0 keeps the product in floating point, where it cannot wrap around.
        int const percent = static_cast<int>(bytes >= total_ ? 100 : 100.0 * bytes / total_);
        // Prints only when the whole percentage changes, and records the new value inside the
        // call. The carriage return makes the next text overwrite this one.
        if (percent != shown_)
            std::fprintf(stderr, "\r%s: %d%%", output_.c_str(), shown_ = percent);
    }
    void done()
    {
        // The word done is as long as 100%, so it covers the last percentage, and the newline
        // finally releases the line.
        if (show_)
            std::fprintf(stderr, "\r%s: done\n", output_.c_str());
    }

private:
    bool show_;
    unsigned long long total_;
    std::string output_;
    // Not a possible percentage, so the first report is printed even at 0%.
    int shown_ = -1;
};

/// Writes the essence with progress, then closes the file in one call: the
/// footer, the header rewritten closed and complete with the final
/// durations, the deferred lengths patched.
template <class Builder>
void writeAll(MXFIO::Creator& creator, DataIO::File::FileDataSink& sink, Builder& builder, Progress& progress)
{
    // Status 3: only the footer is left, which finish writes.
    for (unsigned int status = 0; status < 3;)
    {
        // The returned status drives the loop, so writing goes on unit by unit until it reaches 3.
        status = creator.writeUnit(true);
        progress.written(sink.absoluteOffset());
    }
    // The callback lets finish refresh the metadata through the builder during closing, when the
    // durations are known. It is all this template asks of a builder, so both kinds fit.
    creator.finish(sink, [&builder] { builder.update(); });
    // Flushed before the writer returns, and so before main gives the file its final name.
    sink.flush();
}

// Rounds up to a whole number for the time code: 25/1 gives 25, and 30000/1001 gives (30000 + 1001
// - 1) / 1001 = 30, where plain division would give 29.
unsigned char framesPerSecond(R rate)
{
    return static_cast<unsigned char>((rate.num + rate.den - 1) / rate.den);
}

// Builds the complete metadata first and opens the output afterwards. It needs at least one
// stream, which parse has ensured.
void writeOP1a(Options const& o, Streams& s, std::string const& path, Progress& progress)
{
    Types::ProductVersion const version(Version::major(), Version::minor(), Version::patch(), 0,
                                        Types::ProductVersion::RELEASED_VERSION);
    OPB::GenericOPBuilder builder(MetaMetadata::standardDictionary(), L"Kavrel", L"kavrel-wrap", Version::versionString(), productUID(),
                                  &version, nullptr, false, false, OPB::WrappingContext());
    bool const several = s.sound.size() + (s.picture.get() != nullptr ? 1 : 0) > 1;
    // A lone stream lends its own label to the container; a mixture takes the label for multiple
    // mappings. One picture sequence with two Wave files counts 2 + 1 = 3, so several is true.
    Types::UniversalLabel const label =
        several ? Metadata::Structural::EssenceContainerULs::genericEssenceMultipleMappings()
                : (s.picture.get() != nullptr ? s.picture->universalLabel() : s.sound.front()->universalLabel());
    GC::Multiplexer::Mux mux(builder.metadata(), label, o.rate, nullptr, 1, 1, 2, 1);
    if (s.picture.get() != nullptr)
        mux.addAnalyzer(s.picture, false, Templates::Rational<long long>(0));
    for (auto const& sound : s.sound)
        mux.addAnalyzer(sound, false, Templates::Rational<long long>(0));
    // Commit comes after the last addAnalyzer call, so the resulting source covers all the
    // streams.
    std::unique_ptr<GC::Source> source = mux.commit();
    OPB::MaterialPackageProxy* material = builder.createMaterialPackage(
        Utils::TimeCode(framesPerSecond(o.rate), 0, 0, 0, 0, false, false), o.rate, 1, 1);
    // Must happen while source still holds its object: the move into the creator below leaves the
    // pointer empty.
    material->addPackage(0, *source->sourcePackage());
    // Brings the metadata up to date with the added package before the creator receives it.
    builder.update();

    std::wstring const wide = widen(path);
    DataIO::File::FileDataSink sink(wide.c_str(), false, 1 << 20);
    MXFIO::Creator creator(builder.metadata(), sink, 0, 0, OPB::WrappingContext());
    creator.addEssenceContainer(std::move(source), MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS,
                                MXFIO::INDEX_TABLE_GENERATION_NEW_SEGMENTS, false, MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE);
    writeAll(creator, sink, builder, progress);
}

// Follows the same path as writeOP1a, but with a clip wrapper around exactly one analyzer.
void writeAtom(Options const& o, Streams& s, std::string const& path, Progress& progress)
{
    Types::ProductVersion const version(Version::major(), Version::minor(), Version::patch(), 0,
                                        Types::ProductVersion::RELEASED_VERSION);
    OPB::OPAtomBuilder builder(MetaMetadata::standardDictionary(), L"Kavrel", L"kavrel-wrap", Version::versionString(),
                               productUID(), &version, nullptr, OPB::WrappingContext());
    OPB::MaterialPackageProxy* material =
        builder.createMaterialPackage(Utils::TimeCode(framesPerSecond(o.rate), 0, 0, 0, 0, false, false), o.rate);
    // Both branches are converted to the base analyzer type, since the conditional needs one
    // common type and the rest of the function treats picture and sound alike.
    Templates::SharedPtr<GC::EssenceAnalyzer> analyzer =
        s.picture.get() != nullptr ? Templates::SharedPtr<GC::EssenceAnalyzer>(s.picture)
                                   : Templates::SharedPtr<GC::EssenceAnalyzer>(s.sound.front());
    // Decides the index table form further down: a stream of constant-size units takes the CBE
    // form, any other the VBE form.
    bool const cbe = analyzer->isCBE();
    GC::ClipWrapper::Wrapper wrapper(builder.metadata(), analyzer->universalLabel(), o.rate,
                                     Templates::SharedPtr<DataIO::BufferSliceSource>(), 0);
    wrapper.addAnalyzer(analyzer);
    std::unique_ptr<GC::Source> source = wrapper.commit();
    material->addPackage(0, *source->sourcePackage());
    // Besides being linked to the material package, the file package is named to the builder as
    // the top-level one. This too must precede the move of source.
    builder.topLevelFilePackage(*source->sourcePackage());
    builder.update();

    std::wstring const wide = widen(path);
    DataIO::File::FileDataSink sink(wide.c_str(), false, 1 << 20);
    MXFIO::Creator creator(builder.metadata(), sink, 0, 0, OPB::WrappingContext());
    // Set before the container is added, so that the essence is kept out of the header partition.
    creator.headerPartitionHasEssence(false);
    creator.addEssenceContainer(std::move(source), MXFIO::INDEX_TABLE_GENERATION_NONE,
                                MXFIO::INDEX_TABLE_GENERATION_ALL_SEGMENTS, false,
                                cbe ? MXFIO::INDEX_TABLE_SEGMENT_TYPE_CBE : MXFIO::INDEX_TABLE_SEGMENT_TYPE_VBE);
    writeAll(creator, sink, builder, progress);
}

// Takes the stream as an argument because requested help goes to standard output, while a reminder
// after a mistake goes to standard error.
int usage(FILE* to)
{
    std::fprintf(to, "usage: kavrel-wrap [--op 1a|atom] [--rate N/D] [--wav FILE]... [--j2k FILE...] -o OUT.mxf\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // A C program starts in the plain "C" locale whatever the environment says. This comes first,
    // so any locale-dependent text conversion later follows the user's settings.
    std::setlocale(LC_ALL, "");
    // Recognised only as the sole argument; next to others, parse handles it like any other text.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))
    {
        usage(stdout);
        return 0;
    }
    Options options;
    try
    {
        // Has a try block of its own because nothing has been written yet, so there is no partial
        // file to remove.
        options = parse(argc, argv);
    }
    catch (UsageError const& e)
    {
        std::fprintf(stderr, "kavrel-wrap: %s\n", e.what());
        usage(stderr);
        return 2;
    }

    // Written under a name of its own beside the output, renamed when whole.
    std::string const partial = options.output + ".partial-" + std::to_string(getpid());
    try
    {
        checkInputs(options);
        Streams streams = analyzers(options);
        // The last step before writing: a stream refused here ends the run before the output is
        // opened.
        check(streams, options);
        unsigned long long input = 0;
        for (std::string const& p : options.waves)
            input += sizeOf(p);
        for (std::string const& p : options.pictures)
            input += sizeOf(p);
        Progress progress(input, options.output);
        if (options.atom)
            writeAtom(options, streams, partial, progress);
        else
            writeOP1a(options, streams, partial, progress);
        progress.done();
        // The writer has returned, so its sink is already destroyed. The partial name merely
        // extends the output path, which keeps both in one directory, and rename can then replace
        // an existing output in a single step.
        if (std::rename(partial.c_str(), options.output.c_str()) != 0)
            throw std::runtime_error("cannot name the output " + options.output + ".");
        return 0;
    }
    catch (Exceptions::BaseException const& e)
    {
        // Library exceptions carry a wide message, so they need a handler of their own that
        // narrows it for printing.
        std::fprintf(stderr, "kavrel-wrap: %s\n", narrow(e.message()).c_str());
    }
    catch (std::exception const& e)
    {
        std::fprintf(stderr, "kavrel-wrap: %s\n", e.what());
    }
    // Both handlers fall through to here. If the failure came before the file was created, remove
    // finds nothing and its result is ignored.
    std::remove(partial.c_str());
    return 1;
}
