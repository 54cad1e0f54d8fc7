#ifndef KAVREL_UTILS_TIMECODEEXTENDED_H
#define KAVREL_UTILS_TIMECODEEXTENDED_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Utils/TimeCode.h>

#include <cstring>

namespace Kavrel
{
namespace Utils
{

/// A time code with the SMPTE 12M binary groups (user bits) and the colour
/// frame flag.
class KAVREL_API TimeCodeExtended : public TimeCode
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The three binary-group flags and the eight binary groups, each group
    /// in the low four bits of its byte. Value-initialised to all zero.
    struct BinaryGroups
    {
        unsigned char binaryGroupFlags[3] = {0, 0, 0};
        unsigned char binaryGroups[8] = {0, 0, 0, 0, 0, 0, 0, 0};

        bool operator==(BinaryGroups const& other) const
        {
            return std::memcmp(binaryGroupFlags, other.binaryGroupFlags, sizeof binaryGroupFlags) == 0 &&
                   std::memcmp(binaryGroups, other.binaryGroups, sizeof binaryGroups) == 0;
        }
    };

    TimeCodeExtended();
    explicit TimeCodeExtended(unsigned char frameRate);
    TimeCodeExtended(unsigned char frameRate, unsigned char hours, unsigned char minutes, unsigned char seconds,
                     unsigned char frames, bool dropFrame, BinaryGroups binaryGroups, bool colorFrame,
                     bool fieldPhase);
    /// The field phase is derived from the counter; fieldPhase is ignored.
    TimeCodeExtended(unsigned char frameRate, long long frameCounter, bool dropFrame, BinaryGroups binaryGroups,
                     bool colorFrame, bool fieldPhase);
    TimeCodeExtended(TimeCodeExtended const& other);
    TimeCodeExtended& operator=(TimeCodeExtended const& other);
    ~TimeCodeExtended() override;

    // Read and set without any check, also on an undefined time code.
    BinaryGroups binaryGroups() const;
    void binaryGroups(BinaryGroups binaryGroups);
    bool colorFrame() const;
    void colorFrame(bool colorFrame);

    class Impl;

private:
    Templates::Pimpl<Impl> extendedImpl_;
};

/// As for TimeCode, and also equal binary groups, field phase and colour
/// frame.
KAVREL_API bool operator==(TimeCodeExtended const& a, TimeCodeExtended const& b);

} // namespace Utils
} // namespace Kavrel

#endif
