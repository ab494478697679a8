/*
 * Launches the application once per process through function-local statics, keeps its first root
 * controller so benchmarks can swap screens and come back to it, and saves the display as a PNG
 * when a directory is set.
 */
#include "AppFrames.h"

#include <cstdlib>
#include <string>

#include "App/ApplicationRunner.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

namespace app_frames {

UIWindow& window() {
    static TemporaryHome home;
    static std::shared_ptr<UIWindow> launched = [] {
        if (!ApplicationRunner::launch("PlaceholderAppDelegate").ok()) std::abort();
        NSRunLoop::mainRunLoop()->runUntilIdle();
        return UIApplication::sharedApplication()->keyWindow();
    }();
    return *launched;
}

std::shared_ptr<UIViewController> placeholder() {
    static std::shared_ptr<UIViewController> first = window().rootViewController();
    return first;
}

void show(const std::shared_ptr<UIViewController>& controller) {
    // Records the starting root before the first swap replaces it; without this call,
    // placeholder() would return whatever screen was shown first.
    placeholder();
    window().setRootViewController(controller);
    NSRunLoop::mainRunLoop()->runUntilIdle();
}

void savePicture(const char* name) {
    const char* dir = std::getenv("QD_BENCH_PICTURES");
    if (dir && *dir) (void)ScreenRenderer::writeDisplayPNG(std::string(dir) + "/" + name + ".png");
}

}  // namespace app_frames
