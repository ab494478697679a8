// Records the transition style of every screen a navigation stack is about to show.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDUI/Controllers/QDNavigationController.h"

class TransitionStyleRecorder : public QDNavigationControllerDelegate {
public:
    std::vector<QDTransitionStyle> styles;
    void navigationControllerWillShowViewControllerWithTransitionStyle(QDNavigationController*,
                                                                      const std::shared_ptr<UIViewController>&,
                                                                      QDTransitionStyle style) override {
        styles.push_back(style);
    }
};
