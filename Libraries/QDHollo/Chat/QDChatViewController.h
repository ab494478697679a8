// The full-screen chat for one stored session, presented modally in its own
// navigation controller: the conversation 8 messages a page, the input bar under
// it, the card of the item the chat is about (the table's header while the chat
// is empty, else under the newest message that was there when the chat opened),
// a cancel button and, when asked, the seller's shop button.
#pragma once

#include <cstdint>
#include <memory>

#include "Libraries/QDHollo/Chat/QDChatMessageListViewController.h"
#include "Libraries/QDHollo/MessageCell/QDMessageCurrentItemView.h"

class HUDActivityView;
class NSManagedObject;
class QDWapItem;
class UIBarButtonItem;

class QDChatViewController : public QDChatMessageListViewController, public QDMessageCurrentItemViewDelegate {
    QD_CLASS(QDChatViewController, QDChatMessageListViewController)
public:
    static constexpr int64_t kMessagesPerPage = 8;
    // The input bar's toolbar (a 45-point strip would cut the tablet bar's 60 points).
    static constexpr double kInputBarHeight = QDMessageInputView::kToolbarHeight;
    static constexpr double kImageBubbleHeight = 108;
    static constexpr double kGifBubbleHeight = 83;
    // itemAttachedMessageId before the first fetch, and while the card is the table's header.
    static constexpr int64_t kItemNotPlaced = -2;
    static constexpr int64_t kItemInHeader = -1;
    static constexpr const char* kOperatorNick = "手机趣达客户端运营";
    static constexpr const char* kSellerShopTitle = "卖家店铺";
    static constexpr const char* kLoginFailedTitle = "登录失败!";

    static std::shared_ptr<QDChatViewController> initWithQVSession(const std::shared_ptr<NSManagedObject>& session);
    static std::shared_ptr<QDChatViewController> initWithQVSessionQdItem(const std::shared_ptr<NSManagedObject>& session,
                                                                        const std::shared_ptr<QDWapItem>& item);
    QDChatViewController(std::shared_ptr<NSManagedObject> session, std::shared_ptr<QDWapItem> item);
    ~QDChatViewController() override;

    std::shared_ptr<NSManagedObject> session() override { return session_; }
    const std::shared_ptr<QDWapItem>& currentItem() const { return item_; }
    int64_t itemAttachedMessageId() const { return itemAttachedMessageId_; }
    bool shouldShowSellerShop() const { return shouldShowSellerShop_; }
    void setShouldShowSellerShop(bool show) { shouldShowSellerShop_ = show; }
    const std::shared_ptr<HUDActivityView>& hud() const { return loginActivityView(); }
    // The seller's nick: the qd_nick of a member of the session.
    std::optional<std::string> sellerNick() const;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

    // Actions.
    void cancel(const std::shared_ptr<NSObject>& sender);
    void visitSellerShop(const std::shared_ptr<NSObject>& sender);

    void didStartLogin() override { showLoginActivity(); }
    void didFailLogin() override;
    void didLogin() override { hideLoginActivity(); }

    void messageViewCellImageDidTapped(QDMessageViewCell* cell, const std::optional<std::string>& imageURL) override;
    // The item card's link goes out as a text.
    void itemViewItemLinkToSend(QDMessageCurrentItemView* itemView, const std::string& link) override;
    void messageInputViewWillChangeToFrame(QDMessageInputView* view, const CGRect& frame) override;
    void scrollViewWillBeginDragging(UIScrollView* scrollView) override;

protected:
    double imageBubbleHeight(const std::shared_ptr<NSManagedObject>&) override { return kImageBubbleHeight; }
    double gifBubbleHeight() override { return kGifBubbleHeight; }
    double extraHeightForRow(int64_t row) override;
    std::shared_ptr<QDWapItem> itemForRow(int64_t row) override;
    void didFetchMessages() override;
    void willDeleteMessageAtRow(int64_t row, const std::shared_ptr<NSManagedObject>& message) override;
    void didReloadAfterDelete() override;

private:
    void stopVoiceAndBubble();
    void showItemCardAsHeader();
    static int64_t messageIdOf(const std::shared_ptr<NSManagedObject>& message);

    std::shared_ptr<NSManagedObject> session_;
    std::shared_ptr<QDWapItem> item_;
    int64_t itemAttachedMessageId_ = kItemNotPlaced;
    bool shouldShowSellerShop_ = false;
    bool scrollAfterDelete_ = false;
    std::shared_ptr<UIBarButtonItem> savedLeftItem_;
    std::shared_ptr<UIBarButtonItem> savedRightItem_;
};
