// The row that counts the cart's invalid entries ("您有 N 件失效宝贝"; the number of
// entries, not units) and folds the invalid groups in and out when tapped: the arrow
// points down while they are shown, up while folded.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class QDViewsLayout;
class UIButton;
class UIImageView;
class UILabel;

class QDXCartInvalidNumCell : public TableViewCell {
    QD_CLASS(QDXCartInvalidNumCell, TableViewCell)
public:
    static constexpr double kRowHeight = 50;
    static constexpr int64_t kCountLabelTag = 101;
    static constexpr const char* kArrowUpImageName = "icon_arrows_up.png";
    static constexpr const char* kArrowDownImageName = "icon_arrows_down.png";

    QDXCartInvalidNumCell() : QDXCartInvalidNumCell(UITableViewCellStyleDefault) {}
    explicit QDXCartInvalidNumCell(UITableViewCellStyle style) : TableViewCell(style) {}

    const std::shared_ptr<UIView>& invalideView();
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
    const std::shared_ptr<UIImageView>& arrowView() const { return arrowView_; }
    const std::shared_ptr<UIButton>& foldButton() const { return foldButton_; }

    void setNumber(int number);
    // The up arrow while folded, the down arrow while unfolded.
    void showArrowFolded(bool folded);
    // Registered: folds or unfolds the invalid groups.
    void showInvalidButtonTaped(const std::shared_ptr<NSObject>& sender);

    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override {
        return kRowHeight;
    }

private:
    std::shared_ptr<UIView> invalideView_;
    std::shared_ptr<UILabel> countLabel_;
    std::shared_ptr<QDViewsLayout> layout_;
    std::shared_ptr<UIImageView> arrowView_;
    std::shared_ptr<UIButton> foldButton_;
};
