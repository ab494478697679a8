// What the UI framework plugs into the platform, once per process, before any screen
// exists (App/ShellHooks::install calls it; tests call it too; calling it again
// changes nothing): the behaviour every controller shares unless its class overrides
// it (QDViewControllerBehavior, through UIViewController::setSharedBehavior), the
// app's font names (QDFont::registerFonts) and the texts every data source shows
// (QDTableViewDataSourceDefaults, through TableViewDataSource::setDefaults).
#pragma once

class QDUIHooks {
public:
    static void install();
};
