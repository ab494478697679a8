#include "Libraries/QDPageKit/QDViewItem.h"

#include "Libraries/QDPageKit/QDPageUtil.h"

QD_REGISTER_CLASS(QDViewItem, b) {
    QDPageVersionGates::registerVersionGateProperties(b);
    b.property("pageTrackCode", &QDViewItem::pageTrackCode, &QDViewItem::setPageTrackCode);
    b.property("viewAttributes", &QDViewItem::viewAttributes, &QDViewItem::setViewAttributes);
}

void QDViewItem::setViewAttributes(const Value& attributes) {
    if (QDPageUtil::isJSONObjectOrNil(attributes)) viewAttributes_ = attributes;
}

void QDViewItem::setPageTrackCodeOfViewItems(const std::optional<std::string>& code) { setPageTrackCode(code); }
