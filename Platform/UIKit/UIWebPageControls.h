// The form controls of a web page that the UI kit has no view for: check boxes and
// radio buttons (UIWebPageCheckBox) and choices from a list (UIWebPageSelect, with
// its UIWebPageOptionList). The
// page view (UIWebPageView) makes them, places them where the layout puts their
// boxes and reads them when a form is sent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIPopoverController.h"
#include "Platform/UIKit/UITableViewController.h"
#include "Platform/UIKit/UIWebPageLayout.h"

// A check box (a square, ticked when checked) or a radio button (a circle with a dot).
// A tap toggles a check box and turns a radio button on (a radio button that is on
// stays on); value-changed is sent when the state changed. Turning the other radio
// buttons of its group off is the page's business.
class UIWebPageCheckBox : public UIControl {
    QD_CLASS(UIWebPageCheckBox, UIControl)
public:
    explicit UIWebPageCheckBox(bool radio = false);

    bool isRadio() const { return radio_; }
    bool isChecked() const { return checked_; }
    void setChecked(bool checked);

    void drawRect(const CGRect& rect) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    bool radio_ = false, checked_ = false;
};

// The list a select shows in its popover: one row for each option that can be chosen,
// the chosen one ticked. A tap on a row hands its option's index to the callback.
class UIWebPageOptionList : public UITableViewController {
    QD_CLASS(UIWebPageOptionList, UITableViewController)
public:
    UIWebPageOptionList(std::vector<UIWebPageOption> options = {}, int64_t selected = -1,
                        std::function<void(size_t option)> chosen = nullptr);

    // The option behind each row.
    const std::vector<size_t>& rows() const { return rows_; }
    // The row of an option; -1 when it has none.
    int64_t rowOfOption(size_t option) const;

    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    std::vector<UIWebPageOption> options_;
    std::vector<size_t> rows_;
    int64_t selected_;
    std::function<void(size_t)> chosen_;
};

// A choice from a list of options, drawn as a box with the chosen option's label and
// an arrow. A tap shows the options that can be chosen (the disabled ones are left
// out) as a list in a popover next to the box (as tall as the list, at most
// kMaximumListHeight, scrolling beyond); the row tapped becomes the chosen option, the
// popover goes and value-changed is sent. A tap outside the popover keeps the choice.
class UIWebPageSelect : public UIControl, public UIPopoverControllerDelegate {
    QD_CLASS(UIWebPageSelect, UIControl)
public:
    static constexpr double kListWidth = 280, kMaximumListHeight = 440;

    // The chosen option is the last one marked selected, else the first that is not
    // disabled; none when there is no such option.
    explicit UIWebPageSelect(std::vector<UIWebPageOption> options = {});
    ~UIWebPageSelect() override;

    const std::vector<UIWebPageOption>& options() const { return options_; }
    // -1 when none is chosen.
    int64_t selectedIndex() const { return selected_; }
    // An index out of range chooses none.
    void setSelectedIndex(int64_t index);
    // The chosen option; null when none is.
    const UIWebPageOption* selectedOption() const;
    // The popover showing the options, while it is shown.
    std::shared_ptr<UIPopoverController> popover() const;
    // The list in that popover; null while none is shown.
    std::shared_ptr<UIWebPageOptionList> optionList() const;
    // Takes the popover away (the page goes, for instance); the choice stays.
    void dismissOptions();

    void drawRect(const CGRect& rect) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void popoverControllerDidDismissPopover(UIPopoverController* popover) override;

private:
    void choose(size_t option);

    std::vector<UIWebPageOption> options_;
    int64_t selected_ = -1;
    std::shared_ptr<UIPopoverController> popover_;
};
