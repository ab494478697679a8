#include "App/ApplicationRunner.h"

#include <cstdio>
#include <filesystem>

#include "App/ShellHooks.h"
#include "App/StartupSettings.h"
#include "App/WindowHost.h"
#include "Platform/Audio/AudioInputSimulator.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/Network/PEMCertificates.h"
#include "Platform/Renderer/LayerRenderer.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

constexpr const char* kRunnerErrorDomain = "QuendaRunnerErrorDomain";

UIInterfaceOrientation interfaceOrientationFor(int deviceOrientation) {
    switch (deviceOrientation) {
        case UIDeviceOrientationPortraitUpsideDown: return UIInterfaceOrientationPortraitUpsideDown;
        // The device turned left shows the interface turned right, and the other way round.
        case UIDeviceOrientationLandscapeLeft: return UIInterfaceOrientationLandscapeRight;
        case UIDeviceOrientationLandscapeRight: return UIInterfaceOrientationLandscapeLeft;
        default: return UIInterfaceOrientationPortrait;
    }
}

// A certificate file larger than this is no certificate.
constexpr size_t kMaxCertificateFileBytes = 1u << 20;

// The certificates (PEM files) the configuration trusts beside the system's, for servers of
// a deployment of our own (the local marketplace's payment hosts). Verification stays on; a
// file that cannot be read (missing, a pipe, a folder) or holds no readable certificate, an
// entry that is no path and a setting that is no list are reported and left out.
void trustConfiguredCertificates() {
    constexpr const char* kKey = "network.trustedCertificateFiles";
    Value files = Configuration::valueForKeyPath(kKey);
    if (files.isNil()) return;
    if (!files.isArray() || !files.arrayPtr()) {
        std::fprintf(stderr, "quenda: %s is no list of certificate files (%s); no certificate is trusted from it\n", kKey,
                     files.isNull() ? "null" : files.description().substr(0, 80).c_str());
        return;
    }
    const auto& entries = *files.arrayPtr();
    for (size_t index = 0; index < entries.size(); ++index) {
        const Value& entry = entries[index];
        const std::string path = entry.isString() ? entry.stringValue() : std::string();
        if (path.empty()) {
            std::fprintf(stderr, "quenda: %s entry %zu is no file path (%s)\n", kKey, index,
                         entry.isNull() ? "null" : entry.description().substr(0, 80).c_str());
            continue;
        }
        auto pem = AtomicFile::read(path, kMaxCertificateFileBytes);
        if (!pem) {
            std::fprintf(stderr, "quenda: trusted certificate %s: %s\n", path.c_str(),
                         pem.error()->localizedDescription().c_str());
            continue;
        }
        std::string text(pem->begin(), pem->end());
        const PEMCertificateCount held = countPEMCertificates(text);
        if (held.blocks == 0) {
            std::fprintf(stderr, "quenda: trusted certificate %s holds no certificate\n", path.c_str());
            continue;
        }
        if (held.readable < held.blocks) {
            std::fprintf(stderr, "quenda: trusted certificate %s: %zu of its %zu certificates cannot be read\n",
                         path.c_str(), held.blocks - held.readable, held.blocks);
            continue;
        }
        HTTPEngine::shared().addTrustedCertificatePEM(text);
    }
}

// The device held as the settings say, and the status bar with it: the display's size follows.
void holdDeviceAsConfigured(const StartupSettings& settings) {
    if (settings.deviceOrientation >= UIDeviceOrientationPortrait &&
        settings.deviceOrientation <= UIDeviceOrientationLandscapeRight)
        UIDevice::currentDevice()->setOrientation(UIDeviceOrientation(settings.deviceOrientation));
    UIApplication::sharedApplication()->setStatusBarOrientation(interfaceOrientationFor(settings.deviceOrientation));
}

// Says on the console why the run ends; answers the exit status.
int reportFailure(const Status& failed) {
    std::fprintf(stderr, "quenda: %s\n", failed.error()->localizedDescription().c_str());
    return 1;
}

}  // namespace

Status ApplicationRunner::launch(const std::string& delegateClassName) {
    LayerRenderer::install();
    UIImage::setResourceDirectories({NSBundle::mainBundle()->resourcePath()});
    StartupSettings settings = StartupSettings::fromDeviceFacts();
    UIScreen::mainScreen()->setScale(settings.screenScale);
    ShellHooks::install();
    trustConfiguredCertificates();
    // The microphone plays the configured sound file (silence without one).
    if (Status heard = AudioInputSimulator::shared().useConfiguredInput(); !heard)
        std::fprintf(stderr, "quenda: microphone sound file: %s\n", heard.error()->localizedDescription().c_str());
    auto app = UIApplication::sharedApplication();
    holdDeviceAsConfigured(settings);
    auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(NSObjectCreateByName(delegateClassName));
    if (!delegate) return NSError::make(kRunnerErrorDomain, 1, "no application delegate class " + delegateClassName);
    app->setDelegate(delegate);
    app->simulateLaunchWithOptions();
    return Ok{};
}

Status ApplicationRunner::runThenSnapshot(double seconds, const std::string& path) {
    auto loop = NSRunLoop::mainRunLoop();
    loop->runUntilDate(Clock::currentTime() + seconds);
    // What the last pass scheduled for now (layout, short delays) runs before the picture.
    loop->runOnce();
    return ScreenRenderer::writeDisplayPNG(path);
}

std::string ApplicationRunner::fallbackSnapshotPath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path dir = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    return (dir / "quenda-window.png").string();
}

void ApplicationRunner::end() {
    auto app = UIApplication::sharedApplication();
    app->simulateTerminate();
    // The delegate, its screens and their requests go while the services they use are
    // still there, not among the process's static objects at exit.
    app->setDelegate(nullptr);
    NSRunLoop::mainRunLoop()->runOnce();
}

int ApplicationRunner::snapshot(const std::string& path) {
    if (Status st = launch(kDelegateClassName); !st) return reportFailure(st);
    Status written = runThenSnapshot(options_.snapshotDelay, path);
    end();
    if (!written) return reportFailure(written);
    std::printf("quenda: wrote a picture of the window to %s\n", path.c_str());
    return 0;
}

int ApplicationRunner::run() {
    if (options_.snapshotPath) return snapshot(*options_.snapshotPath);
    // The window opens at the size of the way the device is held at launch: opened upright
    // and turned at once, it would keep the upright window's place, its top above the screen.
    holdDeviceAsConfigured(StartupSettings::fromDeviceFacts());
    WindowHost host;
    if (Status opened = host.open("Quenda"); !opened) {
        std::string path = fallbackSnapshotPath();
        std::printf("quenda: no window (%s); writing a picture of the window instead\n",
                    opened.error()->localizedDescription().c_str());
        return snapshot(path);
    }
    if (Status st = launch(kDelegateClassName); !st) return reportFailure(st);
    host.run();
    end();
    return 0;
}
