#ifndef KAVREL_DATAIO_BLOCKFACTORY_H
#define KAVREL_DATAIO_BLOCKFACTORY_H

#include <Kavrel/DataIO/Block.h>
#include <Kavrel/DataIO/BlockHolder.h>
#include <Kavrel/Export.h>

namespace Kavrel
{
namespace DataIO
{

/// Makes blocks.
class KAVREL_API BlockFactory
{
public:
    virtual ~BlockFactory() {}
    /// A new block of exactly size bytes whose reference count is 1.
    virtual BlockHolder create(unsigned long long size) = 0;
};

} // namespace DataIO
} // namespace Kavrel

#endif
