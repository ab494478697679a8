// The messaging tab's chat screen for one partner, given by messaging id: a
// header with the partner's avatar and nick (and, when opened from an item, a
// button that sends the item's title and link), the conversation 15 messages a
// page, and the input bar with its image menu (camera when there is one, the
// album in a popover). A login in progress covers the screen.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDHollo/Chat/QDChatMessageListViewController.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIPopoverController.h"

class QDXChirpyChatHeaderView;
class UIButton;

class QDXChirpyChatViewController : public QDChatMessageListViewController,
                                    public UIImagePickerControllerDelegate,
                                    public UIPopoverControllerDelegate,
                                    public UIActionSheetDelegate {
    QD_CLASS(QDXChirpyChatViewController, QDChatMessageListViewController)
public:
    static constexpr int64_t kMessagesPerPage = 15;
    static constexpr double kHeaderHeight = 82;
    static constexpr double kInputBarHeight = 60;
    static constexpr double kSendItemButtonWidth = 90;
    static constexpr double kSendItemButtonHeight = 33;
    static constexpr double kSendItemButtonRightMargin = 10;
    static constexpr double kImageBubbleExtraHeight = 28;
    static constexpr double kGifBubbleHeight = 55 + 28;
    static constexpr const char* kSendItemTitle = "发送宝贝信息";
    static constexpr const char* kCameraTitle = "相机拍摄";
    static constexpr const char* kAlbumTitle = "选取图片";

    static std::shared_ptr<QDXChirpyChatViewController> initWithTargetHolloId(const std::string& targetHolloId);
    explicit QDXChirpyChatViewController(std::string targetHolloId);
    ~QDXChirpyChatViewController() override;

    const std::string& targetHolloId() const { return targetHolloId_; }
    std::shared_ptr<NSManagedObject> session() override;

    const std::optional<std::string>& itemTitle() const { return itemTitle_; }
    void setItemTitle(const std::optional<std::string>& title) { itemTitle_ = title; }
    const std::optional<std::string>& itemURLPath() const { return itemURLPath_; }
    void setItemURLPath(const std::optional<std::string>& path) { itemURLPath_ = path; }

    const std::shared_ptr<QDXChirpyChatHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<UIButton>& sendItemButton() const { return sendItemButton_; }
    const std::shared_ptr<UIPopoverController>& popoverController() const { return popoverController_; }
    const std::shared_ptr<UIActionSheet>& imageActionSheet() const { return imageActionSheet_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                           double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;

    // Actions.
    void sendItemInfo(const std::shared_ptr<NSObject>& sender);
    void showImageActionSheet(const std::shared_ptr<NSObject>& sender);
    // The table between the header and the input bar.
    void layoutMessageTableView();

    // Login notifications.
    void didStartLogin() override { showLoginActivity(); }
    void didFailLogin() override { hideLoginActivity(); }
    void didLogin() override;

    void messageViewCellImageDidTapped(QDMessageViewCell* cell, const std::optional<std::string>& imageURL) override;
    void messageInputViewWillChangeToFrame(QDMessageInputView* view, const CGRect& frame) override;

    // The controller over the partner's QVPerson row while the view is loaded: its
    // changes (the profile arriving on the work thread) show in the header at once.
    const std::shared_ptr<NSFetchedResultsController>& personFetchedResultsController() const {
        return personFetchedResultsController_;
    }
    // NSFetchedResultsControllerDelegate: the person's controller to the header, the rest to the table.
    void controllerWillChangeContent(NSFetchedResultsController& controller) override;
    void controllerDidChangeObjectAtIndexPathForChangeTypeNewIndexPath(
        NSFetchedResultsController& controller, const std::shared_ptr<NSManagedObject>& object,
        const std::optional<NSIndexPath>& indexPath, NSFetchedResultsChangeType type,
        const std::optional<NSIndexPath>& newIndexPath) override;
    void controllerDidChangeContent(NSFetchedResultsController& controller) override;

    // UIActionSheetDelegate, UIImagePickerControllerDelegate, UIPopoverControllerDelegate
    void actionSheetClickedButtonAtIndex(UIActionSheet* actionSheet, int64_t buttonIndex) override;
    void actionSheetDidDismissWithButtonIndex(UIActionSheet* actionSheet, int64_t buttonIndex) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController* picker,
                                                            const Dictionary& info) override;
    void imagePickerControllerDidCancel(UIImagePickerController* picker) override;
    void popoverControllerDidDismissPopover(UIPopoverController* popover) override;

protected:
    double imageBubbleHeight(const std::shared_ptr<NSManagedObject>& message) override;
    double gifBubbleHeight() override { return kGifBubbleHeight; }
    void willSendMessageOfKind(int kind) override;
    void didApplyStoreChanges() override;

private:
    void showPersonInHeader(bool nickToo);
    void followPerson();
    void stopFollowingPerson();
    void openCamera();
    void toggleAlbum();
    void showImageActionSheetAnimated(bool animated);

    std::string targetHolloId_;
    std::shared_ptr<NSManagedObject> session_;
    std::optional<std::string> itemTitle_;
    std::optional<std::string> itemURLPath_;
    std::shared_ptr<QDXChirpyChatHeaderView> headerView_;
    std::shared_ptr<UIButton> sendItemButton_;
    std::shared_ptr<UIPopoverController> popoverController_;
    std::shared_ptr<UIActionSheet> imageActionSheet_;
    std::shared_ptr<NSFetchedResultsController> personFetchedResultsController_;
    bool cameraOffered_ = false;
};
