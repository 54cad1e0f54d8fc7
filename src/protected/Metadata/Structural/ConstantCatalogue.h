#ifndef KAVREL_PROTECTED_METADATA_STRUCTURAL_CONSTANTCATALOGUE_H
#define KAVREL_PROTECTED_METADATA_STRUCTURAL_CONSTANTCATALOGUE_H

// The one mechanism behind the label catalogues. A catalogue's source file
// lists its values once, as name and dotted hexadecimal text:
//
//     #define KAVREL_DATA_DEFINITIONS(X) X(picture, "06.0e.2b.34.04.01.01.01.01.03.02.02.01.00.00.00") ...
//     KAVREL_CONSTANT_CATALOGUE(DataDefinitionULs, Types::UniversalLabel, 16, KAVREL_DATA_DEFINITIONS)
//
// and the macro turns the list into the byte table (parsed at compile time,
// so a mistyped value does not build), the objects and one function per name
// returning its object.
//
// The objects of a catalogue live together in one function-local constant
// that the file's static initialiser builds when the library is loaded. A
// static initialiser of another file that runs earlier and asks for a value
// builds it there and then, so a value is never seen unbuilt, whatever the
// order in which files are initialised. Once built, a call only hands back
// the address: no allocation, no lock. The objects are destroyed at process
// exit, after every static object that was built after them.

#include <array>
#include <cstddef>
#include <utility>

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{
namespace Detail
{

template <std::size_t N>
struct Bytes
{
    unsigned char value[N];
};

constexpr unsigned char hexDigit(char c)
{
    return (c >= '0' && c <= '9') ? static_cast<unsigned char>(c - '0')
         : (c >= 'a' && c <= 'f') ? static_cast<unsigned char>(c - 'a' + 10)
         : throw "a catalogue value holds a character that is no lower-case hexadecimal digit";
}

/// N bytes from their dotted text: two lower-case hexadecimal digits per
/// byte, joined by "."; the array size makes the text exactly that long.
template <std::size_t N, std::size_t L>
constexpr Bytes<N> dotted(char const (&text)[L])
{
    static_assert(L == 3 * N, "a catalogue value has not the catalogue's size");
    Bytes<N> bytes{};
    for (std::size_t i = 0; i < N; ++i)
    {
        if (text[3 * i + 2] != (i + 1 == N ? '\0' : '.'))
            throw "a catalogue value is not dotted hexadecimal text";
        bytes.value[i] = static_cast<unsigned char>(hexDigit(text[3 * i]) << 4 | hexDigit(text[3 * i + 1]));
    }
    return bytes;
}

/// The objects of one catalogue, each built from its bytes, in list order.
template <class T, std::size_t Count>
class ConstantCatalogue
{
public:
    template <std::size_t N>
    explicit ConstantCatalogue(Bytes<N> const (&bytes)[Count])
        : objects_(build(bytes, std::make_index_sequence<Count>()))
    {
    }

    /// From the bytes of each object where they already lie, a constant table.
    explicit ConstantCatalogue(unsigned char const* const (&sources)[Count])
        : objects_(build(sources, std::make_index_sequence<Count>()))
    {
    }

    ConstantCatalogue(ConstantCatalogue const&) = delete;
    ConstantCatalogue& operator=(ConstantCatalogue const&) = delete;

    template <class Index>
    T const& operator[](Index index) const
    {
        return objects_[static_cast<std::size_t>(index)];
    }

private:
    template <std::size_t N, std::size_t... I>
    static std::array<T, Count> build(Bytes<N> const (&bytes)[Count], std::index_sequence<I...>)
    {
        return {{T(bytes[I].value)...}};
    }

    template <std::size_t... I>
    static std::array<T, Count> build(unsigned char const* const (&sources)[Count], std::index_sequence<I...>)
    {
        return {{T(sources[I])...}};
    }

    std::array<T, Count> objects_;
};

} // namespace Detail
} // namespace Structural
} // namespace Metadata
} // namespace Kavrel

#define KAVREL_CATALOGUE_INDEX_(name, text) name,
#define KAVREL_CATALOGUE_BYTES_(name, text) ::Kavrel::Metadata::Structural::Detail::dotted<CatalogueSize>(text),
#define KAVREL_CATALOGUE_FUNCTION_(name, text)                                                                 \
    CatalogueValue const& CatalogueClass::name()                                                               \
    {                                                                                                          \
        return catalogue()[CatalogueIndex::name];                                                              \
    }

/// Defines the functions of Class (each returning Value const&) from LIST,
/// an X-macro of (name, dotted text of Size bytes). Use once per source file,
/// inside the catalogue's namespace.
#define KAVREL_CONSTANT_CATALOGUE(Class, Value, Size, LIST)                                                    \
    namespace                                                                                                  \
    {                                                                                                          \
    typedef Class CatalogueClass;                                                                              \
    typedef Value CatalogueValue;                                                                              \
    std::size_t const CatalogueSize = Size;                                                                    \
    enum class CatalogueIndex : std::size_t                                                                    \
    {                                                                                                          \
        LIST(KAVREL_CATALOGUE_INDEX_) count                                                                    \
    };                                                                                                         \
    constexpr ::Kavrel::Metadata::Structural::Detail::Bytes<Size> catalogueBytes[] = {                         \
        LIST(KAVREL_CATALOGUE_BYTES_)};                                                                        \
    typedef ::Kavrel::Metadata::Structural::Detail::ConstantCatalogue<                                         \
        Value, static_cast<std::size_t>(CatalogueIndex::count)>                                                \
        Catalogue;                                                                                             \
    Catalogue const& catalogue()                                                                               \
    {                                                                                                          \
        static Catalogue const objects(catalogueBytes);                                                        \
        return objects;                                                                                        \
    }                                                                                                          \
    /* Builds the objects while the library is loaded. */                                                      \
    [[maybe_unused]] Catalogue const& builtAtLoad = catalogue();                                               \
    }                                                                                                          \
    LIST(KAVREL_CATALOGUE_FUNCTION_)

#define KAVREL_CATALOGUE_SOURCE_(name, source) source,

/// As KAVREL_CONSTANT_CATALOGUE, from LIST, an X-macro of (name, pointer to
/// the Size bytes of the value in a constant table).
#define KAVREL_TABLE_CATALOGUE(Class, Value, LIST)                                                             \
    namespace                                                                                                  \
    {                                                                                                          \
    typedef Class CatalogueClass;                                                                              \
    typedef Value CatalogueValue;                                                                              \
    enum class CatalogueIndex : std::size_t                                                                    \
    {                                                                                                          \
        LIST(KAVREL_CATALOGUE_INDEX_) count                                                                    \
    };                                                                                                         \
    unsigned char const* const catalogueSources[] = {LIST(KAVREL_CATALOGUE_SOURCE_)};                          \
    typedef ::Kavrel::Metadata::Structural::Detail::ConstantCatalogue<                                         \
        Value, static_cast<std::size_t>(CatalogueIndex::count)>                                                \
        Catalogue;                                                                                             \
    Catalogue const& catalogue()                                                                               \
    {                                                                                                          \
        static Catalogue const objects(catalogueSources);                                                      \
        return objects;                                                                                        \
    }                                                                                                          \
    /* Builds the objects while the library is loaded. */                                                      \
    [[maybe_unused]] Catalogue const& builtAtLoad = catalogue();                                               \
    }                                                                                                          \
    LIST(KAVREL_CATALOGUE_FUNCTION_)

#endif
