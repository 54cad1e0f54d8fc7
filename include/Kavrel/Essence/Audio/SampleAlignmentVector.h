#ifndef KAVREL_ESSENCE_AUDIO_SAMPLEALIGNMENTVECTOR_H
#define KAVREL_ESSENCE_AUDIO_SAMPLEALIGNMENTVECTOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Templates/Rational.h>

#include <vector>

namespace Kavrel
{
namespace Essence
{
namespace Audio
{

/// The fixed pattern of small and large edit units in one cycle of audio at
/// an NTSC-family edit rate: one flag per edit unit, 1 for an edit unit that
/// carries the integer part of the samples per edit unit, 0 for one that
/// carries one sample more. The patterns are the established ones, listed,
/// not computed; their phase differs per sampling rate, so they do not follow
/// the running cadence of SampleCountSelector.
///
/// Every function appends one cycle to the caller's vector and never clears
/// it. Stateless.
class KAVREL_API SampleAlignmentVector
{
public:
    SampleAlignmentVector() = delete;

    /// The cycle for the pair, the edit rate compared field by field (not
    /// reduced): 30000/1001 or 2997/100 for 48000, 44100, 22050, 8000 and
    /// 96000 Hz, 60000/1001 or 2997/50 for 48000 Hz, and a single flag 0 for
    /// any other edit rate. Another sampling rate at an NTSC edit rate throws
    /// Exceptions::NotImplemented and appends nothing.
    static void fillSampleAlignmentVector(std::vector<unsigned char>& vector, unsigned int samplingRate,
                                          Templates::Rational<int> editRate);

    /// 5 edit units of 1601 or 1602 samples.
    static void fill48000HzNTSC(std::vector<unsigned char>& vector);
    /// 100 edit units of 1471 or 1472 samples.
    static void fill44100HzNTSC(std::vector<unsigned char>& vector);
    /// 200 edit units of 735 or 736 samples.
    static void fill22050HzNTSC(std::vector<unsigned char>& vector);
    /// 15 edit units of 266 or 267 samples.
    static void fill8000HzNTSC(std::vector<unsigned char>& vector);
    /// 5 edit units of 3203 or 3204 samples.
    static void fill96000HzNTSC(std::vector<unsigned char>& vector);
    /// 10 fields of 800 or 801 samples.
    static void fill48000HzNTSCinterlaced(std::vector<unsigned char>& vector);
};

} // namespace Audio
} // namespace Essence
} // namespace Kavrel

#endif
