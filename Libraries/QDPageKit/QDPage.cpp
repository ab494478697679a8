/*
 * Registers QDPage's properties for page documents and decides whether the page's version gates
 * pass. The two JSON-object setters ignore any other kind of value.
 */
#include "Libraries/QDPageKit/QDPage.h"

#include "Libraries/QDPageKit/QDPageUtil.h"
#include "Libraries/QDPageKit/QDViewItem.h"

// isSupported can only be read, since it is computed from the two minimum versions.
QD_REGISTER_CLASS(QDPage, b) {
    b.property("minimumVersion", &QDPage::minimumVersion, &QDPage::setMinimumVersion);
    b.property("minimumAppVersion", &QDPage::minimumAppVersion, &QDPage::setMinimumAppVersion);
    b.property("trackCode", &QDPage::trackCode, &QDPage::setTrackCode);
    b.property("pageRequestCachePolicy", &QDPage::pageRequestCachePolicy, &QDPage::setPageRequestCachePolicy);
    b.property("pageExpirationAge", &QDPage::pageExpirationAge, &QDPage::setPageExpirationAge);
    b.property("navigationTitle", &QDPage::navigationTitle, &QDPage::setNavigationTitle);
    b.property("navigationSubtitle", &QDPage::navigationSubtitle, &QDPage::setNavigationSubtitle);
    b.property("titleViewItem", &QDPage::titleViewItem, &QDPage::setTitleViewItem);
    b.property("extraInfo", &QDPage::extraInfo, &QDPage::setExtraInfo);
    b.property("itemObjectTemplate", &QDPage::itemObjectTemplate, &QDPage::setItemObjectTemplate);
    b.readonlyProperty("isSupported", &QDPage::isSupported);
}

void QDPage::setExtraInfo(const Value& info) {
    if (QDPageUtil::isJSONObjectOrNil(info)) extraInfo_ = info;
}

void QDPage::setItemObjectTemplate(const Value& objectTemplate) {
    if (QDPageUtil::isJSONObjectOrNil(objectTemplate)) itemObjectTemplate_ = objectTemplate;
}

// The page kit gate is checked first. An absent minimumAppVersion sets no application gate, and a
// present one fails the page when the running application's version is below it.
bool QDPage::isSupported() const {
    if (QDPageUtil::isBelowMinimumVersion(QDPageUtil::kPageKitVersion, minimumVersion_.value_or(""))) return false;
    return !minimumAppVersion_ ||
           !QDPageUtil::isBelowMinimumVersion(QDPageUtil::applicationVersion(), *minimumAppVersion_);
}

// Without a title view item the code is not passed on.
void QDPage::setPageTrackCodeOfViewItems(const std::optional<std::string>& code) {
    if (titleViewItem_) titleViewItem_->setPageTrackCodeOfViewItems(code);
}
