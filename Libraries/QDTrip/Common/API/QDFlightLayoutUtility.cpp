/*
 * Picks the section reload animation by comparing the system version numerically with "5.0", so
 * "10.0" counts as later.
 */
#include "Libraries/QDTrip/Common/API/QDFlightLayoutUtility.h"

#include "Platform/Device/DeviceFacts.h"
#include "Platform/Foundation/NSString.h"

int QDFlightLayoutUtility::reloadSectionAnimationType() {
    const bool automatic =
        NSString::compareOptions(DeviceFacts::systemVersion(), "5.0", NSNumericSearch) != NSOrderedAscending;
    return automatic ? 100 : 0;
}
