/*
 * Logs an exception's text at error level; what() runs inside the try too, so no failure on the
 * way leaves this noexcept function.
 */
#include <Kavrel/Exceptions/BaseException.h>

#include <Tovrin/Framework/Logger.h>

void Kavrel::Exceptions::reportUnthrown(BaseException const& fault) noexcept
{
    try
    {
        Tovrin::Framework::GenericLogger::Logger::getLogger("kavrel")->log(Tovrin::Framework::GenericLogger::LEVEL_ERROR,
                                                                      fault.what());
    }
    catch (...)
    {
        // Nothing is left to report with.
    }
}
