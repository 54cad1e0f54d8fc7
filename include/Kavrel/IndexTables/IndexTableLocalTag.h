#ifndef KAVREL_INDEXTABLES_INDEXTABLELOCALTAG_H
#define KAVREL_INDEXTABLES_INDEXTABLELOCALTAG_H

#include <Kavrel/Export.h>
#include <Kavrel/Types/LocalTag.h>

// The local tags of the items of an index table segment.
extern KAVREL_API Kavrel::Types::LocalTag const LABELINSTANCEID_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELINDEXEDITRATE_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELINDEXSTARTPOSITION_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELINDEXDURATION_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELEDITUNITBYTECOUNT_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELINDEXSID_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELBODYSID_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELSLICECOUNT_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELPOSTABLECOUNT_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELDELTAENTRYARRAY_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELINDEXENTRYARRAY_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELSINGLEINDEXLOCATION_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELSINGLEESSENCELOCATION_LOCALTAG;
extern KAVREL_API Kavrel::Types::LocalTag const LABELFORWARDINDEXDIRECTION_LOCALTAG;

namespace Kavrel
{
namespace IndexTables
{

/// The local tags of an index table segment's items, one function per tag.
class KAVREL_API IndexTableLocalTag
{
public:
    static Types::LocalTag const& instanceID();            ///< 3C 0A
    static Types::LocalTag const& indexEditRate();         ///< 3F 0B
    static Types::LocalTag const& indexStartPosition();    ///< 3F 0C
    static Types::LocalTag const& indexDuration();         ///< 3F 0D
    static Types::LocalTag const& editUnitByteCount();     ///< 3F 05
    static Types::LocalTag const& indexSID();              ///< 3F 06
    static Types::LocalTag const& bodySID();               ///< 3F 07
    static Types::LocalTag const& sliceCount();            ///< 3F 08
    static Types::LocalTag const& posTableCount();         ///< 3F 0E
    static Types::LocalTag const& deltaEntryArray();       ///< 3F 09
    static Types::LocalTag const& indexEntryArray();       ///< 3F 0A
    static Types::LocalTag const& singleIndexLocation();   ///< 3F 11
    static Types::LocalTag const& singleEssenceLocation(); ///< 3F 12
    static Types::LocalTag const& forwardIndexDirection(); ///< 3F 13
};

} // namespace IndexTables
} // namespace Kavrel

#endif
