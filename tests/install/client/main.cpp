#include <Kavrel/Kavrel.h>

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
