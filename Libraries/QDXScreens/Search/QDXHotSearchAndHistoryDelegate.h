// The table delegate of the hot words and history list: rows as high as their cells
// answer, 30-point section headers (the section title in white on the title picture,
// over a dark line) and, in the history's header, the two-tap clear button (made once,
// kept for the delegate's life, so its status survives reloads) with a transparent
// button over the rest of the header that takes a confirmation back.
#pragma once

#include <memory>

#include "Platform/TableFramework/Controllers/TableViewVarHeightDelegate.h"

class QDClearButton;
class QDXHotSearchAndHistoryViewController;

class QDXHotSearchAndHistoryDelegate : public TableViewVarHeightDelegate {
    QD_CLASS(QDXHotSearchAndHistoryDelegate, TableViewVarHeightDelegate)
public:
    static constexpr double kHeaderHeight = 30;
    static constexpr const char* kHeaderImageURL = "bundle://search_history_title_background.png";
    static constexpr CGSize kClearButtonSize{60, 30};
    static constexpr double kClearButtonRightMargin = 10;

    QDXHotSearchAndHistoryDelegate() = default;
    explicit QDXHotSearchAndHistoryDelegate(QDXHotSearchAndHistoryViewController* controller);

    // Made by the first header of the history section (nil before).
    const std::shared_ptr<QDClearButton>& clearButton() const { return clearButton_; }

    double tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UIView> tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) override;

    // The clear button's second tap: the history is cleared and the list shrinks.
    void clearHistoryButtonClicked(const std::shared_ptr<NSObject>& sender);
    // A tap on the header beside the clear button: the confirmation is taken back.
    void cancelButtonClicked(const std::shared_ptr<NSObject>& sender);

private:
    QDXHotSearchAndHistoryViewController* listController() const;

    std::shared_ptr<QDClearButton> clearButton_;
};
