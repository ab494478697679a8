// What the tests of the pages with a tag panel (brand map, category album) share: the
// loopback server playing the main web host and the global shopping site, a screen made
// from a "controller" URL and shown in the window, virtual time, and the click records.
#pragma once

#include <string>
#include <vector>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPageParsing.h"
#include "Libraries/QDPageKit/QDXPageTableViewController.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "PageModelTestSupport.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITableView.h"
#include "Support/UserTrack/TrackedRecords.h"

class TagPanelPageTest : public PageModelTest {
protected:
    static constexpr const char* kTagPanelPageTable =
        R"({"QDPageTable": {"_sections": [{"QDTableSection": {"_rows": [{"QDTableRow": {"_layout":
            {"QDLinerLayout": {"_width": 768, "_height": 120, "backgroundColor": "red"}}}}]}}]}})";

    void SetUp() override {
        PageModelTest::SetUp();
        QDOrientation::setRootViewController(std::make_shared<UIViewController>());
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        QDUserTrack::setAutoPageLeaveDisabled(true);
        Configuration::setOverride("hosts.mainWebBaseURL", Value(host()));
        Configuration::setOverride("hosts.globalShoppingBaseURL", Value(host()));
    }
    void TearDown() override {
        QDUserTrack::setAutoPageLeaveDisabled(false);
        PageModelTest::TearDown();
    }

    std::string host() const {
        const std::string root = server.url("/");
        return root.substr(0, root.size() - 1);
    }
    // The screen a "controller" URL names.
    template <class T>
    static std::shared_ptr<T> screenOf(const std::string& url) {
        auto parsed = NSURL::URLWithString(url);
        return parsed ? std::dynamic_pointer_cast<T>(NSURLQDXAdditions::toViewController(*parsed)) : nullptr;
    }
    void settle(double seconds = 1) {
        clock->advance(seconds);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    // The page shows its page table, loaded.
    bool shown(QDXPageTableViewController& controller) {
        return runUntil([&] {
            return controller.pageTable() && !controller.pageModel()->isLoading() && controller.tableView() &&
                   controller.tableView()->superview();
        });
    }
    // The "dataURL" in the initial data of a page URL, decoded once.
    static std::string initialDataURL(const std::string& pageURL) {
        const Value initial =
            test_support::json(QDPageParsing::pageQueryDictionary(pageURL).get("_initialData").stringValue());
        return initial.isDictionary() ? initial["dataURL"].stringValue() : std::string();
    }
    // A button shows itself chosen: the selected picture with a white title.
    static bool marked(const UIButton& button) {
        auto colour = button.titleColorForState(UIControlStateNormal);
        return colour && colour->isEqual(UIColor::whiteColor());
    }
    // The click records (event 2101) whose control name ends with the name; each record's fields.
    std::vector<std::vector<std::string>> clicksNamed(const std::string& name) {
        std::vector<std::vector<std::string>> found;
        for (auto& record : trackedRecords(home.path()))
            if (auto f = trace_test::fields(record); f.size() > 4 && f[3] == "2101" && NSString::hasSuffix(f[4], name))
                found.push_back(f);
        return found;
    }
};
