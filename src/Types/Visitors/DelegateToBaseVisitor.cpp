#include <Kavrel/Types/Visitors/DelegateToBaseVisitor.h>
#include <Kavrel/Types/Visitors/NonConstDelegateToBaseVisitor.h>

// The forwarding needs every value class complete, to convert a reference to
// its base.
#include <Kavrel/Types/AUID.h>
#include <Kavrel/Types/Boolean.h>
#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/DataValue.h>
#include <Kavrel/Types/ISO7String.h>
#include <Kavrel/Types/ISO8String.h>
#include <Kavrel/Types/Int16.h>
#include <Kavrel/Types/Int32.h>
#include <Kavrel/Types/Int64.h>
#include <Kavrel/Types/Int8.h>
#include <Kavrel/Types/J2KCodingStyleDefault.h>
#include <Kavrel/Types/J2KPictureComponent.h>
#include <Kavrel/Types/J2KQuantisationDefault.h>
#include <Kavrel/Types/Length.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/Orientation.h>
#include <Kavrel/Types/Position.h>
#include <Kavrel/Types/ProductVersion.h>
#include <Kavrel/Types/RGBALayout.h>
#include <Kavrel/Types/Rational.h>
#include <Kavrel/Types/SignalStandard.h>
#include <Kavrel/Types/StrongReference.h>
#include <Kavrel/Types/Timestamp.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt64.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UMID32.h>
#include <Kavrel/Types/UMID64.h>
#include <Kavrel/Types/UTF16.h>
#include <Kavrel/Types/UTF16String.h>
#include <Kavrel/Types/UTF8String.h>
#include <Kavrel/Types/UUID.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Types/Unknown.h>
#include <Kavrel/Types/VersionType.h>
#include <Kavrel/Types/WeakReference.h>
#include <Kavrel/Types/Reference.h>

#include <Kavrel/Types/Array.h>
#include <Kavrel/Types/Batch.h>
#include <Kavrel/Types/Collection.h>
#include <Kavrel/Types/SimpleDataType.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

DelegateToBaseVisitor::~DelegateToBaseVisitor() = default;
NonConstDelegateToBaseVisitor::~NonConstDelegateToBaseVisitor() = default;

void DelegateToBaseVisitor::visit(Array const& value)
{
    visit(static_cast<Collection const&>(value));
}

void DelegateToBaseVisitor::visit(AUID const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Batch const& value)
{
    visit(static_cast<Collection const&>(value));
}

void DelegateToBaseVisitor::visit(Boolean const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(DataStream const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Int16 const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Int32 const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Int64 const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Int8 const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(ISO7String const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(ISO8String const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Length const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(LocalTag const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Orientation const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Position const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(ProductVersion const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Rational const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(RGBALayout const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(SignalStandard const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Timestamp const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(UInt16 const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(UInt32 const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(UInt64 const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(UInt8 const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(UMID32 const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(UMID64 const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(UniversalLabel const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(UTF16 const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(UTF16String const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(UTF8String const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(UUID const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(VersionType const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Unknown const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(WeakReference const& value)
{
    visit(static_cast<Reference const&>(value));
}

void DelegateToBaseVisitor::visit(StrongReference const& value)
{
    visit(static_cast<Reference const&>(value));
}

void DelegateToBaseVisitor::visit(DataValue const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(J2KPictureComponent const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(J2KCodingStyleDefault const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(J2KQuantisationDefault const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void DelegateToBaseVisitor::visit(Reference const& value)
{
    visit(static_cast<SimpleDataType const&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Array& value)
{
    visit(static_cast<Collection&>(value));
}

void NonConstDelegateToBaseVisitor::visit(AUID& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Batch& value)
{
    visit(static_cast<Collection&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Boolean& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(DataStream& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Int16& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Int32& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Int64& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Int8& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(ISO7String& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(ISO8String& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Length& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(LocalTag& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Position& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(ProductVersion& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Rational& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Timestamp& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(UInt16& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(UInt32& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(UInt64& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(UInt8& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(UMID32& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(UMID64& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(UniversalLabel& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(UTF16& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(UTF16String& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(UTF8String& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(UUID& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(VersionType& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Unknown& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(WeakReference& value)
{
    visit(static_cast<Reference&>(value));
}

void NonConstDelegateToBaseVisitor::visit(StrongReference& value)
{
    visit(static_cast<Reference&>(value));
}

void NonConstDelegateToBaseVisitor::visit(RGBALayout& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Orientation& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(SignalStandard& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(DataValue& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(J2KPictureComponent& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(J2KCodingStyleDefault& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(J2KQuantisationDefault& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

void NonConstDelegateToBaseVisitor::visit(Reference& value)
{
    visit(static_cast<SimpleDataType&>(value));
}

} // namespace Visitors
} // namespace Types
} // namespace Kavrel
