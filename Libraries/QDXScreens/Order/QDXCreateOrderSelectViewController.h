// The single-choice list of the order form, pushed on the form's step panels (postage,
// cascade steps, select and radio choices, label details; the address chooser and the
// other lists derive from it). The caller makes it (initWithStyle), sets the title, the
// select delegate and, when wanted, a right button (title, target and a selector the
// target's class registers), fills selectDataSource()->items() and pushes it.
//
// With a title the screen shows a 58-point strip above the table: the title at x 20 in
// the main font at 20 points and a grey line along the strip's bottom. A right-button
// title adds a button to the strip, as wide as its text in the normal font plus 40,
// 34 high, 20 points from the strip's right edge. Without title and right button there
// is no strip and the table keeps the whole view. A tapped row goes to the select
// delegate (didSelectCreateOrderObject:atIndexPath:); the screen stays.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Libraries/QDXScreens/Order/QDCreateOrderSelectDataSource.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderSelectDelegate.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIButton;
class UILabel;

class QDXCreateOrderSelectViewController : public QDTableViewController {
    QD_CLASS(QDXCreateOrderSelectViewController, QDTableViewController)
public:
    static constexpr double kTitleViewHeight = 58;
    static constexpr double kTitleLabelX = 20;
    static constexpr double kTitleFontSize = 20;
    static constexpr double kTitleLineHeight = 1;
    static constexpr double kRightButtonTextPadding = 40;
    static constexpr double kRightButtonHeight = 34;
    static constexpr double kRightButtonRightLoss = 60;  // text width + 60 from the strip's right edge
    static constexpr double kRightButtonCentringHeight = 30;
    static constexpr const char* kRightButtonImageURL = "bundle://right_button_background.png";
    static constexpr const char* kRightButtonSelectedImageURL = "bundle://right_button_selected_background.png";

    explicit QDXCreateOrderSelectViewController(UITableViewStyle style = UITableViewStylePlain)
        : QDTableViewController(style) {}
    // initWithStyle: (0 a plain table).
    static std::shared_ptr<QDXCreateOrderSelectViewController> initWithStyle(UITableViewStyle style);

    // The list (made on first use); a subclass may answer a list of its own.
    virtual std::shared_ptr<QDCreateOrderSelectDataSource> selectDataSource();
    // The strip above the table (made on first use, which moves the table below it).
    const std::shared_ptr<UIView>& titleView();
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& rightButton() const { return rightButton_; }

    const std::optional<std::string>& rightButtonTitle() const { return rightButtonTitle_; }
    void setRightButtonTitle(std::optional<std::string> title) { rightButtonTitle_ = std::move(title); }
    QDXCreateOrderSelectDelegate* selectDelegate() const { return selectDelegate_.get(); }
    void setSelectDelegate(WeakDelegate<QDXCreateOrderSelectDelegate> delegate) { selectDelegate_ = std::move(delegate); }
    NSObject* rightButtonDelegate() const { return rightButtonDelegate_.get(); }
    void setRightButtonDelegate(WeakRef<NSObject> delegate) { rightButtonDelegate_ = std::move(delegate); }
    const std::string& rightButtonSelector() const { return rightButtonSelector_; }
    void setRightButtonSelector(std::string selector) { rightButtonSelector_ = std::move(selector); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;

protected:
    std::shared_ptr<QDCreateOrderSelectDataSource> selectDataSource_;

private:
    void addRightButton();

    std::shared_ptr<UIView> titleView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> rightButton_;
    std::optional<std::string> rightButtonTitle_;
    WeakDelegate<QDXCreateOrderSelectDelegate> selectDelegate_;
    WeakRef<NSObject> rightButtonDelegate_;
    std::string rightButtonSelector_;
};
