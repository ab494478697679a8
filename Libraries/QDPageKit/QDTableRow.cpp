#include "Libraries/QDPageKit/QDTableRow.h"

#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPageUtil.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"

QD_REGISTER_CLASS(QDTableRow, b) {
    using T = QDTableRow;
    QDPageVersionGates::registerVersionGateProperties(b);
    b.property("pageTrackCode", &T::pageTrackCode, &T::setPageTrackCode);
    b.property("trackCode", &T::trackCode, &T::setTrackCode);
    b.property("trackExtraInfo", &T::trackExtraInfo, &T::setTrackExtraInfo);
    b.property("backgroundColor", &T::backgroundColor, &T::setBackgroundColor);
    b.property("backgroundImageView", &T::backgroundImageView, &T::setBackgroundImageView);
    b.property("tableViewCellAccessoryType", &T::tableViewCellAccessoryType, &T::setTableViewCellAccessoryType);
    b.property("layout", &T::layout, &T::setLayout);
    b.property("isNeedLogin", &T::isNeedLogin, &T::setNeedLogin);
    b.property("target", &T::target, &T::setTarget);
    b.property("transitionStyle", &T::transitionStyle, &T::setTransitionStyle);
    b.property("url", &T::url, &T::setUrl);
}

QDTableRow::QDTableRow() : transitionStyle_(int(QDGlobal::globalObject()->defaultTransitionStyle())) {}

Dictionary QDTableRow::dataForUserTrack() const { return QDPageUtil::dataForUserTrack(pageTrackCode_, trackExtraInfo_); }

void QDTableRow::setPageTrackCodeOfViewItems(const std::optional<std::string>& code) {
    setPageTrackCode(code);
    if (layout_) layout_->setPageTrackCodeOfViewItems(code);
}
