// The suggestion of the mobile messaging app: open it when it is installed (with a
// choice never to be reminded again), else download it. The overlay covers its host's
// whole view; the delegate removes it.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIButton;
class UILabel;

class QDChirpyIAmSorryViewControllerDelegate {
public:
    virtual ~QDChirpyIAmSorryViewControllerDelegate() = default;
    virtual void dismissChirpyActionViewController() {}
};

class QDChirpyIAmSorryViewController : public UIViewController {
    QD_CLASS(QDChirpyIAmSorryViewController, UIViewController)
public:
    static constexpr const char* kNeverHintKey = "pref_chirpy_action_never_hint";

    // The mobile messaging app's URL and its download page (configuration).
    static std::string chirpyAppURL();
    static std::string chirpyDownloadURL();
    // Whether the mobile messaging app's URL can be opened.
    static bool isChirpyInstalled();

    QDChirpyIAmSorryViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDChirpyIAmSorryViewControllerDelegate> d) { delegate_ = std::move(d); }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // Actions.
    void openChirpy();
    void downloadChirpy();
    void cancel();
    void toggleNeverShow();

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& actionButton() const { return actionButton_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<UIButton>& neverShowButton() const { return neverShowButton_; }

private:
    void layoutChirpyViews();

    WeakDelegate<QDChirpyIAmSorryViewControllerDelegate> delegate_;
    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> actionButton_;
    std::shared_ptr<UIButton> cancelButton_;
    std::shared_ptr<UIButton> neverShowButton_;
    std::string actionSelector_;
};
