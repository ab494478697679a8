// The master pane of the messaging tab: two buttons at the top switch the area below
// between the contacts list and the recent-contacts list (recent at first). The lists
// are child controllers made on first use; the tab's appearance goes to the list shown,
// rotation to both lists that exist.
#pragma once

#include <memory>

#include "Platform/UIKit/UIViewController.h"

class QDXChirpyRecentContactListViewController;
class QDXQVContactsListViewController;
class UIButton;

class QDXQVContactsTabController : public UIViewController {
    QD_CLASS(QDXQVContactsTabController, UIViewController)
public:
    static constexpr int64_t kContactsTab = 0;
    static constexpr int64_t kRecentContactsTab = 1;
    static constexpr double kButtonHeight = 56;
    static constexpr double kButtonWidth = 128;
    static constexpr const char* kContactsClick = "Button-ContactList";
    static constexpr const char* kRecentContactsClick = "Button-RecentContactList";
    static constexpr const char* kContactsImageURL = "bundle://qv_tab_contacts_button.png";
    static constexpr const char* kContactsSelectedImageURL = "bundle://qv_tab_contacts_selected_button.png";
    static constexpr const char* kRecentImageURL = "bundle://qv_tab_recent_button.png";
    static constexpr const char* kRecentSelectedImageURL = "bundle://qv_tab_recent_selected_button.png";

    QDXQVContactsTabController() = default;

    void showContactsList();
    void showRecentContactsList();
    int64_t currentTab() const { return currentTab_; }
    void setCurrentTab(int64_t tab) { currentTab_ = tab; }

    const std::shared_ptr<QDXQVContactsListViewController>& contactsListViewController();
    const std::shared_ptr<QDXChirpyRecentContactListViewController>& recentContactListViewController();
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UIButton>& contactsButton() const { return contactsButton_; }
    const std::shared_ptr<UIButton>& recentContactsButton() const { return recentContactsButton_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    // It passes appearance and rotation on itself.
    bool automaticallyForwardAppearanceAndRotationMethodsToChildViewControllers() const override { return false; }
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                           double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    void layoutViews();

private:
    // The list of the current tab, when it exists.
    std::shared_ptr<UIViewController> currentList() const;
    void showList(const std::shared_ptr<UIViewController>& list, const std::shared_ptr<UIViewController>& other,
                  int64_t tab);

    int64_t currentTab_ = kRecentContactsTab;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UIButton> contactsButton_, recentContactsButton_;
    std::shared_ptr<QDXQVContactsListViewController> contactsListViewController_;
    std::shared_ptr<QDXChirpyRecentContactListViewController> recentContactListViewController_;
    std::shared_ptr<UIViewController> shownList_;
};
