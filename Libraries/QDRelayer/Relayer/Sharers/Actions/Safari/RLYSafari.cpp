/*
 * Opens the item's link, if it has one, in the system browser, then reports a quiet finish and
 * always returns true.
 */
#include "Libraries/QDRelayer/Relayer/Sharers/Actions/Safari/RLYSafari.h"

#include "Platform/Device/URLOpener.h"
#include "Platform/Foundation/NSURL.h"

QD_IMPLEMENT_CLASS(RLYSafari)

bool RLYSafari::send() {
    auto keep = self<RLYSafari>();
    setQuiet(true);
    if (item()->URL()) URLOpener::openURL(item()->URL()->absoluteString());
    sendDidFinish();
    return true;
}
