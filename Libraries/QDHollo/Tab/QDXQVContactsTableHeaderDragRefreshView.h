// The contacts list's pull-to-refresh header: the table framework's, with white status
// texts without shadow and a white arrow.
#pragma once

#include "Platform/TableFramework/Views/DragRefreshHeaderView.h"

class QDXQVContactsTableHeaderDragRefreshView : public DragRefreshHeaderView {
    QD_CLASS(QDXQVContactsTableHeaderDragRefreshView, DragRefreshHeaderView)
public:
    static constexpr const char* kArrowImageURL = "bundle://whiteArrow.png";

    QDXQVContactsTableHeaderDragRefreshView() : QDXQVContactsTableHeaderDragRefreshView(CGRectZero) {}
    explicit QDXQVContactsTableHeaderDragRefreshView(const CGRect& frame);
};
