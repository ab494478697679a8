// The table delegate of the cart list: rows as high as their cell class says, a
// 50-point header for each section with a title (a valid group: the select-seller
// button and the column captions; an invalid group: the captions on grey), and rows
// that scroll in follow the screen's edit mode (isCellEditing).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"

class QDCartHelper;
class UIButton;

class QDXCartListDelegate : public TableViewVarHeightDelegate {
    QD_CLASS(QDXCartListDelegate, TableViewVarHeightDelegate)
public:
    static constexpr double kHeaderHeight = 50;
    static constexpr double kHeaderButtonWidth = 768;
    static constexpr double kHeaderImageLeft = 19;
    static constexpr const char* kHeaderImageName = "cart_table_header_bg.png";
    static constexpr const char* kBackgroundImageName = "image_background_blue.png";
    static constexpr const char* kSellerUnselectedImageName = "cart_title_unselected.png";
    static constexpr const char* kSellerSelectedImageName = "cart_title_selected.png";

    QDXCartListDelegate() = default;
    explicit QDXCartListDelegate(TableViewController* controller) : TableViewVarHeightDelegate(controller) {}
    static std::shared_ptr<QDXCartListDelegate> initWithController(TableViewController* controller,
                                                                   std::shared_ptr<QDCartHelper> cartHelper);

    const std::shared_ptr<QDCartHelper>& cartHelper() const { return cartHelper_; }
    void setCartHelper(std::shared_ptr<QDCartHelper> helper) { cartHelper_ = std::move(helper); }
    bool isCellEditing() const { return isCellEditing_; }
    void setIsCellEditing(bool editing) { isCellEditing_ = editing; }

    std::shared_ptr<UIView> validHeaderViewInSection(UITableView* tableView, int64_t section);
    std::shared_ptr<UIView> invalidHeaderView(UITableView* tableView);
    // The four column captions; the seller's nick follows "卖家:".
    static void configHeaderViewWithTitleSuperView(const std::optional<std::string>& title, UIView& superView);
    // Registered: toggles the seller's group (tag − 1 is the group's index).
    void selectedButtonPressed(const std::shared_ptr<UIButton>& button);

    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;
    void tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                   const NSIndexPath& indexPath) override;

private:
    std::shared_ptr<QDCartHelper> cartHelper_;
    bool isCellEditing_ = false;
};
