// The screen of a shop search: a one-icon column (the shop-kind panel) beside the
// result list (QDXShopListViewController) in an extra-panel container. The main screen
// keeps one for the toolbar's shop searches and hands it the keyword and the content to
// go back to (preContentViewController); a swipe to the right on the results goes back
// like the column's back button. Clicks of the list and the column are recorded on this
// page ("Class2PageMap": "SearchShopList").
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDUI/Controllers/QDIconSplitViewController.h"
#include "Platform/UIKit/UIGestureRecognizer.h"

class QDXShopListIconViewController;
class QDXShopListViewController;
class UISwipeGestureRecognizer;

class QDShopListSplitViewController : public QDIconSplitViewController, public UIGestureRecognizerDelegate {
    QD_CLASS(QDShopListSplitViewController, QDIconSplitViewController)
public:
    static constexpr const char* kLoadingIconURL = "bundle://left_icon_loading.png";
    static constexpr const char* kCategoryIconURL = "bundle://shop_category_icon.png";

    // Fields only; use init or initWithQueryUrl.
    QDShopListSplitViewController() = default;
    static std::shared_ptr<QDShopListSplitViewController> init();
    static std::shared_ptr<QDShopListSplitViewController> initWithQueryUrl(const std::string& url);

    // The result list, made on first use.
    const std::shared_ptr<QDXShopListViewController>& shopListViewController();
    std::shared_ptr<QDXShopListIconViewController> iconColumn();

    const std::optional<std::string>& keyword() const { return keyword_; }
    // Kept and handed to the list; an open panel closes.
    void setKeyword(const std::optional<std::string>& keyword);
    std::shared_ptr<UIViewController> preContentViewController() const;
    void setPreContentViewController(const std::shared_ptr<UIViewController>& controller);
    // The swipe: the column's way back.
    void backAction(const std::shared_ptr<NSObject>& sender);

    std::shared_ptr<QDIconTableViewController> iconMasterController() override;
    std::shared_ptr<QDExtraViewContainerController> iconDetailController() override;
    // A new shop-kind panel primed from the request, reporting to the list.
    std::shared_ptr<UIViewController> controllerForObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                     const NSIndexPath& indexPath) override;
    void viewDidLoad() override;
    void viewDidUnload() override;

    const std::shared_ptr<UISwipeGestureRecognizer>& backSwipe() const { return backSwipe_; }
    // The back swipe goes along with the navigation stack's own swipe on this screen's
    // view (which does nothing at the root of the stack).
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer* recognizer,
                                                                            UIGestureRecognizer* other) override {
        return true;
    }

private:
    std::optional<std::string> keyword_;
    std::shared_ptr<QDXShopListViewController> shopListViewController_;
    std::shared_ptr<UISwipeGestureRecognizer> backSwipe_;
};
