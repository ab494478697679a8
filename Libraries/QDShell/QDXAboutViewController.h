// The about page: the application's name, version, legal notice and logo, the two
// legal pages ("版权信息" and "软件许可使用协议", pushed on the page's navigation stack
// with style 5), the version course pictures and a disclaimer, stacked top to bottom in
// a scroll view; "清除缓存" records "Button-ClearCache" and slides in a confirm pop-up
// from the bottom. Confirming clears the caches (QDMemoryCache::clearAllMemoryCache)
// on a thread of its own; the memory cache's notifications drive the HUD on the main
// loop: "正在清除缓存", then the check mark with "清除成功" or "清除失败", hidden after
// 0.5 s. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDUI/Controllers/QDContainerViewController.h"

class QDXVerifyViewController;
class UIButton;
class UIScrollView;

class QDXAboutViewController : public QDContainerViewController {
    QD_CLASS(QDXAboutViewController, QDContainerViewController)
public:
    static constexpr const char* kClearCacheControl = "Button-ClearCache";
    static constexpr const char* kVerifyTitle = "将清除图片等缓存内容";
    static constexpr const char* kClearingText = "正在清除缓存";
    static constexpr const char* kClearedText = "清除成功";
    static constexpr const char* kClearFailedText = "清除失败";
    static constexpr double kClearHUDDelay = 0.5;

    // Observes the memory cache's clear-all notifications until it is released.
    static std::shared_ptr<QDXAboutViewController> init();
    QDXAboutViewController() = default;
    ~QDXAboutViewController() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;

    void legal();
    void agreement();
    void clearCache();
    void clearMemoryCache();
    void clearMemoryCacheInBackground();
    void clearMemoryCacheBeginOnMainThread();
    void clearMemoryCacheFinishOnMainThread();
    void clearMemoryCacheFailedOnMainThread();

    const std::shared_ptr<QDXVerifyViewController>& verifyViewController();
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<UIButton>& clearCacheButton() const { return clearCacheButton_; }
    const std::shared_ptr<UIButton>& legalButton() const { return legalButton_; }
    const std::shared_ptr<UIButton>& agreementButton() const { return agreementButton_; }

private:
    void observeClearing();
    // Centres the pictures and the pair of legal buttons in the scroll view's width.
    void layoutContent();
    void addParagraphTitle(const std::string& title);
    void addLine(const std::string& text, double height, double topMargin, const std::shared_ptr<class UIFont>& font);
    void addCentredPicture(const std::string& name, double topMargin, CGSize size);

    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<UIButton> clearCacheButton_, legalButton_, agreementButton_;
    std::shared_ptr<QDXVerifyViewController> verifyViewController_;
    std::vector<std::shared_ptr<UIView>> centred_;
    std::vector<std::shared_ptr<NSObject>> observers_;
    double y_ = 0;
};
