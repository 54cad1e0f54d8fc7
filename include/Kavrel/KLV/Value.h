#ifndef KAVREL_KLV_VALUE_H
#define KAVREL_KLV_VALUE_H

#include <Kavrel/DataIO/BoundedDataSource.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>

namespace Kavrel
{
namespace KLV
{

/// A bounded view on the next bytes of a source: the bytes of one KLV value.
/// It reads straight from the source and copies nothing; destroying it skips
/// whatever is left of the value, so that the source ends up after it.
class KAVREL_API Value : public DataIO::BoundedDataSource
{
    KAVREL_ALLOCATION_OPERATORS
public:
    /// The view over the next length bytes of source; nothing is read.
    Value(DataIO::DataSource& source, unsigned long long length);
    ~Value() override;
    Value(Value const&) = delete;
    Value& operator=(Value const&) = delete;

    /// The source's absolute offset (not relative to the value's start).
    unsigned long long absoluteOffset() const override;
    bool endOfStream() const override;
    unsigned long long read(unsigned char* buffer, unsigned long long size) override;
    unsigned long long skip(unsigned long long size) override;
    unsigned long long remaining() const override;
    unsigned long long discard() override;

    /// The length given at construction.
    unsigned long long totalLength() const;
    /// Reads exactly howMuch bytes, or throws Exceptions::InvalidLength
    /// carrying the bytes read so far.
    void readValue(unsigned char* buffer, unsigned long long howMuch);

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace KLV
} // namespace Kavrel

#endif
