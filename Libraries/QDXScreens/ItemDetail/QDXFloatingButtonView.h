// A floating panel of square 50-point buttons on a dark rounded plate, one under the
// other with a separator line between them: the more-items button (it toggles its
// selected look) and the history button. A tap is announced by notification, the
// panel as its object:
//   "QDXFloatingButtonViewMoreItemActionNotification", "QDXFloatingButtonViewHistoryActionNotification".
//
//   auto panel = QDXFloatingButtonView::initWithButtonType(QDXFloatingButtonView::kMoreItemButton |
//                                                          QDXFloatingButtonView::kHistoryButton);  // 50 × 101
#pragma once

#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIButton;

class QDXFloatingButtonView : public UIView {
    QD_CLASS(QDXFloatingButtonView, UIView)
public:
    static constexpr const char* kMoreItemActionNotification = "QDXFloatingButtonViewMoreItemActionNotification";
    static constexpr const char* kHistoryActionNotification = "QDXFloatingButtonViewHistoryActionNotification";
    // The button kinds of initWithButtonType:, as bits.
    static constexpr unsigned kMoreItemButton = 1;
    static constexpr unsigned kHistoryButton = 2;
    static constexpr double kButtonSide = 50;
    static constexpr double kButtonStep = 51;

    // The buttons of the set bits, more-items first; nil when none is set.
    static std::shared_ptr<QDXFloatingButtonView> initWithButtonType(unsigned type);
    // A panel of the given buttons, in order; nil for none. Buttons made elsewhere keep
    // their own actions.
    static std::shared_ptr<QDXFloatingButtonView> initWithButtons(const std::vector<std::shared_ptr<UIButton>>& buttons);

    QDXFloatingButtonView() = default;

    // Made on first use, sending floatingButtonAction: on touch up inside.
    const std::shared_ptr<UIButton>& moreItemButton();
    const std::shared_ptr<UIButton>& historyButton();

    void floatingButtonAction(const std::shared_ptr<NSObject>& sender);

private:
    void setUpWithButtons(const std::vector<std::shared_ptr<UIButton>>& buttons);

    std::shared_ptr<UIButton> moreItemButton_, historyButton_;
};
