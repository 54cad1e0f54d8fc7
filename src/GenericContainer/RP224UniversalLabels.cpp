#include <Kavrel/Exceptions/InvalidValue.h>
#include <Kavrel/GenericContainer/RP224UniversalLabels.h>
#include <Kavrel/Types/StringRepresentationEncodingType.h>

#include <string>
#include <vector>

namespace Kavrel
{
namespace GenericContainer
{

namespace
{

typedef RP224UniversalLabels::EssenceContainerKind Kind;
typedef IndexSegmentInfo::ContentWrapKind Wrap;

// What one value of a row's wrapping byte means; a kind below 0 refuses it.
struct Outcome
{
    signed char kind;
    signed char wrap;
};

constexpr Outcome F(int kind) { return {static_cast<signed char>(kind), 0}; }
constexpr Outcome C(int kind) { return {static_cast<signed char>(kind), 1}; }
constexpr Outcome O(int kind) { return {static_cast<signed char>(kind), 2}; }
constexpr Outcome T{-1, -1};

// One mapping: its label text, whether it ignores byte 13 too (HDV), the
// byte that decides the wrapping (0 when none does), the outcome of each
// value of that byte below count, the outcome of every other value, and the
// words the refusal of a value is told with.
struct Row
{
    wchar_t const* text;
    bool hdvMask;
    unsigned char byte;
    unsigned char count;
    Outcome values[12];
    Outcome otherwise;
    wchar_t const* prefix;
    wchar_t const* phrase;
};

wchar_t const* const WRAP_PREFIX = L"Invalid wrap kind value ";

// In the order in which labels are compared; the first match decides.
Row const ROWS[] = {
    {L"06.0E.2B.34.04.01.01.08.04.01.02.02.01.00.00.00", true, 15, 3, {O(1), F(1), C(1)}, O(1), nullptr, nullptr},
    {L"06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.00.00", false, 0, 0, {}, F(2), nullptr, nullptr},
    {L"06.0E.2B.34.04.01.01.01.0D.01.03.01.02.02.00.00", false, 15, 3, {T, F(3), C(3)}, T, WRAP_PREFIX,
     L", in the Essence Container UL, "},
    {L"06.0E.2B.34.04.01.01.01.0D.01.03.01.02.03.00.00", false, 0, 0, {}, F(4), nullptr, nullptr},
    {L"06.0E.2B.34.04.01.01.02.0D.01.03.01.02.04.00.00", false, 15, 3, {O(5), F(5), C(5)}, O(5), nullptr, nullptr},
    {L"06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.00.00", false, 15, 3, {O(6), F(6), C(6)}, O(6), nullptr, nullptr},
    // Byte 14 tells Broadcast Wave (8) from AES3 (7) as well as the wrapping.
    {L"06.0E.2B.34.04.01.01.01.0D.01.03.01.02.06.00.00", false, 14, 12,
     {T, F(8), C(8), F(7), C(7), T, T, T, O(8), O(7), O(8), O(7)}, T, L"Invalid value, byte 15, ",
     L", in the AES/BWF Wave Essence Container UL, "},
    {L"06.0E.2B.34.04.01.01.02.0D.01.03.01.02.07.00.00", false, 15, 3, {O(9), F(9), C(9)}, O(9), nullptr, nullptr},
    {L"06.0E.2B.34.04.01.01.02.0D.01.03.01.02.08.00.00", false, 15, 3, {O(10), O(10), C(10)}, O(10), nullptr,
     nullptr},
    {L"06.0E.2B.34.04.01.01.02.0D.01.03.01.02.09.00.00", false, 15, 3, {O(11), O(11), C(11)}, O(11), nullptr,
     nullptr},
    {L"06.0E.2B.34.04.01.01.03.0D.01.03.01.02.0A.00.00", false, 14, 4, {T, F(12), C(12), O(12)}, T, WRAP_PREFIX,
     L", in the A-Law Essence Container UL, "},
    {L"06.0E.2B.34.04.01.01.03.0D.01.03.01.02.0B.00.00", false, 0, 0, {}, F(13), nullptr, nullptr},
    {L"06.0E.2B.34.04.01.01.07.0D.01.03.01.02.0C.00.00", false, 14, 7, {T, F(14), C(14), F(14), F(14), F(14), F(14)},
     T, WRAP_PREFIX, L", in the JPEG2000 Essence Container UL, "},
    {L"06.0E.2B.34.04.01.01.07.0D.01.03.01.02.0D.00.00", false, 0, 0, {}, F(15), nullptr, nullptr},
    {L"06.0E.2B.34.04.01.01.07.0D.01.03.01.02.0E.00.00", false, 0, 0, {}, F(16), nullptr, nullptr},
    {L"06.0E.2B.34.04.01.01.02.0D.01.03.01.02.0F.00.00", false, 15, 3, {O(17), O(17), C(17)}, O(17), nullptr,
     nullptr},
    {L"06.0E.2B.34.04.01.01.02.0D.01.03.01.02.10.00.00", false, 15, 3, {O(18), O(18), C(18)}, O(18), nullptr,
     nullptr},
    {L"06.0E.2B.34.04.01.01.02.0D.01.03.01.02.11.00.00", false, 14, 3, {T, F(19), C(19)}, T, WRAP_PREFIX,
     L", in the VC3 Essence Container UL, "},
    {L"06.0E.2B.34.04.01.01.02.0D.01.03.01.02.12.00.00", false, 14, 3, {T, F(20), C(20)}, T, WRAP_PREFIX,
     L", in the VC1 Essence Container UL, "},
    {L"06.0E.2B.34.04.01.01.02.0D.01.03.01.02.13.00.00", false, 0, 0, {}, F(21), nullptr, nullptr},
};

std::size_t const ROW_COUNT = sizeof(ROWS) / sizeof(ROWS[0]);

// The labels and masks, parsed from their texts. Built by the static
// initialiser below when the library is loaded; a static initialiser of
// another file that classifies a label earlier builds them there and then.
struct Labels
{
    Labels()
        : essenceMask(L"FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.FF.FF.00.00", Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL),
          hdvMask(L"FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.FF.00.00.00", Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL)
    {
        rows.reserve(ROW_COUNT);
        for (Row const& row : ROWS)
            rows.emplace_back(row.text, Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    }

    Types::UniversalLabel const essenceMask;
    Types::UniversalLabel const hdvMask;
    std::vector<Types::UniversalLabel> rows;
};

Labels const& labels()
{
    static Labels const built;
    return built;
}

Labels const& builtAtLoad = labels();

[[noreturn]] void refuse(Row const& row, unsigned value, Types::UniversalLabel const& label)
{
    std::wstring message(row.prefix);
    message += std::to_wstring(value);
    message += row.phrase;
    message += label.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
    throw Exceptions::InvalidValue(message.c_str(), __FILE__, __LINE__);
}

} // namespace

RP224UniversalLabels::EssenceContainerInfo RP224UniversalLabels::essenceContainerInfo(Types::UniversalLabel const& label)
{
    Labels const& table = labels();
    for (std::size_t i = 0; i < ROW_COUNT; ++i)
    {
        Row const& row = ROWS[i];
        if (!Types::compareMasked(table.rows[i], label, row.hdvMask ? table.hdvMask : table.essenceMask))
            continue;
        unsigned const value = row.byte == 0 ? 0 : label[row.byte];
        Outcome const& outcome = row.byte != 0 && value < row.count ? row.values[value] : row.otherwise;
        if (outcome.kind < 0)
            refuse(row, value, label);
        return EssenceContainerInfo{static_cast<Kind>(outcome.kind), static_cast<Wrap>(outcome.wrap)};
    }
    return EssenceContainerInfo{ESSENCE_CONTAINER_UNKNOWN, IndexSegmentInfo::CONTENT_WRAP_KIND_OTHER};
}

} // namespace GenericContainer
} // namespace Kavrel
