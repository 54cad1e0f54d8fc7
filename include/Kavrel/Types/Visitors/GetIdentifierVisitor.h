#ifndef KAVREL_TYPES_VISITORS_GETIDENTIFIERVISITOR_H
#define KAVREL_TYPES_VISITORS_GETIDENTIFIERVISITOR_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/Identifiers/Identifier.h>
#include <Kavrel/Types/Visitors/Visitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

/// Records the value-type identifier of the visited value (UNKNOWN until a
/// value has been visited). Derived classes report their own identifier: a
/// Length is LENGTH, not INT64.
class KAVREL_API GetIdentifierVisitor : public Visitor
{
public:
    GetIdentifierVisitor();
    ~GetIdentifierVisitor() override;
    void visit(Array const& value) override;
    void visit(AUID const& value) override;
    void visit(Batch const& value) override;
    void visit(Boolean const& value) override;
    void visit(DataStream const& value) override;
    void visit(Int16 const& value) override;
    void visit(Int32 const& value) override;
    void visit(Int64 const& value) override;
    void visit(Int8 const& value) override;
    void visit(ISO7String const& value) override;
    void visit(ISO8String const& value) override;
    void visit(Length const& value) override;
    void visit(LocalTag const& value) override;
    void visit(Orientation const& value) override;
    void visit(Position const& value) override;
    void visit(ProductVersion const& value) override;
    void visit(Rational const& value) override;
    void visit(RGBALayout const& value) override;
    void visit(SignalStandard const& value) override;
    void visit(Timestamp const& value) override;
    void visit(UInt16 const& value) override;
    void visit(UInt32 const& value) override;
    void visit(UInt64 const& value) override;
    void visit(UInt8 const& value) override;
    void visit(UMID32 const& value) override;
    void visit(UMID64 const& value) override;
    void visit(UniversalLabel const& value) override;
    void visit(UTF16 const& value) override;
    void visit(UTF16String const& value) override;
    void visit(UTF8String const& value) override;
    void visit(UUID const& value) override;
    void visit(VersionType const& value) override;
    void visit(Unknown const& value) override;
    void visit(WeakReference const& value) override;
    void visit(StrongReference const& value) override;
    void visit(DataValue const& value) override;
    void visit(J2KPictureComponent const& value) override;
    void visit(J2KCodingStyleDefault const& value) override;
    void visit(J2KQuantisationDefault const& value) override;

    Identifiers::Identifier identifier() const;

private:
    Identifiers::Identifier identifier_;
};

} // namespace Visitors
} // namespace Types
} // namespace Kavrel

#endif
