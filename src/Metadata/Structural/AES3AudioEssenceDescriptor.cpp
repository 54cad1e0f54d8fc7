/*
 * Defines the AES3 audio descriptor as an extension of WAVEAudioEssenceDescriptor. Single-valued
 * properties such as emphasis go through the simple macro, while the channel status and user data
 * properties are arrays with a count, a getter, an add and a remove operation. The accessor bodies
 * come from the macros of Accessors.h, so an entry here ties an accessor name and a value type to
 * a key.
 */
#include <Kavrel/Metadata/Structural/AES3AudioEssenceDescriptor.h>

#include <Kavrel/Types/DataStream.h>
#include <Kavrel/Types/UInt16.h>
#include <Kavrel/Types/UInt32.h>
#include <Kavrel/Types/UInt8.h>

#include "Metadata/Structural/Accessors.h"

namespace Kavrel
{
namespace Metadata
{
namespace Structural
{

// The mode arrays hold UInt8 values and the fixed data arrays hold DataStream values, each under
// its own key. Adding a mode does not add the matching fixed data, so a caller that needs the
// arrays in step has to change both.
KAVREL_STRUCTURAL_LEAF_CLASS(AES3AudioEssenceDescriptor, WAVEAudioEssenceDescriptor, aes3AudioEssenceDescriptor)
KAVREL_STRUCTURAL_ACCEPT(AES3AudioEssenceDescriptor)

KAVREL_STRUCTURAL_SIMPLE(AES3AudioEssenceDescriptor, emphasis, Types::UInt8, emphasis)
KAVREL_STRUCTURAL_SIMPLE(AES3AudioEssenceDescriptor, blockStartOffset, Types::UInt16, blockStartOffset)
KAVREL_STRUCTURAL_SIMPLE(AES3AudioEssenceDescriptor, auxBitsMode, Types::UInt8, auxBitsMode)
KAVREL_STRUCTURAL_ARRAY(AES3AudioEssenceDescriptor, channelStatusModeCount, channelStatusMode, addChannelStatusMode,
                        removeChannelStatusMode, Types::UInt8, channelStatusMode)
KAVREL_STRUCTURAL_ARRAY(AES3AudioEssenceDescriptor, fixedChannelStatusDataCount, fixedChannelStatusData,
                        addFixedChannelStatusData, removeFixedChannelStatusData, Types::DataStream,
                        fixedChannelStatusData)
KAVREL_STRUCTURAL_ARRAY(AES3AudioEssenceDescriptor, userDataModeCount, userDataMode, addUserDataMode,
                        removeUserDataMode, Types::UInt8, userDataMode)
KAVREL_STRUCTURAL_ARRAY(AES3AudioEssenceDescriptor, fixedUserDataCount, fixedUserData, addFixedUserData,
                        removeFixedUserData, Types::DataStream, fixedUserData)
KAVREL_STRUCTURAL_SIMPLE(AES3AudioEssenceDescriptor, linkedTimecodeTrackID, Types::UInt32, linkedTimecodeTrackID)
KAVREL_STRUCTURAL_SIMPLE(AES3AudioEssenceDescriptor, smpte337mDataStreamNumber, Types::UInt8, smpte337mDataStreamNumber)

} // namespace Structural
} // namespace Metadata
} // namespace Kavrel
