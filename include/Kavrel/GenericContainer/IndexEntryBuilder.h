#ifndef KAVREL_GENERICCONTAINER_INDEXENTRYBUILDER_H
#define KAVREL_GENERICCONTAINER_INDEXENTRYBUILDER_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>
#include <Kavrel/Templates/Pimpl.h>
#include <Kavrel/Templates/Rational.h>

namespace Kavrel
{
namespace MXFIO
{
class IndexTableGenerator;
}

namespace GenericContainer
{

/// Makes the one index entry per content package that a variable-size
/// container's index needs, and hands it to the index table generator. Per
/// content package the wrapping engine calls prepareNewEntry, then for its
/// elements the three process operations, then appendIndexEntry.
///
/// For essence with reordered pictures it first estimates each entry's
/// temporal offset from the picture's temporal reference; once a group of
/// reordered pictures is complete it rewrites the temporal offsets of the
/// group's entries where the generator stores them (a DefaultIndexTableGenerator
/// is told how many stored entries may still change, and holds back the
/// segments holding them until the group closes or endOfEssence). Key-frame
/// counting, the open group and the group of references run across content
/// packages and segments.
///
/// Borrows the generator; owns only the entry under way. Works only with a
/// GenericContainerIndexTableGenerator: without one every operation does
/// nothing. With one, Exceptions::Assertion when an element contributes, or
/// appendIndexEntry is called, before prepareNewEntry, and when a group
/// reaches back to entries the generator no longer keeps. Used from one thread.
class KAVREL_API IndexEntryBuilder
{
    KAVREL_ALLOCATION_OPERATORS
public:
    IndexEntryBuilder();
    virtual ~IndexEntryBuilder();
    IndexEntryBuilder(IndexEntryBuilder const&) = delete;
    IndexEntryBuilder& operator=(IndexEntryBuilder const&) = delete;

    /// Keeps generator when it is a GenericContainerIndexTableGenerator, else
    /// none.
    void indexTableGenerator(MXFIO::IndexTableGenerator* generator);
    /// Begins the entry of a content package at streamOffset (flags 0x80,
    /// both offsets 0) with room for the generator's slice and position-table
    /// counts.
    void prepareNewEntry(unsigned long long streamOffset);
    /// Hands a copy of the entry to the generator; the builder keeps its own.
    void appendIndexEntry();
    /// When add: appends one slice offset, while the generator's slice count
    /// allows: offset - fillSize for segments of type VBE_FILL (the slice
    /// begins at the fill), else offset.
    void processAnalyzerIndexEntrySliceOffset(bool add, unsigned int fillSize, unsigned int& offset);
    /// When add: appends the position-table value (a + b) - position / rate
    /// when a + b < limit, else 0/1.
    void processIndexEntryTemporalOffset(unsigned long long position, bool add,
                                         Templates::Rational<long long> const& a,
                                         Templates::Rational<long long> const& b,
                                         Templates::Rational<long long> const& limit,
                                         Templates::Rational<int> const& rate);
    /// For the element with temporal dependencies: the entry's flags,
    /// key-frame offset and temporal offset from the edit unit's index flags
    /// and temporal reference (its place in display order within its group
    /// of pictures); corrects the entries of a group once it is complete.
    void processAnalyzerIndexEntry(unsigned long long position, bool temporalDependencies, unsigned char flags,
                                   signed char temporalReference);
    /// The container's essence has ended; called once, before the writer asks
    /// for the index of the partitions after the last essence. The group of
    /// reordered pictures still open is complete as it stands and gets its
    /// temporal offsets, and the generator holds back no segment any more: an
    /// index that goes into a partition before the footer (no index in the last
    /// partition, or the remaining index of one of several containers) then
    /// carries the last entries too. Exceptions::Assertion as for any
    /// correction.
    void endOfEssence();

    class Impl;

private:
    Templates::Pimpl<Impl> impl_;
};

} // namespace GenericContainer
} // namespace Kavrel

#endif
