#ifndef KAVREL_GENERICCONTAINER_EDITUNIT_H
#define KAVREL_GENERICCONTAINER_EDITUNIT_H

#include <Kavrel/DataIO/Chain.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Utils/TimeCode.h>

#include <cstdint>

namespace Kavrel
{
namespace GenericContainer
{

/// One edit unit of one essence element, as an analyzer hands it to the
/// wrapping engine. The record owns the slices in data; it is neither
/// copyable nor movable because its chain is not.
///
/// The engine takes data only from a record that comes back valid; the
/// counter is carried through and summed when several edit units make one
/// item.
struct KAVREL_API EditUnit
{
    KAVREL_ALLOCATION_OPERATORS
public:
    EditUnit();
    ~EditUnit();
    EditUnit(EditUnit const&) = delete;
    EditUnit& operator=(EditUnit const&) = delete;

    /// The record holds an edit unit.
    bool valid;
    /// The element's value bytes for this edit unit, without key or length.
    DataIO::Chain data;
    /// The time the edit unit covers, in seconds.
    Templates::Rational<int> duration;
    std::uint64_t counter;
    /// Undefined when the essence carries no time code.
    Utils::TimeCode timeCode;
    /// The index entry's temporal offset for this edit unit.
    std::int8_t temporalOffset;
    /// The index entry's flags for this edit unit; 0x80 marks a random-access
    /// point.
    std::uint8_t indexFlags;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
