#ifndef KAVREL_MXFIO_READING_CONTENTSTORAGEREADERHELPERS_H
#define KAVREL_MXFIO_READING_CONTENTSTORAGEREADERHELPERS_H

// Exact conversions between edit units, seconds and other edit rates. A
// negative span is the library's "unknown" and gives -1/1; results are
// never rounded.

#include <Kavrel/Export.h>
#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace MXFIO
{

/// The edit units that seconds last at editRate. Exceptions::Assertion
/// for a rate not above 0.
KAVREL_API Templates::Rational<long long> seconds2EditUnits(Templates::Rational<long long> const& seconds,
                                                            Templates::Rational<int> const& editRate);
/// The seconds that editUnits last at editRate. Exceptions::InvalidValue
/// for a rate not above 0.
KAVREL_API Templates::Rational<long long> editUnits2Seconds(Templates::Rational<long long> const& editUnits,
                                                            Templates::Rational<int> const& editRate);
/// The same span in edit units of newEditRate. Exceptions::InvalidValue
/// for a current rate not above 0; newEditRate is not checked.
KAVREL_API Templates::Rational<long long> editUnitsConverter(Templates::Rational<long long> const& editUnits,
                                                             Templates::Rational<int> const& currentEditRate,
                                                             Templates::Rational<int> const& newEditRate);

} // namespace MXFIO
} // namespace Kavrel

#endif
