// The messaging tab of the main screen: a split screen whose master is the contacts
// tab and whose detail is a chat or, with none open, the default screen. While the
// messaging login runs a loading label covers it; without a messaging login an error
// view with a button to log in again does. Each appearing logs in again when needed;
// an app logout clears both panes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDSplitViewController.h"

class NSError;
class NSNotification;
class QDErrorView;
class QDXChirpyDefaultViewController;
class QDXQVContactsTabController;

class QDChirpySplitViewController : public QDSplitViewController {
    QD_CLASS(QDChirpySplitViewController, QDSplitViewController)
public:
    static constexpr int64_t kNoButtonErrorCode = 1005;
    static constexpr int64_t kGiveUpErrorCode = 1006;
    static constexpr const char* kLoggingInText = "正在登录...";
    static constexpr const char* kReloginTitle = "重新登录";
    static constexpr const char* kErrorImageURL = "bundle://image_unhappy_dark.png";
    static constexpr const char* kButtonImageURL = "bundle://action_button_background_dark.png";
    static constexpr const char* kButtonHighlightedImageURL = "bundle://action_button_background_dark_highlighted.png";
    static constexpr const char* kAppLogoutNotification = "QDXUserDidLogoutNotification";

    QDChirpySplitViewController();
    ~QDChirpySplitViewController() override;

    const std::string& currentQuendaUserId() const { return currentQuendaUserId_; }
    const std::shared_ptr<NSError>& error() const { return error_; }
    const std::shared_ptr<QDXQVContactsTabController>& contactsTabController();
    const std::shared_ptr<QDXChirpyDefaultViewController>& defaultViewController();
    const std::shared_ptr<UIView>& overlayView();
    // What the overlay shows, when it is on the screen.
    std::shared_ptr<QDErrorView> shownErrorView() const;
    bool isLoadingShown() const;

    // Logs in again when there is no messaging login, else re-evaluates the overlays.
    void refresh() override;
    void invalidateView() override;

    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;

    void holloDidStartLogin(const std::shared_ptr<NSNotification>& notification);
    void holloDidFailLogin(const std::shared_ptr<NSNotification>& notification);
    void holloDidLogin(const std::shared_ptr<NSNotification>& notification);
    void holloDidGiveUpLogin(const std::shared_ptr<NSNotification>& notification);
    void appDidLogout(const std::shared_ptr<NSNotification>& notification);

private:
    void showLoadingOverlay();
    void showErrorView();
    void hideOverlay();
    void putOverlayOnTop();

    std::string currentQuendaUserId_;
    std::shared_ptr<NSError> error_;
    std::shared_ptr<QDXQVContactsTabController> contactsTabController_;
    std::shared_ptr<QDXChirpyDefaultViewController> defaultViewController_;
    std::shared_ptr<UIView> overlayView_;
    std::vector<std::shared_ptr<NSObject>> observers_;
};
