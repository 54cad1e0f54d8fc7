#ifndef KAVREL_TESTS_METAMETADATA_METAMETADATAFIXTURES_H
#define KAVREL_TESTS_METAMETADATA_METAMETADATAFIXTURES_H

// Labels, keys, tags and a value that counts its destructions, for the
// meta-dictionary tests.

#include <Kavrel/KLV/Key.h>
#include <Kavrel/Types/LocalTag.h>
#include <Kavrel/Types/UInt8.h>
#include <Kavrel/Types/UniversalLabel.h>

namespace MetaMetadataFixtures
{

/// A property label 06.0e.2b.34.01.01.01.02.06.01.01.04.01.00.<a>.<b>.
inline Kavrel::Types::UniversalLabel label(unsigned char a, unsigned char b = 0)
{
    unsigned char const bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x01, 0x01, 0x01, 0x02,
                                     0x06, 0x01, 0x01, 0x04, 0x01, 0x00, a, b};
    return Kavrel::Types::UniversalLabel(bytes);
}

/// A structural set key 06.0e.2b.34.02.53.01.<version>.0d.01.01.01.01.01.<id>.00.
inline Kavrel::KLV::Key setKey(unsigned char id, unsigned char version = 0x01)
{
    unsigned char const bytes[16] = {0x06, 0x0e, 0x2b, 0x34, 0x02, 0x53, 0x01, version,
                                     0x0d, 0x01, 0x01, 0x01, 0x01, 0x01, id,   0x00};
    return Kavrel::KLV::Key(bytes);
}

inline Kavrel::Types::LocalTag tag(unsigned char high, unsigned char low)
{
    unsigned char const bytes[2] = {high, low};
    return Kavrel::Types::LocalTag(bytes);
}

/// A value whose destructions are counted, so that a value destroyed twice
/// (or never) shows even without the sanitizers.
class CountedValue : public Kavrel::Types::UInt8
{
    KAVREL_ALLOCATION_OPERATORS
public:
    explicit CountedValue(unsigned char number) : Kavrel::Types::UInt8(number) { ++alive; }
    ~CountedValue() override { --alive; }

    static inline int alive = 0;
};

} // namespace MetaMetadataFixtures

#endif
