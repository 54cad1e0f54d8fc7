#ifndef KAVREL_GENERICCONTAINER_SEQUENTIALTIMECODECOMMON_H
#define KAVREL_GENERICCONTAINER_SEQUENTIALTIMECODECOMMON_H

#include <Kavrel/Export.h>

namespace Kavrel
{
namespace GenericContainer
{

/// The counting of the sequential time code providers: the start time code
/// first, then one frame more at each step, under the time code's own frame
/// rate and drop-frame rule. T is the time code type, P the provider
/// interface implemented. A time code that is not defined fails at the
/// second step, when it is advanced (Exceptions::Assertion).
///
/// The provider never ends and never rewinds. For a Utils::TimeCodeExtended
/// only the time code part moves: binary groups and colour-frame flag travel
/// unchanged.
template <class T, class P>
class KAVREL_API SequentialTimeCodeCommon : public P
{
public:
    /// Starts at a copy of start.
    explicit SequentialTimeCodeCommon(T const& start) : current_(start), firstCall_(true) {}
    ~SequentialTimeCodeCommon() override {}

    /// Does nothing.
    void roundedFrameRate(unsigned char) override {}

    /// The sequence step: the start value on the first call, else the
    /// previous value advanced by one frame.
    virtual T nextTimeCodeCommon()
    {
        if (firstCall_)
            firstCall_ = false;
        else
            ++current_;
        return current_;
    }

private:
    T current_;
    bool firstCall_;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
