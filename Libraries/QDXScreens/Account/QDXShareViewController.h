// One bound microblog account, in my information's step panels: a card with one row
// (the service's icon and the account's name) and the red button "注销此账号", which
// logs the service out (its stored token and cookies go, it leaves the authorised
// services), pops the screen and posts "QDXRefreshShareAccountNotification".
//
//   auto detail = std::make_shared<QDXShareViewController>();
//   detail->setAccountDic(Dictionary{{"RLYDouban", Value("douban-user")}});
//   steps->pushViewControllerAnimated(detail, true);
//
// The sharer is named by the first key of accountDic; names of no registered sharer
// class log nothing out.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"
#include "Platform/Runtime/Value.h"

class QDXShareViewController : public QDStylizeMTViewController, public QDStepNavigationContent {
    QD_CLASS(QDXShareViewController, QDStylizeMTViewController)
public:
    static constexpr const char* kRefreshShareAccountNotification = "QDXRefreshShareAccountNotification";
    static constexpr const char* kDoubanIconName = "user_image_douban_icon";
    static constexpr const char* kSinaIconName = "user_image_sina_icon";
    static constexpr double kShareCardY = 120, kShareCardWidth = 398, kShareCardHeight = 436;
    static constexpr double kShareTableY = 174, kShareTableWidth = 392, kShareTableHeight = 372;

    QDXShareViewController() = default;
    static std::shared_ptr<QDXShareViewController> init() { return std::make_shared<QDXShareViewController>(); }

    const Dictionary& accountDic() const { return accountDic_; }
    void setAccountDic(Dictionary accountDic) { accountDic_ = std::move(accountDic); }
    // The sharer class name: the first key of accountDic ("" when it is empty).
    std::string sharerName() const;

    // "注销此账号".
    void confirmAction() override;

    std::string titleImageName() override { return "user_title_share"; }
    std::string tableBackgroundImageName() override { return "user_image_table_background_short"; }
    CGRect tableBackgroundImageViewFrame() override;
    CGRect tableViewFrame() override;
    std::string confrmButtonTitle() override { return "注销此账号"; }
    std::string confirmButtonImageName() override { return "user_button_red"; }
    std::string confirmButtonHighlightedImageName() override { return "user_button_red_highlighted"; }

    void loadView() override;
    void viewDidLoad() override;

private:
    Dictionary accountDic_;
};
