#ifndef KAVREL_MXFIO_READING_CONTENTSTORAGEPROFILE_H
#define KAVREL_MXFIO_READING_CONTENTSTORAGEPROFILE_H

#include <Kavrel/Export.h>
#include <Kavrel/Platform/Allocation.h>

namespace Kavrel
{
namespace Types
{
class UniversalLabel;
}

namespace MXFIO
{

class CustomElementReaderFactory;

/// What only the client knows about the files it reads: edit units per
/// body partition, how far back from the end of a growing file its last
/// partition may lie, how often to rescan a growing file, which unusual
/// data definitions carry essence, whether the durations of a growing
/// file are to be trusted and whether index tables are to be used. Every
/// query answers through its out-parameter and says how sure it is; with
/// KNOWLEDGESTATUS_UNKNOWN the out-parameter keeps what the caller put
/// there.
///
/// Shared by the readers that receive it (Templates::SharedPtr); it owns
/// the factory it offers.
class KAVREL_API ContentStorageProfile
{
    KAVREL_ALLOCATION_OPERATORS
public:
    enum KnowledgeStatus
    {
        KNOWLEDGESTATUS_UNKNOWN = 0,
        KNOWLEDGESTATUS_ESTIMATE = 1,
        KNOWLEDGESTATUS_ABSOLUTE = 2
    };

    ContentStorageProfile() {}
    virtual ~ContentStorageProfile() {}

    /// Edit units of the essence container that every body partition holds.
    virtual KnowledgeStatus editUnitsPerPartition(unsigned long long* editUnits) const = 0;
    /// Kept for clients that implement it; the library never asks it.
    virtual KnowledgeStatus reservedQuery(unsigned long long* value) const = 0;
    /// Bytes before the end of a file searched backwards for its last partition.
    virtual KnowledgeStatus lastPartitionSearchRange(unsigned long long* bytes) const = 0;
    /// The least time between two searches of a growing file for new partitions.
    virtual KnowledgeStatus rescanInterval(unsigned int* milliseconds) const = 0;
    /// A factory asked first for every element reader, or null (the
    /// default); the profile keeps it.
    virtual CustomElementReaderFactory* customElementReaderFactory() { return nullptr; }
    /// Whether a track of this data definition carries essence; the default
    /// does not know.
    virtual KnowledgeStatus isEssenceDataDefinition(Types::UniversalLabel const& dataDefinition,
                                                    bool* isEssence) const
    {
        (void)dataDefinition;
        (void)isEssence;
        return KNOWLEDGESTATUS_UNKNOWN;
    }
    /// Whether the clip durations of a growing file are to be ignored; the
    /// default trusts them (false, certain), and does not know for null.
    virtual KnowledgeStatus ignoreOriginalDuration(bool* ignore) const
    {
        if (ignore == nullptr)
            return KNOWLEDGESTATUS_UNKNOWN;
        *ignore = false;
        return KNOWLEDGESTATUS_ABSOLUTE;
    }
    /// Whether the index tables are to be ignored, so that a file whose index
    /// is wrong is read by walking the elements of its body in file order
    /// (seeking then reaches only the start). Asked once by each
    /// content-storage reader while it is built, before the index is first
    /// used; a profile given later changes nothing. The default does not
    /// know, and the index is used.
    virtual KnowledgeStatus ignoreIndexTables(bool* ignore) const
    {
        (void)ignore;
        return KNOWLEDGESTATUS_UNKNOWN;
    }
};

} // namespace MXFIO
} // namespace Kavrel

#endif
