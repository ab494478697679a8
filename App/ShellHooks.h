// What the application plugs into the platform when it starts, before any screen
// exists: the UI framework's hooks (QDUIHooks: the behaviour every controller shares,
// the app's fonts), the retina rewrite of picture addresses for every URL image view
// (Plist::urlForDisplay) and the usage tracker's navigation helper as the observer
// of every navigation controller (it passes events on only while enabled, and
// nothing enables it by default), and the alert of the messaging web services' errors
// (ITTRequestResult). Call after the screen scale is set.
#pragma once

class ShellHooks {
public:
    static void install();
};
