// The table delegate of the order confirmation: rows as high as their cell class says,
// and a 50-point header per seller order with the column captions "卖家:<nick>",
// "单价(元)", "数量", "商品总价(元)" and "物流".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"

class QDXCartConfirmDelegate : public TableViewVarHeightDelegate {
    QD_CLASS(QDXCartConfirmDelegate, TableViewVarHeightDelegate)
public:
    static constexpr double kHeaderHeight = 50;
    static constexpr const char* kHeaderImageName = "cart_table_header_bg.png";
    static constexpr const char* kBackgroundImageName = "image_background_blue.png";

    QDXCartConfirmDelegate() = default;
    explicit QDXCartConfirmDelegate(TableViewController* controller) : TableViewVarHeightDelegate(controller) {}

    // The five captions on the header view; the seller's nick follows "卖家:".
    static void configHeaderViewWithTitleSuperView(const std::optional<std::string>& title, UIView& superView);

    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override { return kHeaderHeight; }
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
};
