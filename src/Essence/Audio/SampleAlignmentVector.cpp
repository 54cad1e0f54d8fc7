/*
 * Writes a repeating pattern with one entry per edit unit: 0 for a large unit, 1 for a small one.
 * fillSampleAlignmentVector picks the cycle from the edit and sampling rates, and the fill
 * functions pass its length and small positions to append. A cycle is needed where an edit unit
 * spans no whole number of samples: 48000 Hz at 30000/1001 gives 1601.6, so five units share 8008
 * samples as 1602, 1601, 1602, 1601, 1602. Entries go behind those already in the vector, which is
 * not cleared.
 */
#include <Kavrel/Essence/Audio/SampleAlignmentVector.h>

#include "Exceptions/Raise.h"

#include <cstddef>

namespace Kavrel
{
namespace Essence
{
namespace Audio
{

namespace
{

// One cycle: its length and the 1-based positions of its small edit units.
struct Cycle
{
    std::size_t length;
    // Points into one of the static tables below. Each position must lie between 1 and length,
    // since append writes there without a check.
    unsigned char const* smallUnits;
    std::size_t smallCount;
};

unsigned char const SMALL_48000[] = {2, 4};
unsigned char const SMALL_48000_INTERLACED[] = {3, 8};
unsigned char const SMALL_8000[] = {8};
unsigned char const SMALL_96000[] = {1, 2, 3, 4};
unsigned char const SMALL_44100[] = {2,  4,  6,  8,  10, 12, 14, 16, 17, 19, 21, 23, 25, 27, 29, 31, 33, 34,
                                     36, 38, 40, 42, 44, 46, 48, 50, 51, 53, 55, 57, 59, 61, 63, 65, 66, 68,
                                     70, 72, 74, 76, 78, 80, 82, 83, 85, 87, 89, 91, 93, 95, 97, 99, 100};
// At 735.735 samples per unit, 200 units take 147147 samples: 147 units of 736 and these 53 of
// 735.
unsigned char const SMALL_22050[] = {2,   6,   10,  14,  17,  21,  25,  29,  33,  36,  40,  44,  48,  51,
                                     55,  59,  63,  67,  70,  74,  78,  82,  85,  89,  93,  97,  101, 104,
                                     108, 112, 116, 119, 123, 127, 131, 134, 138, 142, 146, 150, 153, 157,
                                     161, 165, 168, 172, 176, 180, 184, 187, 191, 195, 199};

// The array type supplies the count, so smallCount follows the table when entries are added or
// removed.
template <std::size_t N>
Cycle cycle(std::size_t length, unsigned char const (&smallUnits)[N])
{
    return Cycle{length, smallUnits, N};
}

void append(std::vector<unsigned char>& vector, Cycle const& c)
{
    // Positions count from the old end of the vector: with 5 entries present, position 2 sets
    // index 5 + 2 - 1 = 6.
    std::size_t const start = vector.size();
    vector.resize(start + c.length, 0);
    for (std::size_t i = 0; i < c.smallCount; ++i)
        vector[start + c.smallUnits[i] - 1] = 1;
}

bool is(Templates::Rational<int> const& rate, int num, int den)
{
    // Compares the terms as stored, so an equal ratio held in other terms does not match.
    return rate.num == num && rate.den == den;
}

} // namespace

void SampleAlignmentVector::fillSampleAlignmentVector(std::vector<unsigned char>& vector, unsigned int samplingRate,
                                                      Templates::Rational<int> editRate)
{
    if (is(editRate, 30000, 1001) || is(editRate, 2997, 100))
    {
        switch (samplingRate)
        {
        case 48000:
            fill48000HzNTSC(vector);
            return;
        case 44100:
            fill44100HzNTSC(vector);
            return;
        case 22050:
            fill22050HzNTSC(vector);
            return;
        case 8000:
            fill8000HzNTSC(vector);
            return;
        case 96000:
            fill96000HzNTSC(vector);
            return;
        default:
            KAVREL_THROW(Exceptions::NotImplemented,
                         "30000/1001 Edit Rate supported only for 96 KHz, 48KHz, 44.1KHz, 22.05KHz and 8KHz.");
        }
    }
    if (is(editRate, 60000, 1001) || is(editRate, 2997, 50))
    {
        if (samplingRate != 48000)
            KAVREL_THROW(Exceptions::NotImplemented, "60000/1001 Edit Rate only supported for 48KHz.");
        fill48000HzNTSCinterlaced(vector);
        return;
    }
    // For other edit rates the cycle is one large unit, whatever the sampling rate.
    vector.push_back(0);
}

void SampleAlignmentVector::fill48000HzNTSC(std::vector<unsigned char>& vector)
{
    append(vector, cycle(5, SMALL_48000));
}

void SampleAlignmentVector::fill44100HzNTSC(std::vector<unsigned char>& vector)
{
    append(vector, cycle(100, SMALL_44100));
}

void SampleAlignmentVector::fill22050HzNTSC(std::vector<unsigned char>& vector)
{
    append(vector, cycle(200, SMALL_22050));
}

void SampleAlignmentVector::fill8000HzNTSC(std::vector<unsigned char>& vector)
{
    append(vector, cycle(15, SMALL_8000));
}

void SampleAlignmentVector::fill96000HzNTSC(std::vector<unsigned char>& vector)
{
    append(vector, cycle(5, SMALL_96000));
}

void SampleAlignmentVector::fill48000HzNTSCinterlaced(std::vector<unsigned char>& vector)
{
    // Half the duration gives 800.8 samples per unit, so ten units hold 8008: eight of 801 and two
    // of 800.
    append(vector, cycle(10, SMALL_48000_INTERLACED));
}

} // namespace Audio
} // namespace Essence
} // namespace Kavrel
