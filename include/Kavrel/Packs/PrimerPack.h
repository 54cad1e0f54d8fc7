#ifndef KAVREL_PACKS_PRIMERPACK_H
#define KAVREL_PACKS_PRIMERPACK_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UniversalLabel.h>

#include <utility>

namespace Kavrel
{
namespace DataIO
{
class DataSink;
}
namespace KLV
{
class Packet;
}

namespace Packs
{

/// The primer pack of a partition: the table from the 2-byte local tags used
/// in the header-metadata sets to the universal labels of their properties,
/// with the reverse lookup. Entries are kept and written in ascending tag
/// order. A pair that does not become a plain new entry (a repeated tag, or
/// a second tag for a known label) is also kept in a list of duplicates,
/// which is never written.
class KAVREL_API PrimerPack
{
    KAVREL_ALLOCATION_OPERATORS
public:
    typedef std::pair<Types::LocalTag, Types::UniversalLabel> Entry;

    /// Empty, BER width 4.
    PrimerPack();
    /// Reads a primer. Exceptions::InvalidKey for another key;
    /// Exceptions::InvalidLength for an entry length other than 18 (in a primer
    /// with entries) or a value too short for its entries.
    explicit PrimerPack(KLV::Packet& packet);
    PrimerPack(PrimerPack const& other);
    PrimerPack& operator=(PrimerPack const& other);
    ~PrimerPack();

    /// 06 0E 2B 34 02 05 01 01 0D 01 02 01 01 05 01 00.
    static KLV::Key const& key();

    /// Width of the BER length that serialize writes: as read, 4 for a new primer.
    unsigned char berLength() const;
    void berLength(unsigned char v);

    /// A new tag becomes an entry (the label map keeps the first tag of a
    /// label, a later one is also listed as a duplicate); a known tag keeps
    /// its first label and the pair is listed as a duplicate.
    void add(Types::LocalTag const& tag, Types::UniversalLabel const& label);
    /// Removes the label and the entry of the tag it names; false when the
    /// label is unknown. Duplicates and other tags of the label stay.
    bool remove(Types::UniversalLabel const& label);

    /// Number of entries.
    unsigned int count() const;
    /// The entry at position i in tag order; Exceptions::IndexOutOfBounds past
    /// the end.
    Entry at(unsigned int i) const;
    unsigned int countDuplicates() const;
    /// The duplicate at position i in arrival order; Exceptions::IndexOutOfBounds
    /// past the end.
    Entry atDuplicates(unsigned int i) const;

    /// The label of tag, or null.
    Types::UniversalLabel const* find(Types::LocalTag const& tag) const;
    /// The (first) tag of label, or null.
    Types::LocalTag const* find(Types::UniversalLabel const& label) const;

    /// 16 + berLength() + 8 + 18 x count().
    unsigned long long serializedSize() const;
    /// Writes the whole packet in one write; nothing is written when the
    /// value length does not fit berLength() bytes (Exceptions::InvalidFormat).
    void serialize(DataIO::DataSink& sink) const;

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

/// True when all 16 bytes are the primer pack key.
KAVREL_API bool isPrimerPack(KLV::Key const& key);

} // namespace Packs
} // namespace Kavrel

#endif
