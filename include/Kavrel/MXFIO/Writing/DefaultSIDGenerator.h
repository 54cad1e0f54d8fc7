#ifndef KAVREL_MXFIO_WRITING_DEFAULTSIDGENERATOR_H
#define KAVREL_MXFIO_WRITING_DEFAULTSIDGENERATOR_H

#include <Kavrel/Export.h>
#include <Kavrel/MXFIO/Writing/AbstractSIDGenerator.h>
#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace MXFIO
{

/// The numbering a pull creator starts with: BodySID 2n - 1 and IndexSID
/// 2n in unsigned 32-bit arithmetic, so the first stream gets 1 and 2, the
/// second 3 and 4. No data.
class KAVREL_API DefaultSIDGenerator : public AbstractSIDGenerator
{
    KAVREL_ALLOCATION_OPERATORS
public:
    DefaultSIDGenerator();
    ~DefaultSIDGenerator() override;

    unsigned int bodySID(unsigned int n) override;
    unsigned int indexSID(unsigned int n) override;
};

} // namespace MXFIO
} // namespace Kavrel

#endif
