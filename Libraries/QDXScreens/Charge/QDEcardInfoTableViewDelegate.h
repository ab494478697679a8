// The section headers of the e-card confirmation screens: 32 high, the section's title in
// light grey over "charge_image_background", a separator line at the bottom.
#pragma once

#include <memory>

#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"

// The header height it returns ignores both arguments, so every section's header is 32 high.
class QDEcardInfoTableViewDelegate : public TableViewVarHeightDelegate {
    QD_CLASS(QDEcardInfoTableViewDelegate, TableViewVarHeightDelegate)
public:
    // The header frame is always 392 wide, whatever the table's width.
    static constexpr double kHeaderHeight = 32, kHeaderWidth = 392;
    // The title covers x 12 to 112 over the header's full 32-point height.
    static constexpr CGRect kTitleFrame{{12, 0}, {100, 32}};
    // A 0–255 channel value, divided by 255 when the colour is built.
    static constexpr double kTitleGrey = 136;
    static constexpr const char* kBackgroundImageName = "charge_image_background";
    static constexpr const char* kSeparatorImageName = "user_image_separator_line";

    QDEcardInfoTableViewDelegate() = default;
    explicit QDEcardInfoTableViewDelegate(TableViewController* controller) : TableViewVarHeightDelegate(controller) {}
    // Creates the delegate bound to the controller that shares it with the table.
    static std::shared_ptr<QDEcardInfoTableViewDelegate> initWithController(TableViewController* controller) {
        return std::make_shared<QDEcardInfoTableViewDelegate>(controller);
    }

    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
};
