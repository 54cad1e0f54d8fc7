/*
 * Prints keys, labels, UMIDs, rationals and time codes as narrow text, mostly by converting the
 * result of toString(). Each operator sits in the namespace of its type, so argument-dependent
 * lookup finds it.
 */
#include <Kavrel/Utils/StreamOperators.h>

#include <Kavrel/KLV/Key.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/StringConversion.h>
#include <Kavrel/Utils/TimeCode.h>

#include <ostream>

namespace Kavrel
{
namespace KLV
{

std::ostream& operator<<(std::ostream& out, Key const& key)
{
    return out << Utils::wstringToString(key.toString(Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
}

} // namespace KLV

namespace Types
{

std::ostream& operator<<(std::ostream& out, UniversalLabel const& label)
{
    return out << Utils::wstringToString(label.toString(STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
}

std::ostream& operator<<(std::ostream& out, UMID32 const& umid)
{
    return out << Utils::wstringToString(umid.toString(STRING_REPRESENTATION_DOTTED_HEXADECIMAL));
}

std::ostream& operator<<(std::ostream& out, Rational const& rational)
{
    // Written as stored, without reducing or dividing.
    return out << rational.numerator() << "/" << rational.denominator();
}

} // namespace Types

namespace Utils
{

std::ostream& operator<<(std::ostream& out, TimeCode const& timeCode)
{
    // Both flags are on, so the drop-frame mark and field phase are shown where they apply; an
    // undefined time code prints dashes.
    return out << wstringToString(timeCode.toString(true, true));
}

} // namespace Utils
} // namespace Kavrel
