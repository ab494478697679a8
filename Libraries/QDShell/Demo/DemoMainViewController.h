// The split demo: the featured categories page at the left ("qd://featured_categories")
// and a home placeholder at the right ("qd://home"), opened each time it comes on screen.
// Any other URL opened at the left goes to the right instead, where it opens in the
// in-app browser (by name, when the application has it).
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Controllers/SplitViewController.h"

class DemoMainViewController : public SplitViewController {
    QD_CLASS(DemoMainViewController, SplitViewController)
public:
    static constexpr const char* kFeaturedCategoriesURL = "qd://featured_categories";
    static constexpr const char* kHomeURL = "qd://home";
    static constexpr const char* kFeaturedCategoriesPath = "/go/rgn/quenda4ipad/featured_categories.php";

    DemoMainViewController();

    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

    // Opens the URL at the right; answers nil, so the left does not change.
    std::shared_ptr<UIViewController> willOpenUrlPath(const std::string& url);
    std::shared_ptr<UIViewController> featuredCategoriesForURL(const std::string& url);
    std::shared_ptr<UIViewController> homeForURL(const std::string& url);
    std::shared_ptr<UIViewController> webControllerForURL(const std::string& url);
};
