#ifndef KAVREL_PROTECTED_GENERICCONTAINER_MULTIPLEXER_FRAMEWORKER_IMPL_H
#define KAVREL_PROTECTED_GENERICCONTAINER_MULTIPLEXER_FRAMEWORKER_IMPL_H

#include "GenericContainer/BaseWorkerImpl.h"

#include <Kavrel/GenericContainer/ContainerData.h>
#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace GenericContainer
{
namespace Multiplexer
{

/// The content package engine started for frame wrapping: fill items take
/// the container's BER width (at least 4 bytes), the time code track is set up from the
/// reference analyzer's first time code and the shortest known duration,
/// and every track starts at the precharge.
class FrameWorker_impl : public BaseWorkerImpl
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit FrameWorker_impl(ContainerData const& data);
    ~FrameWorker_impl() override;

    /// The engine's copy of the container data, as the multiplexer set it up.
    ContainerData const& containerData() const { return data_; }
    /// The key-and-length size of the engine's fill items.
    unsigned int fillKLLength() const { return klLength_; }

    /// The key and length of a fill item for elements of BER width
    /// lengthOfLength: that width, but never below 4 bytes, so that a fill
    /// of a whole KAG still has a length that fits.
    static unsigned int fillKLLength(unsigned char lengthOfLength)
    {
        return 16u + (lengthOfLength < 4 ? 4u : lengthOfLength);
    }
};

} // namespace Multiplexer
} // namespace GenericContainer
} // namespace Kavrel

#endif
