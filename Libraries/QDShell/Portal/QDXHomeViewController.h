// The home page of the portal: a device page table that falls back to local data. A failed
// load of its page shows no error: the URL cache is seeded (the stored page of any age,
// else the resource "home.json"), the model reset and the page refreshed, so it shows the
// last cached or the built-in home page. Nothing is seeded before the first load.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDPageKit/QDXPageTableViewController.h"

class QDXHomeViewController : public QDXPageTableViewController {
    QD_CLASS(QDXHomeViewController, QDXPageTableViewController)
public:
    static constexpr const char* kLocalDataPath = "home.json";

    QDXHomeViewController() { setBuiltInPageResource(kLocalDataPath); }
    static std::shared_ptr<QDXHomeViewController> initWithPageURL(const std::string& pageURL);
};
