#ifndef KAVREL_TYPES_VISITORS_SERIALIZATIONVISITOR_H
#define KAVREL_TYPES_VISITORS_SERIALIZATIONVISITOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Visitors/DelegateToBaseVisitor.h>

#include <vector>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

/// Appends the wire bytes of every visited simple value (references
/// included) to a byte vector that stays the caller's; collections append
/// nothing.
class KAVREL_API SerializationVisitor : public DelegateToBaseVisitor
{
public:
    explicit SerializationVisitor(std::vector<unsigned char>& bytes);
    ~SerializationVisitor() override;

    using DelegateToBaseVisitor::visit;
    void visit(Collection const& value) override;
    void visit(SimpleDataType const& value) override;

private:
    std::vector<unsigned char>& bytes_;
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
