#ifndef KAVREL_METADATA_DMS1_DMS1METADATAKEYS_H
#define KAVREL_METADATA_DMS1_DMS1METADATAKEYS_H

#include <Kavrel/Export.h>
#include <Kavrel/KLV/Key.h>

namespace Kavrel
{
namespace Metadata
{
namespace DMS1
{

/// The keys of the DMS-1 (SMPTE 380M) descriptive metadata sets
/// (06.0e.2b.34.02.53.01.01.0d.01.04.01.01.xx.yy.00, local sets with 2-byte
/// tags and 2-byte lengths): the production, clip and scene frameworks and
/// the sets that hang from them. The library has no class for them: a DMS-1
/// set is a plain MetadataSet of the client's meta-dictionary, or a dark set
/// when the dictionary lacks its class.
///
/// Every function returns the same constant object on every call; the
/// objects exist while the library is loaded, so a caller may keep the
/// reference. A call never fails and never allocates.
class KAVREL_API DMS1MetadataKeys
{
public:
    DMS1MetadataKeys() = delete;

    static KLV::Key const& productionFramework();
    static KLV::Key const& clipFramework();
    static KLV::Key const& sceneFramework();
    static KLV::Key const& titles();
    static KLV::Key const& dMS1Identification();
    static KLV::Key const& groupRelationship();
    static KLV::Key const& branding();
    static KLV::Key const& event();
    static KLV::Key const& publication();
    static KLV::Key const& award();
    static KLV::Key const& captionsDescription();
    static KLV::Key const& annotation();
    static KLV::Key const& settingPeriod();
    static KLV::Key const& scripting();
    static KLV::Key const& classification();
    static KLV::Key const& shot();
    static KLV::Key const& keyPoint();
    static KLV::Key const& participant();
    static KLV::Key const& person();
    static KLV::Key const& organisation();
    static KLV::Key const& location();
    static KLV::Key const& address();
    static KLV::Key const& communications();
    static KLV::Key const& contract();
    static KLV::Key const& rights();
    static KLV::Key const& pictureFormat();
    static KLV::Key const& deviceParameters();
    static KLV::Key const& nameValue();
    static KLV::Key const& processing();
    static KLV::Key const& project();
    static KLV::Key const& contactsList();
    static KLV::Key const& cueWords();
};

} // namespace DMS1
} // namespace Metadata
} // namespace Kavrel

#endif
