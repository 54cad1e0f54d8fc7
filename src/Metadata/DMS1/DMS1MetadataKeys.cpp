/*
 * Holds the DMS-1 set keys in one X-macro list, each entry pairing an accessor name with a key in
 * dotted hexadecimal, and expands that list once into the DMS1MetadataKeys catalogue. The keys
 * agree in their first 13 bytes and in the last, so the 14th and 15th alone tell two sets apart:
 * clipFramework has 01.02 there and titles 10.01. Other code asks for a key by name, as
 * createClipFramework does both to find the class and to create the set.
 */
#include <Kavrel/Metadata/DMS1/DMS1MetadataKeys.h>

#include "Metadata/Structural/ConstantCatalogue.h"

// The DMS-1 set keys: the three frameworks, then the sets they hold.
#define KAVREL_DMS1_METADATA_KEYS(X) \
    X(productionFramework, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.01.01.00") \
    X(clipFramework, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.01.02.00") \
    X(sceneFramework, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.01.03.00") \
    X(titles, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.10.01.00") \
    X(dMS1Identification, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.11.01.00") \
    X(groupRelationship, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.12.01.00") \
    X(branding, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.13.01.00") \
    X(event, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.14.01.00") \
    X(publication, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.14.02.00") \
    X(award, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.15.01.00") \
    X(captionsDescription, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.16.01.00") \
    X(annotation, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.17.01.00") \
    X(settingPeriod, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.17.02.00") \
    X(scripting, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.17.03.00") \
    X(classification, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.17.04.00") \
    X(shot, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.17.05.00") \
    X(keyPoint, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.17.06.00") \
    X(participant, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.18.01.00") \
    X(person, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.1a.02.00") \
    X(organisation, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.1a.03.00") \
    X(location, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.1a.04.00") \
    X(address, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.1b.01.00") \
    X(communications, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.1b.02.00") \
    X(contract, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.1c.01.00") \
    X(rights, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.1c.02.00") \
    X(pictureFormat, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.1d.01.00") \
    X(deviceParameters, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.1e.01.00") \
    X(nameValue, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.1f.01.00") \
    X(processing, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.20.01.00") \
    X(project, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.20.02.00") \
    X(contactsList, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.19.01.00") \
    X(cueWords, "06.0e.2b.34.02.53.01.01.0d.01.04.01.01.17.08.00")

namespace Kavrel
{
namespace Metadata
{
namespace DMS1
{

// The 16 agrees with the number of bytes spelled out in each string of the list, so a new entry
// needs 16 dotted bytes as well. Its key must differ from the others, since a lookup such as
// classOf goes by key alone. A wrong byte would make that lookup search for another key and end in
// NotFound when the dictionary has no class for it.
KAVREL_CONSTANT_CATALOGUE(DMS1MetadataKeys, KLV::Key, 16, KAVREL_DMS1_METADATA_KEYS)

} // namespace DMS1
} // namespace Metadata
} // namespace Kavrel
