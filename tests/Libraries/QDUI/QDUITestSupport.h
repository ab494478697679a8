// What the UI framework's tests share: a virtual clock, the fixed-metric measurer, a
// fresh application with a key window (UIKitWindowTest), the framework's hooks
// installed as at start-up, the app style sheet as the global sheet, named images
// from the repository's resources at scale 1, and the renderer for pictures.
#pragma once

#include "Libraries/QDUI/QDUIHooks.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIKitTestSupport.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"

class QDUITest : public UIKitWindowTest {
protected:
    void SetUp() override {
        UIKitWindowTest::SetUp();
        LayerRenderer::install();
        UIScreen::mainScreen()->setScale(1);
        UIImage::setResourceDirectories({NSBundle::mainBundle()->resourcePath()});
        QDUIHooks::install();
        StyleSheet::setGlobalStyleSheet(std::make_shared<QDXStyleSheet>());
    }
    void TearDown() override {
        StyleSheet::setGlobalStyleSheet(nullptr);
        UIViewController::setSharedBehavior(nullptr);
        UIKitWindowTest::TearDown();
    }
};
