// The application's window on the machine's display (SDL2): as large as the display
// in the interface orientation (1024 x 768 in landscape). About 60 times a second it
// asks the screen renderer for a frame, which is drawn only when something shown
// changed (see ScreenRenderer); the kept frame is shown again, without drawing, when
// the window is uncovered. Mouse presses, drags and releases become touches
// (TouchRouter); typed text, backspace, return and escape go to the keyboard service
// and so to the first responder; Ctrl+V pastes; Ctrl+Left and Ctrl+Right turn the
// device a quarter to the left or right. While it is open, web addresses handed to the
// system open in the desktop's browser (DesktopBrowser) and the general pasteboard's text
// is the desktop's clipboard.
#pragma once

#include <string>

#include "App/TouchRouter.h"
#include "Platform/Runtime/NSError.h"

struct SDL_Window;
union SDL_Event;

class WindowHost {
public:
    // Seconds between checks for input while the run loop has nothing to do.
    static constexpr double kFrameInterval = 1.0 / 60;

    WindowHost() = default;
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Connects to the display and opens the window; the error says why it could not.
    Status open(const std::string& title);
    // Runs the application until the window is closed.
    void run();

private:
    void handle(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    CGPoint displayPoint(int x, int y) const;
    void turnDevice(bool left);
    void present();

    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    bool quit_ = false;
    bool needsShowing_ = true;
    double lastFrame_ = -1e9;
    TouchRouter router_;
};
