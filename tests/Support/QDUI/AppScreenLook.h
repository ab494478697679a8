// The app's look for screen tests, as start-up sets it: the renderer for pictures, named
// images from the repository's resources at scale 1, the UI framework's hooks and the
// app style sheet as the global sheet. Tests that draw screens of the app install it in
// their set-up and remove it in their tear-down.
#pragma once

#include <memory>

#include "Libraries/QDUI/QDUIHooks.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"

inline void installAppScreenLook() {
    LayerRenderer::install();
    UIScreen::mainScreen()->setScale(1);
    UIImage::setResourceDirectories({NSBundle::mainBundle()->resourcePath()});
    QDUIHooks::install();
    StyleSheet::setGlobalStyleSheet(std::make_shared<QDXStyleSheet>());
}

inline void removeAppScreenLook() {
    StyleSheet::setGlobalStyleSheet(nullptr);
    UIViewController::setSharedBehavior(nullptr);
}
