#ifndef KAVREL_MXFIO_WRITING_INDEXTABLEGENERATION_H
#define KAVREL_MXFIO_WRITING_INDEXTABLEGENERATION_H

namespace Kavrel
{
namespace MXFIO
{

/// Which index table segments of a stream go into a partition of one kind
/// (the file's last partition, or any other). A value above 2 writes as 2
/// does; only IndexTableGenerator::indexesAfterEndOfEssence tells it apart.
enum IndexTableGeneration : int
{
    /// None.
    INDEX_TABLE_GENERATION_NONE = 0,
    /// Those not written before; all while none has been written.
    INDEX_TABLE_GENERATION_NEW_SEGMENTS = 1,
    /// Every segment kept.
    INDEX_TABLE_GENERATION_ALL_SEGMENTS = 2
};

/// How the index table segments of a stream are laid out.
enum IndexTableSegmentType : int
{
    /// Constant edit unit byte count, no delta entries.
    INDEX_TABLE_SEGMENT_TYPE_CBE_NO_DELTAS = 0,
    /// Constant edit unit byte count, one delta entry per element.
    INDEX_TABLE_SEGMENT_TYPE_CBE = 1,
    /// As CBE, fill items indexed with delta entries of their own.
    INDEX_TABLE_SEGMENT_TYPE_CBE_FILL = 2,
    /// One index entry per content package, one delta entry per element.
    INDEX_TABLE_SEGMENT_TYPE_VBE = 3,
    /// As VBE, fill items indexed with delta entries of their own.
    INDEX_TABLE_SEGMENT_TYPE_VBE_FILL = 4,
    /// Resolved to CBE, VBE or CBE_NO_DELTAS from the content package layout.
    INDEX_TABLE_SEGMENT_TYPE_AUTO = 5,
    /// Resolved to CBE_FILL, VBE_FILL or CBE_NO_DELTAS.
    INDEX_TABLE_SEGMENT_TYPE_AUTO_FILL = 6
};

} // namespace MXFIO
} // namespace Kavrel

#endif
