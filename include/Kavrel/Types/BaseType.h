#ifndef KAVREL_TYPES_BASETYPE_H
#define KAVREL_TYPES_BASETYPE_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Visitors/Visitable.h>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}

namespace Types
{

/// Root of every MXF value: it can be visited and written as its wire form.
class KAVREL_API BaseType : public Visitors::Visitable
{
public:
    ~BaseType() override {}
    virtual void serialize(DataIO::DataSink& sink) const = 0;
};

} // namespace Types
} // namespace Kavrel

#endif
