#include <Kavrel/Kavrel.h>
// One header of each MXFIO road, where the package installs it.
#include <Kavrel/MXFIO/Reading/Reader2.h>
#include <Kavrel/MXFIO/Seeking/Seeker.h>
#include <Kavrel/MXFIO/Writing/Creator.h>

#include <cstdio>

int main()
{
    try
    {
        throw Kavrel::Exceptions::NotFound(L"probe", __FILE__, __LINE__);
    }
    catch (Kavrel::Exceptions::BaseException const& e)
    {
        if (e.errorCode() != 31)
            return 1;
        std::printf("%ls\n", e.what());
    }
    return 0;
}
