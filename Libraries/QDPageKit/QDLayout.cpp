#include "Libraries/QDPageKit/QDLayout.h"

#include "Libraries/QDPageKit/QDPageUtil.h"

QD_REGISTER_CLASS(QDLayout, b) {
    QDPageVersionGates::registerVersionGateProperties(b);
    b.property("dataURL", &QDLayout::dataURL, &QDLayout::setDataURL);
    b.property("layoutContent", &QDLayout::layoutContent, &QDLayout::setLayoutContent);
    b.property("viewAttributes", &QDLayout::viewAttributes, &QDLayout::setViewAttributes);
    b.readonlyProperty("isDataLoaded", &QDLayout::isDataLoaded);
}

void QDLayout::setDataURL(const std::optional<std::string>& url) {
    if (!url || url->empty() || url == dataURL_) return;
    dataURL_ = url;
    isDataLoaded_ = false;
}

void QDLayout::setLayoutContent(const Value& content) {
    if (QDPageUtil::isJSONObjectOrNil(content)) layoutContent_ = content;
}

void QDLayout::setViewAttributes(const Value& attributes) {
    if (QDPageUtil::isJSONObjectOrNil(attributes)) viewAttributes_ = attributes;
}
