#include "Libraries/QDHollo/Tab/QDXQVContactsTableHeaderDragRefreshView.h"

#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"

QD_REGISTER_CLASS(QDXQVContactsTableHeaderDragRefreshView, b) {}

QDXQVContactsTableHeaderDragRefreshView::QDXQVContactsTableHeaderDragRefreshView(const CGRect& frame)
    : DragRefreshHeaderView(frame) {
    setTextColor(UIColor::whiteColor());
    setShadowColor(nullptr);
    setArrowImage(URLImageResponse::cachedImageForURL(kArrowImageURL));
}
