/*
 * Passes each hardware-identity query unchanged to the service client's QDSDKIdentifierAddition
 * functions.
 */
#include "UIDevice+IdentifierAddition.h"

#include "Libraries/QDSDK/Classes/UserTrack/UIDevice+QDSDKIdentifierAddition.h"

namespace IdentifierAddition {

std::optional<std::string> macaddress() { return QDSDKIdentifierAddition::macaddress(); }
std::optional<std::string> uniqueGlobalDeviceIdentifier() { return QDSDKIdentifierAddition::uniqueGlobalDeviceIdentifier(); }
std::optional<std::string> uniqueDeviceIdentifier() { return QDSDKIdentifierAddition::uniqueDeviceIdentifier(); }

}  // namespace IdentifierAddition
