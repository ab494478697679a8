// The alerts a test has made show, as the UI kit records them: the newest one, and a tap
// on one of its buttons by title. Header only (include "Support/UIKit/ShownAlerts.h").
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/UIKit/UIAlertView.h"

namespace alert_test {

// The alert shown last since UIAlertView::resetForTesting, or nullptr.
inline std::shared_ptr<UIAlertView> lastShownAlert() {
    const auto& shown = UIAlertView::shownAlerts();
    return shown.empty() ? nullptr : shown.back();
}

// Taps the button with the title; a failure when the alert has none.
inline void pressAlertButton(const std::shared_ptr<UIAlertView>& alert, const std::string& title) {
    for (int64_t i = 0; alert && i < alert->numberOfButtons(); ++i) {
        if (alert->buttonTitleAtIndex(i) == title) {
            alert->pressButtonAtIndex(i);
            return;
        }
    }
    ADD_FAILURE() << "no button " << title;
}

}  // namespace alert_test
