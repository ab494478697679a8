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
#include "Support/QDUI/AppScreenLook.h"

class QDUITest : public UIKitWindowTest {
protected:
    void SetUp() override {
        UIKitWindowTest::SetUp();
        installAppScreenLook();
    }
    void TearDown() override {
        removeAppScreenLook();
        UIKitWindowTest::TearDown();
    }
};
