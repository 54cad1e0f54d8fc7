#ifndef KAVREL_OPBUILDERS_WRAPPINGCONTEXT_H
#define KAVREL_OPBUILDERS_WRAPPINGCONTEXT_H

namespace Kavrel
{
namespace OPBuilders
{

/// One optional layout property of a file: whether the client wants it
/// written (use), whether the writer has decided it (known) and the decision
/// (value, read only when known). A property reaches the file only when use
/// and known are both true.
struct WrappingFlag
{
    WrappingFlag() : use(false), known(false), value(false) {}

    bool use;
    bool known;
    bool value;
};

/// The MXF version written into partition packs and the Preface, and the
/// seven optional layout properties: three of every index table segment, four
/// of the first EssenceContainerData set. A plain value, copied freely.
struct WrappingContext
{
    WrappingContext() : majorVersion(1), minorVersion(2) {}

    unsigned char majorVersion;
    unsigned char minorVersion;
    WrappingFlag singleIndexLocation;
    WrappingFlag singleEssenceLocation;
    WrappingFlag forwardIndexDirection;
    WrappingFlag precedingIndexTable;
    WrappingFlag singularPartitionUsage;
    WrappingFlag followingIndexTable;
    WrappingFlag isSparse;
};

} // namespace OPBuilders
} // namespace Kavrel

#endif
