/*
 * Creates one global object whose constructor and destructor bodies are empty.
 */
#include <Kavrel/Lifetime.h>

namespace Kavrel
{

Lifetime::Lifetime() {}

Lifetime::~Lifetime() {}

} // namespace Kavrel

Kavrel::Lifetime Kavrel_Lifetime_;
