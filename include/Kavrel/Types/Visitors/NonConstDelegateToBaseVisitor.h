#ifndef KAVREL_TYPES_VISITORS_NONCONSTDELEGATETOBASEVISITOR_H
#define KAVREL_TYPES_VISITORS_NONCONSTDELEGATETOBASEVISITOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Visitors/NonConstNullVisitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

/// Routes every typed visit to the visit of a base class: arrays and batches
/// to visit(Collection), references to visit(Reference), every other value to
/// visit(SimpleDataType). visit(Reference) itself passes on to
/// visit(SimpleDataType) unless a subclass overrides it; any typed overload
/// may be overridden to treat one class apart.
class KAVREL_API NonConstDelegateToBaseVisitor : public NonConstNullVisitor
{
public:
    ~NonConstDelegateToBaseVisitor() override;
    using NonConstNullVisitor::visit;
    void visit(Array& value) override;
    void visit(AUID& value) override;
    void visit(Batch& value) override;
    void visit(Boolean& value) override;
    void visit(DataStream& value) override;
    void visit(Int16& value) override;
    void visit(Int32& value) override;
    void visit(Int64& value) override;
    void visit(Int8& value) override;
    void visit(ISO7String& value) override;
    void visit(ISO8String& value) override;
    void visit(Length& value) override;
    void visit(LocalTag& value) override;
    void visit(Position& value) override;
    void visit(ProductVersion& value) override;
    void visit(Rational& value) override;
    void visit(Timestamp& value) override;
    void visit(UInt16& value) override;
    void visit(UInt32& value) override;
    void visit(UInt64& value) override;
    void visit(UInt8& value) override;
    void visit(UMID32& value) override;
    void visit(UMID64& value) override;
    void visit(UniversalLabel& value) override;
    void visit(UTF16& value) override;
    void visit(UTF16String& value) override;
    void visit(UTF8String& value) override;
    void visit(UUID& value) override;
    void visit(VersionType& value) override;
    void visit(Unknown& value) override;
    void visit(WeakReference& value) override;
    void visit(StrongReference& value) override;
    void visit(RGBALayout& value) override;
    void visit(Orientation& value) override;
    void visit(SignalStandard& value) override;
    void visit(DataValue& value) override;
    void visit(J2KPictureComponent& value) override;
    void visit(J2KCodingStyleDefault& value) override;
    void visit(J2KQuantisationDefault& value) override;
    virtual void visit(Collection& value) = 0;
    virtual void visit(SimpleDataType& value) = 0;
    virtual void visit(Reference& value);
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
