/*
 * Answers the app's interface orientation from a root controller kept in a static shared pointer.
 * The process stops when the orientation is asked for before a root is recorded.
 */
#include "Libraries/QDCore/QDOrientation.h"

#include <cstdio>
#include <cstdlib>

#include "Platform/UIKit/UIViewController.h"

QD_IMPLEMENT_CLASS(QDOrientation)

namespace {

std::shared_ptr<UIViewController>& recordedRootViewController() {
    // The static keeps the controller alive for the whole process until another one replaces it.
    static std::shared_ptr<UIViewController> root;
    return root;
}

}  // namespace

void QDOrientation::setRootViewController(const std::shared_ptr<UIViewController>& controller) {
    auto& root = recordedRootViewController();
    if (root != controller) root = controller;
}

UIInterfaceOrientation QDOrientation::rootOrientation() {
    const auto& root = recordedRootViewController();
    if (!root) {
        // Start-up records the root before any screen is built: reaching here is a bug.
        std::fprintf(stderr, "Libraries/QDCore/QDOrientation: assertion failed: _rootViewController != nil\n");
        std::fflush(stderr);
        std::abort();
    }
    return root->interfaceOrientation();
}

// Tests the root's orientation, so without a root it stops the process the same way.
bool QDOrientation::rootOrientationIsLandscape() { return UIInterfaceOrientationIsLandscape(rootOrientation()); }
