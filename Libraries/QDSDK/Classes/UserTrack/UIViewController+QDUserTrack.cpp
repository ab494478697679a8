/*
 * Reads the tracking hooks of a page value: objects deriving from QDUserTrackPage answer through
 * their overrides, and anything else gives nil data and false.
 */
#include "UIViewController+QDUserTrack.h"

#include "Platform/Runtime/NSObject.h"

namespace QDUserTrackPageData {

namespace {
const QDUserTrackPage* trackPage(const Value& page) {
    return page.isObject() ? dynamic_cast<const QDUserTrackPage*>(page.object().get()) : nullptr;
}
}  // namespace

Value dataForUserTrack(const Value& page) {
    auto p = trackPage(page);
    return p ? p->dataForUserTrack() : Value();
}

bool userTrackManually(const Value& page) {
    auto p = trackPage(page);
    return p && p->userTrackManually();
}

std::string title(const Value& page) {
    // The title is read by key from any object, not only a QDUserTrackPage; a missing or
    // non-string value gives an empty string.
    if (!page.isObject() || !page.object()) return {};
    Value t = page.object()->valueForKey("title");
    return t.isString() ? t.stringValue() : std::string();
}

}  // namespace QDUserTrackPageData
