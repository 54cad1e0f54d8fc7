/*
 * Defines the JPEG 2000 picture sub-descriptor and its accessors. The plain size properties follow
 * the SIZ marker segment of a JPEG 2000 codestream, where Rsiz and Csiz are 16 bits wide and the
 * sizes and offsets 32 bits, hence the two integer types. Coding style and quantisation defaults
 * have types of their own, and the picture components form an array with count, get, add and
 * remove methods.
 */
#include <Kavrel/Metadata/Structural/JPEG2000PictureSubDescriptor.h>

#include <Kavrel/Types/J2KCodingStyleDefault.h>
#include <Kavrel/Types/J2KPictureComponent.h>
#include <Kavrel/Types/J2KQuantisationDefault.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// csiz is a property of its own beside the array's j2KPictureComponentCount, so code that adds or
// removes components has to keep the two in step.
KAVREL_STRUCTURAL_CLASS(JPEG2000PictureSubDescriptor, SubDescriptor, jpeg2000PictureSubDescriptor)
KAVREL_STRUCTURAL_ACCEPT(JPEG2000PictureSubDescriptor)

KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, rsiz, Types::UInt16, rsiz)
KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, xsiz, Types::UInt32, xsiz)
KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, ysiz, Types::UInt32, ysiz)
KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, xOsiz, Types::UInt32, xOsiz)
KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, yOsiz, Types::UInt32, yOsiz)
KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, xTsiz, Types::UInt32, xTsiz)
KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, yTsiz, Types::UInt32, yTsiz)
KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, xTOsiz, Types::UInt32, xTOsiz)
KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, yTOsiz, Types::UInt32, yTOsiz)
KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, csiz, Types::UInt16, csiz)
KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, codingStyleDefault, Types::J2KCodingStyleDefault,
                         codingStyleDefault)
KAVREL_STRUCTURAL_SIMPLE(JPEG2000PictureSubDescriptor, quantisationDefault, Types::J2KQuantisationDefault,
                         quantisationDefault)
KAVREL_STRUCTURAL_ARRAY(JPEG2000PictureSubDescriptor, j2KPictureComponentCount, j2KPictureComponent,
                        addJ2KPictureComponent, removeJ2KPictureComponent, Types::J2KPictureComponent,
                        pictureComponentSizing)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
