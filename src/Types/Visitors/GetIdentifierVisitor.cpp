#include <Kavrel/Types/Visitors/GetIdentifierVisitor.h>

namespace Kavrel
{
namespace Types
{
namespace Visitors
{

GetIdentifierVisitor::GetIdentifierVisitor() : identifier_(Identifiers::UNKNOWN) {}
GetIdentifierVisitor::~GetIdentifierVisitor() = default;

Identifiers::Identifier GetIdentifierVisitor::identifier() const
{
    return identifier_;
}

void GetIdentifierVisitor::visit(Array const&)
{
    identifier_ = Identifiers::ARRAY;
}
void GetIdentifierVisitor::visit(AUID const&)
{
    identifier_ = Identifiers::AUID;
}
void GetIdentifierVisitor::visit(Batch const&)
{
    identifier_ = Identifiers::BATCH;
}
void GetIdentifierVisitor::visit(Boolean const&)
{
    identifier_ = Identifiers::BOOLEAN;
}
void GetIdentifierVisitor::visit(DataStream const&)
{
    identifier_ = Identifiers::DATA_STREAM;
}
void GetIdentifierVisitor::visit(Int16 const&)
{
    identifier_ = Identifiers::INT16;
}
void GetIdentifierVisitor::visit(Int32 const&)
{
    identifier_ = Identifiers::INT32;
}
void GetIdentifierVisitor::visit(Int64 const&)
{
    identifier_ = Identifiers::INT64;
}
void GetIdentifierVisitor::visit(Int8 const&)
{
    identifier_ = Identifiers::INT8;
}
void GetIdentifierVisitor::visit(ISO7String const&)
{
    identifier_ = Identifiers::ISO7_BIT_CHAR_STRING;
}
void GetIdentifierVisitor::visit(ISO8String const&)
{
    identifier_ = Identifiers::ISO8_BIT_CHAR_STRING;
}
void GetIdentifierVisitor::visit(Length const&)
{
    identifier_ = Identifiers::LENGTH;
}
void GetIdentifierVisitor::visit(LocalTag const&)
{
    identifier_ = Identifiers::LOCAL_TAG;
}
void GetIdentifierVisitor::visit(Orientation const&)
{
    identifier_ = Identifiers::ORIENTATION;
}
void GetIdentifierVisitor::visit(Position const&)
{
    identifier_ = Identifiers::POSITION;
}
void GetIdentifierVisitor::visit(ProductVersion const&)
{
    identifier_ = Identifiers::PRODUCT_VERSION_TYPE;
}
void GetIdentifierVisitor::visit(Rational const&)
{
    identifier_ = Identifiers::RATIONAL;
}
void GetIdentifierVisitor::visit(RGBALayout const&)
{
    identifier_ = Identifiers::RGBA_LAYOUT;
}
void GetIdentifierVisitor::visit(SignalStandard const&)
{
    identifier_ = Identifiers::SIGNAL_STANDARD;
}
void GetIdentifierVisitor::visit(Timestamp const&)
{
    identifier_ = Identifiers::TIMESTAMP_TYPE;
}
void GetIdentifierVisitor::visit(UInt16 const&)
{
    identifier_ = Identifiers::UINT16;
}
void GetIdentifierVisitor::visit(UInt32 const&)
{
    identifier_ = Identifiers::UINT32;
}
void GetIdentifierVisitor::visit(UInt64 const&)
{
    identifier_ = Identifiers::UINT64;
}
void GetIdentifierVisitor::visit(UInt8 const&)
{
    identifier_ = Identifiers::UINT8;
}
void GetIdentifierVisitor::visit(UMID32 const&)
{
    identifier_ = Identifiers::UMID32;
}
void GetIdentifierVisitor::visit(UMID64 const&)
{
    identifier_ = Identifiers::UMID64;
}
void GetIdentifierVisitor::visit(UniversalLabel const&)
{
    identifier_ = Identifiers::UL;
}
void GetIdentifierVisitor::visit(UTF16 const&)
{
    identifier_ = Identifiers::UTF16;
}
void GetIdentifierVisitor::visit(UTF16String const&)
{
    identifier_ = Identifiers::UTF16_CHAR_STRING;
}
void GetIdentifierVisitor::visit(UTF8String const&)
{
    identifier_ = Identifiers::UTF8_CHAR_STRING;
}
void GetIdentifierVisitor::visit(UUID const&)
{
    identifier_ = Identifiers::UUID;
}
void GetIdentifierVisitor::visit(VersionType const&)
{
    identifier_ = Identifiers::VERSION_TYPE;
}
void GetIdentifierVisitor::visit(Unknown const&)
{
    identifier_ = Identifiers::UNKNOWN;
}
void GetIdentifierVisitor::visit(WeakReference const&)
{
    identifier_ = Identifiers::WEAK_REFERENCE;
}
void GetIdentifierVisitor::visit(StrongReference const&)
{
    identifier_ = Identifiers::STRONG_REFERENCE;
}
void GetIdentifierVisitor::visit(DataValue const&)
{
    identifier_ = Identifiers::DATA_VALUE;
}
void GetIdentifierVisitor::visit(J2KPictureComponent const&)
{
    identifier_ = Identifiers::J2K_PICTURE_COMPONENT_TYPE;
}
void GetIdentifierVisitor::visit(J2KCodingStyleDefault const&)
{
    identifier_ = Identifiers::J2K_CODING_STYLE_DEFAULT;
}
void GetIdentifierVisitor::visit(J2KQuantisationDefault const&)
{
    identifier_ = Identifiers::J2K_QUANTISATION_DEFAULT;
}

} // namespace Visitors
} // namespace Types
} // namespace Kavrel
