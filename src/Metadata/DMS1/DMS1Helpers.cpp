#include <Kavrel/Metadata/DMS1/DMS1Helpers.h>

namespace Kavrel
{
namespace Metadata
{
namespace DMS1
{

std::wstring clipKindToWString(ClipFrameworkClipKind kind)
{
    switch (kind)
    {
    case CLIPKIND_STILL:
        return L"Still";
    case CLIPKIND_GRAPHIC:
        return L"Graphic";
    case CLIPKIND_MOVING_PICTURES:
        return L"Moving Pictures";
    case CLIPKIND_SOUND:
        return L"Sound";
    case CLIPKIND_OTHER:
        return L"Other";
    }
    return L"Unknown";
}

} // namespace DMS1
} // namespace Metadata
} // namespace Kavrel
