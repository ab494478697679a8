// A screen that times a page-kit page: the page of the configured address
// (demo.testNativePageURL), keeping when it started to appear (start) and when its page
// was shown (end). Reached only by a "controller" URL naming it.
#pragma once

#include <optional>

#include "Libraries/QDPageKit/QDXPageTableViewController.h"
#include "Platform/Foundation/NSDate.h"

class TestNativePageViewController : public QDXPageTableViewController {
    QD_CLASS(TestNativePageViewController, QDXPageTableViewController)
public:
    static constexpr const char* kPageURLKey = "demo.testNativePageURL";

    TestNativePageViewController();

    void viewWillAppear(bool animated) override;
    void didShowModel(bool firstTime) override;
    void viewDidUnload() override;

    void markAsBegining();
    void markAsEnding();
    const std::optional<Date>& start() const { return start_; }
    const std::optional<Date>& end() const { return end_; }

private:
    std::optional<Date> start_, end_;
};
