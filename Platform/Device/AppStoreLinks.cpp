/*
 * Builds both store links by appending the identifier, as given, to a fixed itms-apps prefix.
 */
#include "AppStoreLinks.h"

std::string AppStoreLinks::storePageURL(const std::string& appIdentifier) {
    return "itms-apps://itunes.apple.com/app/id" + appIdentifier;
}

std::string AppStoreLinks::reviewPageURL(const std::string& appIdentifier) {
    return "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" +
           appIdentifier;
}
