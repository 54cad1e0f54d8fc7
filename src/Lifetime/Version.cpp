/*
 * Reports the version as separate numbers and as one wide string, all taken from constants private
 * to this source.
 */
#include <Kavrel/Version.h>

namespace Kavrel
{

namespace
{

Platform::UInt16 const versionMajor = 4;
Platform::UInt16 const versionMinor = 5;
Platform::UInt16 const versionPatch = 18;
Platform::UInt16 const versionBuild = 0;
Platform::Int32 const versionReleaseVersion = 3;
// Written out separately from the numbers above, so a change to one of them has to be repeated
// here.
wchar_t const versionVersionString[] = L"4.5.18.0";

} // namespace

unsigned short Version::major()
{
    return versionMajor;
}

unsigned short Version::minor()
{
    return versionMinor;
}

unsigned short Version::patch()
{
    return versionPatch;
}

unsigned short Version::build()
{
    return versionBuild;
}

Platform::Int32 Version::releaseVersion()
{
    return versionReleaseVersion;
}

wchar_t const* Version::versionString()
{
    return versionVersionString;
}

} // namespace Kavrel
