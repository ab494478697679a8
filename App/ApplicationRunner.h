// Starts the application and shows it: in a window when a display is there (see
// WindowHost), otherwise, or when asked with --snapshot, by writing a PNG of the
// display after some seconds of run-loop time.
//
// Start-up: the renderer is installed, named images are looked up in the bundle's
// resources, the screen takes the configured scale and the device the configured
// orientation (the interface follows it: the application starts in landscape with
// the default configuration), then the delegate is made by class name and the
// application is launched.
#pragma once

#include <string>

#include "App/RunnerOptions.h"
#include "Platform/Runtime/NSError.h"

class ApplicationRunner {
public:
    // The application delegate the runner makes.
    static constexpr const char* kDelegateClassName = "AppDelegate";

    explicit ApplicationRunner(RunnerOptions options) : options_(std::move(options)) {}
    // Answers the process's exit status.
    int run();

    // The platform set up as described above and the application launched with a
    // delegate of the class (registered, implementing the delegate interface).
    static Status launch(const std::string& delegateClassName);
    // Runs the main run loop for the seconds of its clock, then writes the display.
    static Status runThenSnapshot(double seconds, const std::string& path);
    // Where the picture goes when there is no display: beside the executable.
    static std::string fallbackSnapshotPath();

private:
    int snapshot(const std::string& path);
    // Terminates the application and lets its delegate go.
    static void end();
    RunnerOptions options_;
};
