// The table delegate of the confirm-order form: rows as high as their cells answer, and
// section headers 30 high for sections with a title (0 otherwise), grey 244 with the
// title, an arrow (down while the section shows rows, right while it is folded) and a
// line along the bottom. Tapping a header folds or unfolds its section; dragging the
// table puts the keyboard away.
#pragma once

#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"

class QDXCreateOrderDataSource;

class QDXCreateOrderDelegate : public TableViewVarHeightDelegate {
    QD_CLASS(QDXCreateOrderDelegate, TableViewVarHeightDelegate)
public:
    static constexpr double kHeaderHeight = 30;
    static constexpr double kHeaderGrey = 244;
    static constexpr double kTitleX = 20;
    static constexpr double kArrowWidth = 20;
    static constexpr const char* kArrowDownImageURL = "bundle://create_order_section_arrow_down.png";
    static constexpr const char* kArrowRightImageURL = "bundle://create_order_section_arrow_right.png";

    QDXCreateOrderDelegate() = default;
    // initWithController:
    explicit QDXCreateOrderDelegate(TableViewController* controller) : TableViewVarHeightDelegate(controller) {}

    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
    void scrollViewWillBeginDragging(UIScrollView* scrollView) override;
    // Registered as "buttonClicked:" (the header's button; its tag is the section).
    void buttonClicked(const std::shared_ptr<NSObject>& sender);

private:
    QDXCreateOrderDataSource* formDataSource() const;
};
