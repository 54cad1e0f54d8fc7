#ifndef KAVREL_UTILS_STREAMOPERATORS_H
#define KAVREL_UTILS_STREAMOPERATORS_H

// Printers of keys, labels, UMIDs, rationals and time codes on narrow
// streams, for logs and diagnostics.

#include <Kavrel/Export.h>

#include <iosfwd>

namespace Kavrel
{
namespace KLV
{
class Key;
/// The dotted hexadecimal form.
KAVREL_API std::ostream& operator<<(std::ostream& out, Key const& key);
} // namespace KLV

namespace Types
{
class UniversalLabel;
class UMID32;
class Rational;
/// The dotted hexadecimal form.
KAVREL_API std::ostream& operator<<(std::ostream& out, UniversalLabel const& label);
/// The dotted hexadecimal form.
KAVREL_API std::ostream& operator<<(std::ostream& out, UMID32 const& umid);
/// numerator "/" denominator, each printed as the stream prints an int.
KAVREL_API std::ostream& operator<<(std::ostream& out, Rational const& rational);
} // namespace Types

namespace Utils
{
class TimeCode;
/// toString(true, true) of the time code.
KAVREL_API std::ostream& operator<<(std::ostream& out, TimeCode const& timeCode);
} // namespace Utils

} // namespace Kavrel

#endif
