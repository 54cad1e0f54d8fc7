/*
 * Defines the empty state of an edit unit; reset() restores the constructor's values and drops the
 * packet, so one record can serve read after read with nothing left over.
 */
#include <Kavrel/MXFIO/Reading/ElementReader.h>

namespace Kavrel
{
namespace MXFIO
{

ElementReader::EditUnit::EditUnit()
    : editUnitCount(0), editUnitsBefore(0), editUnitsAfter(0), partial(false), position(0), temporalOffset(0),
      flags(0x80), keyFrameOffset(0), temporalReference(0), closedGOP(true)
{
}

void ElementReader::EditUnit::reset()
{
    packet.reset();
    editUnitCount = 0;
    editUnitsBefore = 0;
    editUnitsAfter = 0;
    partial = false;
    position = 0;
    temporalOffset = 0;
    flags = 0x80;
    keyFrameOffset = 0;
    temporalReference = 0;
    closedGOP = true;
}

} // namespace MXFIO
} // namespace Kavrel
