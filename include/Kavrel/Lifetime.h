#ifndef KAVREL_LIFETIME_H
#define KAVREL_LIFETIME_H

#include <Kavrel/Export.h>

namespace Kavrel
{

/// The type of the exported object Kavrel_Lifetime_; constructing and
/// destroying it does nothing.
class KAVREL_API Lifetime
{
public:
    Lifetime();
    ~Lifetime();
};

} // namespace Kavrel

/// Exported under this plain (unmangled) name.
extern "C" KAVREL_API Kavrel::Lifetime Kavrel_Lifetime_;

#endif
