/*
 * Defines the local tags that name the items of an index table segment and hands them out by
 * reference. Each tag is built once from dotted hexadecimal text, and each accessor returns its
 * constant without any work. The segment code uses the same accessors to recognise items when
 * reading and to label them when writing, so a changed value here changes both directions at once.
 */
#include <Kavrel/IndexTables/IndexTableLocalTag.h>

using Kavrel::Types::LocalTag;
using Kavrel::Types::STRING_REPRESENTATION_DOTTED_HEXADECIMAL;

// The text gives the two tag bytes in the order they are written, here 3C and then 0A. This is the
// only tag of the group that does not begin with 3F.
LocalTag const LABELINSTANCEID_LOCALTAG(L"3c.0a", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELINDEXEDITRATE_LOCALTAG(L"3f.0b", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELINDEXSTARTPOSITION_LOCALTAG(L"3f.0c", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELINDEXDURATION_LOCALTAG(L"3f.0d", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
// The constants follow the order of the accessors, not that of the tag numbers, so a new tag
// should be compared with the whole list to keep the values distinct. A repeated value would make
// two items indistinguishable to the reader.
LocalTag const LABELEDITUNITBYTECOUNT_LOCALTAG(L"3f.05", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELINDEXSID_LOCALTAG(L"3f.06", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELBODYSID_LOCALTAG(L"3f.07", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELSLICECOUNT_LOCALTAG(L"3f.08", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELPOSTABLECOUNT_LOCALTAG(L"3f.0e", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELDELTAENTRYARRAY_LOCALTAG(L"3f.09", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELINDEXENTRYARRAY_LOCALTAG(L"3f.0a", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELSINGLEINDEXLOCATION_LOCALTAG(L"3f.11", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELSINGLEESSENCELOCATION_LOCALTAG(L"3f.12", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);
LocalTag const LABELFORWARDINDEXDIRECTION_LOCALTAG(L"3f.13", STRING_REPRESENTATION_DOTTED_HEXADECIMAL);

namespace Kavrel
{
namespace IndexTables
{

Types::LocalTag const& IndexTableLocalTag::instanceID()
{
    return LABELINSTANCEID_LOCALTAG;
}

Types::LocalTag const& IndexTableLocalTag::indexEditRate()
{
    return LABELINDEXEDITRATE_LOCALTAG;
}

Types::LocalTag const& IndexTableLocalTag::indexStartPosition()
{
    return LABELINDEXSTARTPOSITION_LOCALTAG;
}

Types::LocalTag const& IndexTableLocalTag::indexDuration()
{
    return LABELINDEXDURATION_LOCALTAG;
}

Types::LocalTag const& IndexTableLocalTag::editUnitByteCount()
{
    return LABELEDITUNITBYTECOUNT_LOCALTAG;
}

Types::LocalTag const& IndexTableLocalTag::indexSID()
{
    return LABELINDEXSID_LOCALTAG;
}

Types::LocalTag const& IndexTableLocalTag::bodySID()
{
    return LABELBODYSID_LOCALTAG;
}

Types::LocalTag const& IndexTableLocalTag::sliceCount()
{
    return LABELSLICECOUNT_LOCALTAG;
}

Types::LocalTag const& IndexTableLocalTag::posTableCount()
{
    return LABELPOSTABLECOUNT_LOCALTAG;
}

// Names an array item, which the segment reader handles apart from the scalar items because it is
// decoded to an array object.
Types::LocalTag const& IndexTableLocalTag::deltaEntryArray()
{
    return LABELDELTAENTRYARRAY_LOCALTAG;
}

// Like the delta entry array, this tag has no entry in the segment's table of scalar items.
Types::LocalTag const& IndexTableLocalTag::indexEntryArray()
{
    return LABELINDEXENTRYARRAY_LOCALTAG;
}

Types::LocalTag const& IndexTableLocalTag::singleIndexLocation()
{
    return LABELSINGLEINDEXLOCATION_LOCALTAG;
}

Types::LocalTag const& IndexTableLocalTag::singleEssenceLocation()
{
    return LABELSINGLEESSENCELOCATION_LOCALTAG;
}

Types::LocalTag const& IndexTableLocalTag::forwardIndexDirection()
{
    return LABELFORWARDINDEXDIRECTION_LOCALTAG;
}

} // namespace IndexTables
} // namespace Kavrel
