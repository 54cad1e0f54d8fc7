#include <Kavrel/Types/Visitors/NonConstNullVisitor.h>
#include <Kavrel/Types/Visitors/NullVisitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

NullVisitor::~NullVisitor() = default;
NonConstNullVisitor::~NonConstNullVisitor() = default;

void NullVisitor::visit(Array const&) {}
void NullVisitor::visit(AUID const&) {}
void NullVisitor::visit(Batch const&) {}
void NullVisitor::visit(Boolean const&) {}
void NullVisitor::visit(DataStream const&) {}
void NullVisitor::visit(Int16 const&) {}
void NullVisitor::visit(Int32 const&) {}
void NullVisitor::visit(Int64 const&) {}
void NullVisitor::visit(Int8 const&) {}
void NullVisitor::visit(ISO7String const&) {}
void NullVisitor::visit(ISO8String const&) {}
void NullVisitor::visit(Length const&) {}
void NullVisitor::visit(LocalTag const&) {}
void NullVisitor::visit(Orientation const&) {}
void NullVisitor::visit(Position const&) {}
void NullVisitor::visit(ProductVersion const&) {}
void NullVisitor::visit(Rational const&) {}
void NullVisitor::visit(RGBALayout const&) {}
void NullVisitor::visit(SignalStandard const&) {}
void NullVisitor::visit(Timestamp const&) {}
void NullVisitor::visit(UInt16 const&) {}
void NullVisitor::visit(UInt32 const&) {}
void NullVisitor::visit(UInt64 const&) {}
void NullVisitor::visit(UInt8 const&) {}
void NullVisitor::visit(UMID32 const&) {}
void NullVisitor::visit(UMID64 const&) {}
void NullVisitor::visit(UniversalLabel const&) {}
void NullVisitor::visit(UTF16 const&) {}
void NullVisitor::visit(UTF16String const&) {}
void NullVisitor::visit(UTF8String const&) {}
void NullVisitor::visit(UUID const&) {}
void NullVisitor::visit(VersionType const&) {}
void NullVisitor::visit(Unknown const&) {}
void NullVisitor::visit(WeakReference const&) {}
void NullVisitor::visit(StrongReference const&) {}
void NullVisitor::visit(DataValue const&) {}
void NullVisitor::visit(J2KPictureComponent const&) {}
void NullVisitor::visit(J2KCodingStyleDefault const&) {}
void NullVisitor::visit(J2KQuantisationDefault const&) {}

void NonConstNullVisitor::visit(Array&) {}
void NonConstNullVisitor::visit(AUID&) {}
void NonConstNullVisitor::visit(Batch&) {}
void NonConstNullVisitor::visit(Boolean&) {}
void NonConstNullVisitor::visit(DataStream&) {}
void NonConstNullVisitor::visit(Int16&) {}
void NonConstNullVisitor::visit(Int32&) {}
void NonConstNullVisitor::visit(Int64&) {}
void NonConstNullVisitor::visit(Int8&) {}
void NonConstNullVisitor::visit(ISO7String&) {}
void NonConstNullVisitor::visit(ISO8String&) {}
void NonConstNullVisitor::visit(Length&) {}
void NonConstNullVisitor::visit(LocalTag&) {}
void NonConstNullVisitor::visit(Position&) {}
void NonConstNullVisitor::visit(ProductVersion&) {}
void NonConstNullVisitor::visit(Rational&) {}
void NonConstNullVisitor::visit(Timestamp&) {}
void NonConstNullVisitor::visit(UInt16&) {}
void NonConstNullVisitor::visit(UInt32&) {}
void NonConstNullVisitor::visit(UInt64&) {}
void NonConstNullVisitor::visit(UInt8&) {}
void NonConstNullVisitor::visit(UMID32&) {}
void NonConstNullVisitor::visit(UMID64&) {}
void NonConstNullVisitor::visit(UniversalLabel&) {}
void NonConstNullVisitor::visit(UTF16&) {}
void NonConstNullVisitor::visit(UTF16String&) {}
void NonConstNullVisitor::visit(UTF8String&) {}
void NonConstNullVisitor::visit(UUID&) {}
void NonConstNullVisitor::visit(VersionType&) {}
void NonConstNullVisitor::visit(Unknown&) {}
void NonConstNullVisitor::visit(WeakReference&) {}
void NonConstNullVisitor::visit(StrongReference&) {}
void NonConstNullVisitor::visit(RGBALayout&) {}
void NonConstNullVisitor::visit(Orientation&) {}
void NonConstNullVisitor::visit(SignalStandard&) {}
void NonConstNullVisitor::visit(DataValue&) {}
void NonConstNullVisitor::visit(J2KPictureComponent&) {}
void NonConstNullVisitor::visit(J2KCodingStyleDefault&) {}
void NonConstNullVisitor::visit(J2KQuantisationDefault&) {}

} // namespace Visitors
} // namespace Types
} // namespace Kavrel
