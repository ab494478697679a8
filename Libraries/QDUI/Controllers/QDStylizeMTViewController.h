// The base of the form screens that sit in a step panel (voz-up forms, the account
// screens): a table screen with a fixed look. On a patterned page
// ("image_background_default") a stretchable card ("user_image_table_background_long")
// lies behind a narrow clear table, a title image sits in the card's head, an optional
// confirm button fills the table's footer, a one-line prompt banner shows validation
// messages, and a pop-over picker (QDSimpleComponentPickViewController) lets the user
// choose one entry of a list.
//
// Subclasses override the hooks below and fill the table. Its left edge, marginLeft, is
// 188 while the screen is the only panel of its step navigation, else 161 (with the card
// at x marginLeft and the table 3 points further in).
//
//   class PhoneChargeScreen : public QDStylizeMTViewController {
//       std::string titleImageName() override { return "charge_title_phone"; }
//       std::string confrmButtonTitle() override { return "立即充值"; }
//       void confirmAction() override {
//           if (!checkOnView(PickViewOnView(), "请先选择面额")) return;
//           if (!checkValue(numberField->text(), "请输入手机号码")) return;
//           ...
//       }
//       void didSelectRow(int row) override { ... }  // the picker's choice
//   };
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDSimpleComponentPickViewController.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"

class QDUserPromptView;
class UIImageView;

class QDStylizeMTViewController : public QDTableViewController, public QDSimpleComponentPickViewControllerDelegate {
    QD_CLASS(QDStylizeMTViewController, QDTableViewController)
public:
    static constexpr float kMarginLeftSinglePanel = 188;
    static constexpr float kMarginLeft = 161;
    static constexpr double kTableInset = 3;
    // The title picture sits in the card's head, the 54 points above the table: inside the
    // card, it moves with it and stays clear of the notice strip over the top of the view.
    static constexpr CGRect kTitleImageFrame{{20, 14}, {158, 27}};
    static constexpr CGRect kUserPromptFrame{{190, 27}, {200, 20}};
    static constexpr double kPickerY = 380;
    // Between the picker and a confirm button it moves clear of.
    static constexpr double kPickerGap = 6;
    static constexpr UIEdgeInsets kTableBackgroundCapInsets{80, 10, 40, 10};
    static constexpr CGSize kFooterSize{396, 68};
    static constexpr CGRect kConfirmButtonFrame{{20, 10}, {355, 48}};
    static constexpr const char* kPageBackgroundImageName = "image_background_default";

    QDStylizeMTViewController();
    ~QDStylizeMTViewController() override;

    // ---- hooks (the defaults)
    // Nothing: subclasses resign their text fields.
    virtual void removeKeyboard() {}
    // Nothing: subclasses submit the form.
    virtual void confirmAction() {}
    // None.
    virtual std::string titleImageName() { return {}; }
    // (marginLeft, 85, 398, 577).
    virtual CGRect tableBackgroundImageViewFrame();
    // None.
    virtual unsigned tableAutoresizingMask() { return UIViewAutoresizingNone; }
    // "user_image_table_background_long".
    virtual std::string tableBackgroundImageName() { return "user_image_table_background_long"; }
    // (marginLeft + 3, 139, 392, 513).
    virtual CGRect tableViewFrame();
    // 188 when the step navigation holding the screen has exactly one panel, else 161.
    virtual float marginLeft();
    // NO: with YES a tap on empty space calls removeKeyboard.
    virtual bool wholeRemoveButton() { return false; }
    // None: no confirm button.
    virtual std::string confrmButtonTitle() { return {}; }
    virtual std::string confirmButtonImageName() { return "charge_image_next"; }
    virtual std::string confirmButtonHighlightedImageName() { return "charge_image_next_highlighted"; }
    virtual std::string modelLoadingText() { return "正在加载..."; }
    // NO: the confirm button scrolls with the rows in the table's footer. YES: while the rows
    // leave it no room in the table, it stands under them at the card's bottom instead (the
    // table shorter by the footer's height), so it never goes out of sight.
    virtual bool keepsConfirmButtonInView() { return false; }

    // ---- the confirm button
    // The footer holding the confirm button: the table's footer, or under the table while it
    // is kept in view; none without a confirm title.
    const std::shared_ptr<UIView>& confirmFooterView() const { return confirmFooter_; }
    // Puts the confirm footer where keepsConfirmButtonInView wants it for the rows shown now;
    // called after every reload of the table (subclasses that reload it themselves call it).
    void placeConfirmButton();

    // ---- the picker
    // Made on first use at (marginLeft + 3, 380) with the screen as delegate; its view
    // goes onto the screen unless it is there already, at y 380 unless the confirm button
    // lies there (then just under the button, or above it when the screen has no room).
    void addPickViewToSubviews();
    void setPickViewTitlesArray(const std::vector<std::string>& titles);
    void setPickViewSelectedRow(int row);
    void removePickViewFromSuperview();
    // The picker is on the screen.
    bool PickViewOnView();
    const std::shared_ptr<QDSimpleComponentPickViewController>& pickViewController() const { return pickViewController_; }
    int pickAtCellIndex() const { return pickAtCellIndex_; }
    void setPickAtCellIndex(int index) { pickAtCellIndex_ = index; }

    // ---- feedback
    // Made on first use at (190, 27) on the screen (it is 360 x 20).
    std::shared_ptr<QDUserPromptView> userPromptView();
    void setUserPromptView(std::shared_ptr<QDUserPromptView> view) { userPromptView_ = std::move(view); }
    // The title picture (a subview of the card behind the table) once the view is loaded.
    std::shared_ptr<UIImageView> titleImageView() const { return titleImageView_.lock(); }
    // YES for a value of at least one character; else the message goes to the banner.
    bool checkValue(const std::optional<std::string>& value, const std::string& message);
    // YES when the flag is NO; else the message goes to the banner.
    bool checkOnView(bool flag, const std::string& message);
    // No error clears the banner; a service error with both a message and a code shows
    // the message; any other error QDGlobal's title for it ("加载失败").
    void showUserPromptError(const std::shared_ptr<NSError>& error);
    // A white-box activity label with modelLoadingText as the loading view, or none.
    void showModelLoading(bool show);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void showModel(bool show) override;

private:
    double pickerYClearOfConfirmButton(double pickerHeight);

    std::shared_ptr<QDUserPromptView> userPromptView_;
    std::weak_ptr<UIImageView> titleImageView_;
    std::shared_ptr<QDSimpleComponentPickViewController> pickViewController_;
    std::shared_ptr<UIView> confirmFooter_;
    int pickAtCellIndex_ = 0;
};
