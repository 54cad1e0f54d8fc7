#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/Visitors/NonConstVisitor.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{

Batch::Batch(int elementSize) : Collection(elementSize) {}
Batch::Batch(KLV::Value& value, Identifiers::Identifier elementId) : Collection(value, elementId) {}
Batch::Batch(Batch const& other) : Collection(other) {}
Batch::~Batch() = default;

Batch& Batch::operator=(Batch const& other)
{
    Collection::operator=(other);
    return *this;
}

void Batch::accept(Visitors::Visitor& visitor) const
{
    visitor.visit(*this);
}

void Batch::accept(Visitors::NonConstVisitor& visitor)
{
    visitor.visit(*this);
}

std::unique_ptr<Collection> Batch::clone() const
{
    return std::unique_ptr<Collection>(new Batch(*this));
}

} // namespace Types
} // namespace Kavrel
