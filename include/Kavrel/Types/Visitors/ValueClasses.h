#ifndef KAVREL_TYPES_VISITORS_VALUECLASSES_H
#define KAVREL_TYPES_VISITORS_VALUECLASSES_H

// Forward declarations of every value class a visitor can be handed.

namespace Kavrel
{
namespace Types
{

class BaseType;
class SimpleDataType;
class Collection;
class Reference;
class UID;
class AUID;
class Array;
class Batch;
class Boolean;
class DataStream;
class DataValue;
class ISO7String;
class ISO8String;
class Int16;
class Int32;
class Int64;
class Int8;
class J2KCodingStyleDefault;
class J2KPictureComponent;
class J2KQuantisationDefault;
class Length;
class LocalTag;
class Orientation;
class Position;
class ProductVersion;
class RGBALayout;
class Rational;
class SignalStandard;
class StrongReference;
class Timestamp;
class UInt16;
class UInt32;
class UInt64;
class UInt8;
class UMID32;
class UMID64;
class UTF16;
class UTF16String;
class UTF8String;
class UUID;
class UniversalLabel;
class Unknown;
class VersionType;
class WeakReference;

} // namespace Types
} // namespace Kavrel

#endif
