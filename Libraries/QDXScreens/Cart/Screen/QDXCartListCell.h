// One entry row of the cart list (120 high): the select button, the picture, the title
// and SKU tags, the regular (struck) and unit prices with the saving badge, the
// quantity stepper (a plain label for an invalid entry) and the amount. A swipe left or
// right flips the row's edit mode (animated 1.0 s): the content slides left and the
// delete and move-to-favourites buttons appear; a touch anywhere else leaves it. An
// invalid entry has neither select button, move button nor stepper.
//
// The row calls its screen (the QDXCartViewController it lies in) for selection,
// deletion, moving and quantity changes, and shows the outcome of those requests
// under the control concerned: short messages that remove themselves after 1.0 s or
// 2.0 s.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Views/QDNumberStepper.h"
#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"

class NewCartItem;
class QDSkuView;
class QDXCartListItem;
class QDXCartViewController;
class RemoteImageView;
class UIButton;
class UIDeleteLineLabel;
class UIImageView;
class UILabel;

class QDXCartListCell : public TableLinkedItemCell, public QDNumberStepperDelegate {
    QD_CLASS(QDXCartListCell, TableLinkedItemCell)
public:
    static constexpr double kRowHeight = 120;
    static constexpr double kAnimationDuration = 1.0;
    static constexpr const char* kShowEditingAnimation = "showEditing";
    static constexpr const char* kHideEditingAnimation = "hideEditing";
    static constexpr const char* kDeleteFailedText = "删除失败";
    static constexpr const char* kAlreadyCollectedText = "已经收藏过此宝贝";
    static constexpr const char* kMoveFailedText = "移到收藏夹失败";
    static constexpr const char* kUpdateFailedText = "更新数量失败";
    static constexpr double kShortMessageSeconds = 1.0;
    static constexpr double kLongMessageSeconds = 2.0;

    QDXCartListCell() : QDXCartListCell(UITableViewCellStyleDefault) {}
    explicit QDXCartListCell(UITableViewCellStyle style);

    // The row's object, nil for anything else.
    std::shared_ptr<QDXCartListItem> cartListItem() const;
    std::shared_ptr<NewCartItem> cartItem() const;

    const std::shared_ptr<UIButton>& selectedButton() const { return selectedButton_; }
    const std::shared_ptr<RemoteImageView>& pictureView() const { return imageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<QDSkuView>& skuView() const { return skuView_; }
    const std::shared_ptr<UIDeleteLineLabel>& oldPriceLabel() const { return oldPriceLabel_; }
    const std::shared_ptr<UILabel>& promotionLabel() const { return promotionLabel_; }
    const std::shared_ptr<UILabel>& totalPriceLabel() const { return totalPriceLabel_; }
    const std::shared_ptr<UIButton>& saveButton() const { return saveButton_; }
    const std::shared_ptr<QDNumberStepper>& numberStepper() const { return numberStepper_; }
    const std::shared_ptr<UILabel>& numLabel() const { return numLabel_; }
    const std::shared_ptr<UIButton>& deleteButton() const { return deleteButton_; }
    const std::shared_ptr<UIButton>& moveToFavButton() const { return moveToFavButton_; }
    const std::shared_ptr<UIButton>& maskButton() const { return maskButton_; }
    const std::shared_ptr<UIButton>& maskButton1() const { return maskButton1_; }
    const std::shared_ptr<UIImageView>& seperatorView() const { return seperatorView_; }

    void setSeperatorValidVisiable(bool valid, bool visiable);

    // ----- actions (registered)
    void selectedButtonAction(const std::shared_ptr<NSObject>& sender);
    void deleteButtonAction(const std::shared_ptr<NSObject>& sender);
    void moveButtonAction(const std::shared_ptr<NSObject>& sender);
    void updateItemNumSender(const Value& number, const std::shared_ptr<QDNumberStepper>& stepper);
    void tapMoved(const std::shared_ptr<NSObject>& sender);
    void animationStopedFinishedContext(const std::string& animationID, bool finished, const Value& context);

    // ----- answers of the screen's requests
    void updateNumSucceed();
    void updateNumFailedWithReason(const std::optional<std::string>& reason);
    void deleteItemSucceed(const std::shared_ptr<NSObject>& request) {}
    void deleteItemFailed(const std::shared_ptr<NSObject>& request);
    void moveItemSucceed(const std::shared_ptr<NSObject>& request) {}
    void moveItemFailed(const std::shared_ptr<NSObject>& request);
    // Ends typing in the stepper.
    void hideKeyBoard();

    // ----- edit mode
    void setEditWithMask();
    void resetPosition();

    // ----- stepper delegate
    void willBeginUpdateNumber(QDNumberStepper* stepper) override;
    void didBeginUpdateNumber(QDNumberStepper* stepper) override;
    void didEndUpdateNumber(QDNumberStepper* stepper) override;
    void invalidCharacterInputWithMsgInStepper(const std::string& msg, QDNumberStepper* stepper) override;

    // ----- cell
    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override {
        return kRowHeight;
    }
    void setEditingAnimated(bool editing, bool animated) override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void layoutSubviews() override;
    void prepareForReuse() override;

private:
    QDXCartViewController* screen() const;
    bool showsValidEntry() const;
    double contentWidth() const;
    // Places every part for the mode (positions and the buttons' alpha).
    void placeParts(bool editing);
    void showMessage(const std::string& text, const CGRect& frame, double seconds);
    void showQuantity();

    std::shared_ptr<UIButton> selectedButton_;
    std::shared_ptr<RemoteImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<QDSkuView> skuView_;
    std::shared_ptr<UIDeleteLineLabel> oldPriceLabel_;
    std::shared_ptr<UILabel> promotionLabel_;
    std::shared_ptr<UILabel> totalPriceLabel_;
    std::shared_ptr<UIButton> saveButton_;
    std::shared_ptr<QDNumberStepper> numberStepper_;
    std::shared_ptr<UILabel> numLabel_;
    std::shared_ptr<UIButton> deleteButton_;
    std::shared_ptr<UIButton> moveToFavButton_;
    std::shared_ptr<UIButton> maskButton_;
    std::shared_ptr<UIButton> maskButton1_;
    std::shared_ptr<UIView> highlightMaskView_;
    std::shared_ptr<UIImageView> seperatorView_;
    bool placedForEditing_ = false;
    double placedWidth_ = -1;
};
