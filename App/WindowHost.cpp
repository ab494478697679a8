/*
 * Hosts the application in an SDL2 window. open starts the video subsystem, creates the window and
 * installs the desktop URL opener and clipboard; the destructor removes them again before it
 * destroys the window. run repeats a cycle: it polls SDL events, runs the main run loop for up to
 * one frame interval and presents a frame. handle sends pointer events to the touch router and
 * keys and text to the shared keyboard. present scales the renderer's kept frame into the window
 * surface.
 */
#include "App/WindowHost.h"

#include <SDL.h>

#include <cstdlib>

#include "App/DesktopBrowser.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Renderer/DisplayGeometry.h"
#include "Platform/Renderer/ScreenRenderer.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIKeyboard.h"

namespace {

constexpr const char* kWindowErrorDomain = "QuendaWindowErrorDomain";

// A display is assumed when any of these variables is set and not empty, so an empty DISPLAY
// counts as none and open fails with code 1 before SDL starts.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

}  // namespace

WindowHost::~WindowHost() {
    // The opener and clipboard are installed only after the window exists, so they are removed
    // only when it does.
    if (window_) {
        URLOpener::setSystemOpener(nullptr);
        UIPasteboard::setSystemClipboard(nullptr);
        SDL_DestroyWindow(window_);
    }
    // The video subsystem is released even when window creation failed, because SDL_InitSubSystem
    // had already succeeded.
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Status WindowHost::open(const std::string& title) {
    if (!hasDisplay()) return NSError::make(kWindowErrorDomain, 1, "no display");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return NSError::make(kWindowErrorDomain, 2, SDL_GetError());
    videoStarted_ = true;
    // The window starts at the display size in points; present resizes it later when the
    // orientation changes its shape.
    CGSize size = DisplayGeometry::current().size();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(size.width),
                               int(size.height), SDL_WINDOW_SHOWN);
    if (!window_) return NSError::make(kWindowErrorDomain, 3, SDL_GetError());
    // SDL delivers SDL_TEXTINPUT events, which handle passes to the keyboard, only while text
    // input is on.
    SDL_StartTextInput();
    // With a window on a display, web addresses open in the desktop's browser and the
    // pasteboard's text is the desktop's clipboard.
    URLOpener::setSystemOpener(&DesktopBrowser::open);
    auto clipboard = std::make_shared<UIPasteboard::SystemClipboard>();
    // Empty clipboard text reads as no text, the same as having no clipboard text at all; SDL's
    // copy is freed in both cases.
    clipboard->read = []() -> std::optional<std::string> {
        if (!SDL_HasClipboardText()) return std::nullopt;
        char* text = SDL_GetClipboardText();
        std::optional<std::string> read;
        if (text && *text) read = std::string(text);
        SDL_free(text);
        return read;
    };
    clipboard->write = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); };
    UIPasteboard::setSystemClipboard(std::move(clipboard));
    return Ok{};
}

CGPoint WindowHost::displayPoint(int x, int y) const {
    CGSize display = DisplayGeometry::current().size();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A zero window size would divide by zero, so the coordinates are passed through unchanged.
    if (w <= 0 || h <= 0) return {double(x), double(y)};
    // Example: a click at (256,192) in a 512 x 384 window on a 1024 x 768 display becomes
    // (512,384).
    return {x * display.width / w, y * display.height / h};
}

void WindowHost::turnDevice(bool left) {
    // Turning left: portrait, landscape left (home button on the right), upside down, landscape right.
    static constexpr UIDeviceOrientation order[] = {UIDeviceOrientationPortrait, UIDeviceOrientationLandscapeLeft,
                                                     UIDeviceOrientationPortraitUpsideDown,
                                                     UIDeviceOrientationLandscapeRight};
    auto device = UIDevice::currentDevice();
    // An orientation that is not in the list counts as portrait, so a turn from it starts at index
    // 0.
    int at = 0;
    for (int i = 0; i < 4; ++i)
        if (order[i] == device->orientation()) at = i;
    // Adding 3 modulo 4 steps back by one. From landscape left (index 1), a right turn gives
    // portrait (index 0) and a left turn gives upside down (index 2).
    device->setOrientation(order[(at + (left ? 1 : 3)) % 4]);
}

void WindowHost::handleKey(const SDL_Event& e) {
    auto keyboard = UIKeyboard::sharedKeyboard();
    bool control = (e.key.keysym.mod & KMOD_CTRL) != 0;
    switch (e.key.keysym.sym) {
        case SDLK_BACKSPACE: keyboard->pressDeleteKey(); break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: keyboard->pressReturnKey(); break;
        case SDLK_ESCAPE: keyboard->pressDismissKey(); break;
        case SDLK_LEFT:
            if (control) turnDevice(true);
            break;
        case SDLK_RIGHT:
            if (control) turnDevice(false);
            break;
        case SDLK_v:
            // Ctrl+V reads SDL's clipboard itself and hands the text over as one paste. Any text
            // event from the same key press is dropped by the Control check in handle.
            if (control && SDL_HasClipboardText()) {
                char* text = SDL_GetClipboardText();
                if (text) keyboard->pasteText(text);
                SDL_free(text);
            }
            break;
        default: break;
    }
}

void WindowHost::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) router_.press(displayPoint(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is held, and drag does nothing unless a
            // press started a touch.
            if (e.motion.state & SDL_BUTTON_LMASK) router_.drag(displayPoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) router_.release(displayPoint(e.button.x, e.button.y));
            break;
        case SDL_WINDOWEVENT:
            // A touch in progress is cancelled on focus loss, since its button release may then
            // never arrive in this window.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) router_.cancel();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                needsShowing_ = true;  // the kept frame is shown again, not drawn again
            break;
        case SDL_TEXTINPUT:
            // Control combinations are commands, not text.
            if (!(SDL_GetModState() & KMOD_CTRL)) UIKeyboard::sharedKeyboard()->typeText(e.text.text);
            break;
        case SDL_KEYDOWN: handleKey(e); break;
        default: break;
    }
}

void WindowHost::present() {
    CGSize size = DisplayGeometry::current().size();
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Only a change between landscape and portrait shape resets the window to the display size. A
    // resize that keeps the shape stays, and the frame is scaled into it.
    if ((w > h) != (size.width > size.height)) {
        SDL_SetWindowSize(window_, int(size.width), int(size.height));
        needsShowing_ = true;
    }
    bool drawn = ScreenRenderer::renderFrameIfChanged();
    CGContext* frame = ScreenRenderer::frameSurface();
    // Nothing is copied while no frame exists yet, or when no new frame was drawn and the window
    // did not ask to be shown again.
    if (!frame || !(drawn || needsShowing_)) return;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return;
    // The kept frame is shown as it is, without a copy.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(frame->pixelData()), frame->pixelWidth(),
                                           frame->pixelHeight(), 32, frame->bytesPerRow(), SDL_PIXELFORMAT_RGB888);
    if (!source) return;
    // Null rectangles scale the whole frame onto the whole window surface.
    SDL_BlitScaled(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window_);
    // It is cleared only after a completed show, so each early return above leaves the request for
    // the next frame.
    needsShowing_ = false;
}

void WindowHost::run() {
    auto loop = NSRunLoop::mainRunLoop();
    SDL_Event event;
    while (!quit_) {
        while (SDL_PollEvent(&event)) handle(event);
        // A quit seen while polling ends the loop before any more run-loop work is done.
        if (quit_) break;
        // The run loop's work (timers, posted calls, network reports) for up to a frame,
        // then a frame if anything it or the input did changed what is shown.
        loop->runBeforeDate(Clock::currentTime() + kFrameInterval);
        // At most one frame is presented per kFrameInterval; because lastFrame_ starts far in the
        // past, the first pass presents at once.
        if (double now = Clock::currentTime(); now - lastFrame_ >= kFrameInterval) {
            lastFrame_ = now;
            present();
        }
    }
}
