#ifndef KAVREL_GENERICCONTAINER_SYSTEMMETADATAPACK_H
#define KAVREL_GENERICCONTAINER_SYSTEMMETADATAPACK_H

#include <Kavrel/DataIO/Slice.h>
#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>
#include <Kavrel/Types/UniversalLabel.h>
#include <Kavrel/Utils/TimeCode.h>

#include <memory>

namespace Kavrel
{
namespace DataIO
{
class SliceReader;
}

namespace GenericContainer
{

/// A SMPTE 12M time code as the system item packs it: byte 0 frames (with the
/// drop-frame and colour-frame flags), bytes 1 to 3 seconds, minutes and
/// hours in BCD (with the field phase and the binary-group flags in their
/// top bits), bytes 4 to 7 the eight binary groups, two to a byte.
struct Timecode12M
{
    unsigned char bytes[8];
};

/// A SMPTE 331M date/time stamp: its type (81h for a SMPTE 12M time code),
/// the time code, and eight bytes that stay zero here.
struct Timecode331M
{
    unsigned char stampType;
    Timecode12M timecode;
    unsigned char reserved[8];
};

/// Codes tc into out (all 8 bytes are written). A TimeCodeExtended also
/// brings its binary groups, their flags and the colour-frame flag; a plain
/// time code leaves them 0. Exceptions::Assertion when tc is undefined.
KAVREL_API void writeTimecode12M(Timecode12M& out, Utils::TimeCode const& tc);

/// Sets the stamp type to 81h and codes tc into the time code; the reserved
/// bytes are left as they are. Exceptions::Assertion when tc is undefined.
KAVREL_API void writeTimecode331M(Timecode331M& out, Utils::TimeCode const& tc);

/// The system metadata pack that opens the system item of a generic-container
/// content package: one 77-byte KLV packet (16-byte key, 83 00 00 39, and a
/// 57-byte value) with the content package rate, a continuity count, the
/// flags of the items present, an optional label and two time stamps.
///
/// The pack owns its 77 bytes in wire form and changes them in place, so a
/// writer sets the user time stamp, serializes and counts on with no other
/// work per content package. A pack read from a file keeps the value bytes as
/// read (also those it does not interpret); its key and length are always
/// written as the standard ones.
///
/// Bits set in the item bitmap by the label and time stamp setters stay set.
/// A rate that is none of 24, 25, 30, 48, 50, 60, 72, 75, 90, 96, 100 or 120
/// frames per second, or those times 1000/1001, is coded as rate code 0.
class KAVREL_API SystemMetadataPack
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// A pack for writing at the content package rate rate: value all zero
    /// but for the rate byte.
    explicit SystemMetadataPack(Templates::Rational<int> const& rate);
    /// A pack read from a file: reader stands at the first byte of the value
    /// (key and length already consumed) and exactly 57 bytes are taken.
    /// The package rate is decoded from the rate byte, 0/1 for an unknown
    /// rate code. Exceptions::NotEnoughData when fewer than 57 bytes remain
    /// (the reader then keeps them).
    explicit SystemMetadataPack(DataIO::SliceReader& reader);
    SystemMetadataPack(SystemMetadataPack const& other);
    SystemMetadataPack& operator=(SystemMetadataPack const& other);
    ~SystemMetadataPack();

    /// Always 77.
    unsigned long long serializedSize() const;

    /// The rate the pack was built for, or that its rate byte gave.
    Templates::Rational<int> const& packageRate() const;
    /// Takes rate as the package rate and codes the rate byte for it anew,
    /// as the writing constructor does; nothing else changes.
    void packageRate(Templates::Rational<int> const& rate);

    /// Sets the label-present bit and stores label.
    void universalLabel(Types::UniversalLabel const& label);
    /// The label field, whether the label-present bit is set or not.
    Types::UniversalLabel universalLabel() const;

    /// Sets the creation-stamp bit and codes tc into the creation stamp.
    /// Exceptions::Assertion for an undefined tc (the bit is then set).
    void creationTimecode(Utils::TimeCode const& tc);
    /// The creation stamp's time code at the package rate rounded up to
    /// whole frames; undefined when the creation-stamp bit is clear or the
    /// package rate gives no frame rate (rate code 0 read from a file). At
    /// 50 and 60 frames a second the frame digits are the frame pair and the
    /// field phase is read back, so every frame of a pair comes back.
    /// Exceptions::InvalidValue when the stamp holds labels or a drop-frame
    /// flag that the frame rate does not admit.
    Utils::TimeCode creationTimecode() const;
    /// The same for the user stamp and its bit.
    void userTimecode(Utils::TimeCode const& tc);
    Utils::TimeCode userTimecode() const;

    void pictureItem(bool present);
    bool pictureItem() const;
    void soundItem(bool present);
    bool soundItem() const;
    void dataItem(bool present);
    bool dataItem() const;
    void controlElement(bool present);
    bool controlElement() const;

    /// A copy of the 77 bytes in a new memory block.
    std::unique_ptr<DataIO::Slice> serialize() const;

    /// Counts on by one, 65535 wrapping to 0.
    void incrementContinuityCount();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
