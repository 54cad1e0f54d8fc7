#include <Kavrel/Platform/Logging.h>

#include <Tovrin/Framework/Logger.h>

Kavrel::Platform::LogSink Kavrel::Platform::setLogSink(LogSink sink)
{
    return Tovrin::Framework::GenericLogger::setSink(std::move(sink));
}
