// "宝贝分享": shares an item (a product) to the microblog services. The user edits a
// text of at most 140 characters (UTF-16 units) over up to five thumbnails of the
// item's pictures, picks one (the first one is chosen once it has loaded, which also
// enables "发布"), and shares to "全部" (every configured service in turn), "新浪微博" or
// "豆瓣说". A picture goes out as a picture item with the text (a service that takes
// no pictures gets the text alone); without a picture the text goes out alone.
//
// A run over all services shares to the next one when the previous one has reported
// its finish ("RLYSendDidFinish") and stops at a failure ("RLYSendDidFailed"); the
// screen closes when a share it started has finished with nothing left to share.
// Its creator presents it modally inside a navigation controller. On a tablet the
// thumbnails are 94 points, the screen stands in landscape only and the service
// choice hangs from "发布"; elsewhere they are 50 points and it stands in portrait.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIViewController.h"

class NSNotification;
class NSOperationQueue;
class NSTimer;
class RLYItem;
class RLYSharer;
class UIBarButtonItem;
class UIButton;
class UIImage;
class UIImageView;

class RLYShareItemController : public UIViewController, public UITextViewDelegate, public UIActionSheetDelegate {
    QD_CLASS(RLYShareItemController, UIViewController)
public:
    static constexpr const char* kTitle = "宝贝分享";
    static constexpr const char* kBackgroundImageName = "orange_tableview_bg";
    static constexpr const char* kSelectedImageName = "image_share_selected";
    static constexpr const char* kCancelButtonTitle = "取消";
    static constexpr const char* kShareButtonTitle = "发布";
    static constexpr const char* kSheetTitle = "分享到";
    static constexpr const char* kAllServicesTitle = "全部";
    static constexpr const char* kSinaTitle = "新浪微博";
    static constexpr const char* kDoubanTitle = "豆瓣说";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kAlertMessage = "分享内容为空或过长";
    static constexpr const char* kAlertButton = "确定";
    static constexpr const char* kImageItemTitle = "Share Image";
    static constexpr size_t kMaxTextLength = 140;
    static constexpr size_t kMaxThumbnails = 5;
    static constexpr double kTabletThumbnailSide = 94;
    static constexpr double kPhoneThumbnailSide = 50;
    static constexpr double kThumbnailGap = 12.5;
    static constexpr double kMargin = 10;
    static constexpr double kThumbnailCornerRadius = 5;
    static constexpr double kMarkSide = 18;
    static constexpr double kTextFontSize = 16;
    static constexpr double kTextCornerRadius = 2;
    static constexpr double kTextBorderWidth = 1;
    static constexpr double kKeyboardGap = 5;
    // How often a screen that should close looks again whether a sharer's screen is still over it.
    static constexpr double kCloseRetrySeconds = 1.0;

    explicit RLYShareItemController(std::vector<std::string> imageList = {});
    static std::shared_ptr<RLYShareItemController> initWithImageList(std::vector<std::string> imageList);
    ~RLYShareItemController() override;

    // The action sheet's service titles → sharer class names.
    static const std::map<std::string, std::string>& serviceClassNames();
    // The thumbnails' side on this device.
    static double thumbnailSide();

    // ---- fields
    const std::shared_ptr<UIView>& container() const { return container_; }
    const std::shared_ptr<UITextView>& textView() const { return textView_; }
    const std::shared_ptr<UIImageView>& selectedView() const { return selectedView_; }
    const std::vector<std::string>& imageShareList() const { return imageShareList_; }
    void setImageShareList(std::vector<std::string> list) { imageShareList_ = std::move(list); }
    const std::optional<std::string>& sharedContext() const { return sharedContext_; }
    void setSharedContext(std::optional<std::string> text) { sharedContext_ = std::move(text); }
    const std::shared_ptr<UIImage>& sharedImage() const { return sharedImage_; }
    void setSharedImage(std::shared_ptr<UIImage> image) { sharedImage_ = std::move(image); }
    const std::optional<std::string>& sharedImgURL() const { return sharedImgURL_; }
    void setSharedImgURL(std::optional<std::string> url) { sharedImgURL_ = std::move(url); }
    const std::shared_ptr<RLYItem>& sharedItem() const { return sharedItem_; }
    void setSharedItem(std::shared_ptr<RLYItem> item) { sharedItem_ = std::move(item); }
    const std::shared_ptr<NSOperationQueue>& operationQueue() const { return operationQueue_; }
    bool imageShared() const { return imageShared_; }
    const std::shared_ptr<UIActionSheet>& shareActionSheet() const { return shareActionSheet_; }
    const std::vector<Class>& sharerList() const { return sharerList_; }
    // The thumbnail buttons, by tag.
    const std::vector<std::shared_ptr<UIButton>>& thumbnailButtons() const { return thumbnails_; }

    // ---- screen
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override;

    // ---- actions
    void cancelAction();
    void shareAction();
    void btnPressed(std::shared_ptr<UIButton> button);
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int64_t buttonIndex) override;

    // ---- notifications
    void loadImageFinished(std::shared_ptr<NSNotification> notification);
    void shareItemFinished(std::shared_ptr<NSNotification> notification);
    void shareItemFailed(std::shared_ptr<NSNotification> notification);
    void keyboardWillShow(std::shared_ptr<NSNotification> notification);

    // ---- sharing
    void shareToAllService();
    void shareItem2Service(std::shared_ptr<RLYItem> item);
    void shareImageWithButton(std::shared_ptr<UIButton> button);
    // Closes the screen now, or (a sharer's screen still over it) from a repeating timer
    // whose onTimer closes it once nothing is over it.
    void dismissShareItemController();
    void onTimer(std::shared_ptr<NSTimer> timer);
    bool hasScreenOver() const;
    // The authorised sharers that share automatically.
    std::vector<std::shared_ptr<RLYSharer>> autoSharedService() const;
    bool hasServiceAutoShared() const { return !autoSharedService().empty(); }

private:
    void buildShareView();
    std::shared_ptr<UIBarButtonItem> shareButtonItem();

    std::shared_ptr<UIView> container_;
    std::shared_ptr<UITextView> textView_;
    std::shared_ptr<UIImageView> selectedView_;
    std::vector<std::string> imageShareList_;
    std::optional<std::string> sharedContext_;
    std::shared_ptr<UIImage> sharedImage_;
    std::optional<std::string> sharedImgURL_;
    std::shared_ptr<NSOperationQueue> operationQueue_;
    bool imageShared_ = false;
    std::shared_ptr<RLYItem> sharedItem_;
    std::shared_ptr<UIActionSheet> shareActionSheet_;
    std::vector<Class> sharerList_;
    std::vector<std::shared_ptr<UIButton>> thumbnails_;
};
