#ifndef KAVREL_METADATA_DARKMETADATASET_H
#define KAVREL_METADATA_DARKMETADATASET_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}
namespace KLV
{
class Packet;
class Value;
} // namespace KLV

namespace Metadata
{

/// A header-metadata set kept as the bytes it was read with: its key, the
/// width of its BER length and its value, none of them interpreted. It is
/// written back byte for byte, the BER length in the width it was read with
/// even where a shorter form would do. Owns its value: a slice onto a memory
/// block of its own, so that the source it was read from may go. Not
/// copyable.
class KAVREL_API DarkMetadataSet
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// Reads what is left of the packet's value; see the constructor below.
    explicit DarkMetadataSet(KLV::Packet& packet);
    /// Reads what is left of value. The bytes are taken in steps as they
    /// arrive, so memory follows what the source delivers, never the length
    /// announced. A value that ends before its length throws
    /// Exceptions::InvalidLength carrying every byte read: nothing is kept
    /// of a set that was cut off. Exceptions::BadAlloc when there is no
    /// memory for the bytes.
    /// berLength is not checked here: serialize refuses a width it cannot
    /// write.
    DarkMetadataSet(KLV::Key const& key, unsigned char berLength, KLV::Value& value);
    ~DarkMetadataSet();
    DarkMetadataSet(DarkMetadataSet const&) = delete;
    DarkMetadataSet& operator=(DarkMetadataSet const&) = delete;

    KLV::Key const& key() const;
    /// The width in bytes of the BER length, as read; the one written.
    unsigned char berLength() const;
    /// The value bytes; never null (an empty slice for an empty value).
    DataIO::Slice const* value() const;
    /// Takes slice over as the value, releasing the one held (unless it is
    /// the same). The BER width stays, so a longer value must still fit it.
    /// Exceptions::Assertion for a null slice.
    void value(std::unique_ptr<DataIO::Slice> slice);

    /// Writes the key, the value's size as a BER length of exactly
    /// berLength() bytes, and the value. Exceptions::Assertion for a width
    /// of 0, and the BER coder's Exceptions::InvalidFormat for a length the
    /// width cannot hold or a width above 9: the key is then already
    /// written.
    void serialize(DataIO::DataSink& sink) const;
    /// 16 + berLength() + the value's size.
    unsigned long long serializedSize() const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace Metadata
} // namespace Kavrel

#endif
