/*
 * Gives the class's defaulted destructor its single out-of-line definition, in this translation
 * unit.
 */
#include <Kavrel/GenericContainer/GenericContainerIndexTableGenerator.h>

namespace Kavrel
{
namespace GenericContainer
{

GenericContainerIndexTableGenerator::~GenericContainerIndexTableGenerator() = default;

} // namespace GenericContainer
} // namespace Kavrel
