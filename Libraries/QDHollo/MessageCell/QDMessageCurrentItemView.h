// The card of the item a chat is about (320 x 158): picture, title, price, recent
// sales and a button "发送宝贝链接" that hands the item's link to the delegate.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDMessageCurrentItemView;
class QDWapItem;
class RemoteImageView;
class UIButton;
class UIImageView;
class UILabel;

class QDMessageCurrentItemViewDelegate {
public:
    virtual ~QDMessageCurrentItemViewDelegate() = default;
    // The user asked to send the item's link.
    virtual void itemViewItemLinkToSend(QDMessageCurrentItemView* itemView, const std::string& link) = 0;
};

class QDMessageCurrentItemView : public UIView {
    QD_CLASS(QDMessageCurrentItemView, UIView)
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 158;
    static constexpr const char* kSendButtonTitle = "发送宝贝链接";

    QDMessageCurrentItemView();

    // These only fill the picture and the labels.
    void setItemImageURLPath(const std::optional<std::string>& path);
    void setItemTitle(const std::optional<std::string>& title);
    // "￥<price>"
    void setItemPrice(const std::optional<std::string>& price);
    // "最近售出:<sold>"
    void setItemSoldOut(const std::optional<std::string>& sold);
    // All of the above from the item: its picture, title, price, sales and detail link.
    void setItem(const QDWapItem& item);
    // The link the button sends.
    const std::optional<std::string>& detailURLPath() const { return detailURLPath_; }
    void setDetailURLPath(const std::optional<std::string>& path) { detailURLPath_ = path; }

    QDMessageCurrentItemViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDMessageCurrentItemViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The button's action: the link to the delegate, when both are there.
    void sendItemLink(const std::shared_ptr<NSObject>& sender);

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<RemoteImageView>& itemImageView() const { return itemImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<UILabel>& soldLabel() const { return soldLabel_; }
    const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }

private:
    std::optional<std::string> detailURLPath_;
    WeakDelegate<QDMessageCurrentItemViewDelegate> delegate_;
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<RemoteImageView> itemImageView_;
    std::shared_ptr<UILabel> titleLabel_, priceLabel_, soldLabel_;
    std::shared_ptr<UIButton> sendButton_;
};
