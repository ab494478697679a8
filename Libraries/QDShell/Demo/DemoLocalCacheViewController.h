// A page-kit page that falls back to the built-in "demo_page.json" when the network fails.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDPageKit/QDPageTableViewController.h"

class DemoLocalCacheViewController : public QDPageTableViewController {
    QD_CLASS(DemoLocalCacheViewController, QDPageTableViewController)
public:
    static constexpr const char* kLocalDataPath = "demo_page.json";

    DemoLocalCacheViewController() { setBuiltInPageResource(kLocalDataPath); }
    static std::shared_ptr<DemoLocalCacheViewController> initWithPageURL(const std::string& pageURL);
};
