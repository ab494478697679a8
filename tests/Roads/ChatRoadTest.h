// The part of a road that reaches a seller's chat from an item page, shared by the roads that chat.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <cmath>

#include "Libraries/QDHollo/Chat/QDXChirpyChatViewController.h"
#include "Libraries/QDHollo/MessageBubble/QDMessageAudioBubble.h"
#include "Libraries/QDHollo/MessageCell/QDMessageViewCell.h"
#include "Libraries/QDHollo/MessageInput/QDMessageInputView.h"
#include "Platform/Audio/PCMAudioData.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIPopoverController.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemDetailIconTableViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailSplitViewController.h"
#include "Platform/UIKit/GrowingTextView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"
#include "RoadTest.h"

namespace road_test {

class ChatRoadTest : public RoadTest {
protected:
    // The chat on screen, or nil.
    std::shared_ptr<QDXChirpyChatViewController> chatShown() const {
        auto chat = onMainScreen<QDXChirpyChatViewController>();
        return chat && chat->isViewLoaded() && chat->view()->window() ? chat : nullptr;
    }
    // The item page on screen once its detail has loaded and its icon column offers the chat.
    std::shared_ptr<QDXItemDetailSplitViewController> itemPageWithChatIcon() const {
        auto page = onMainScreen<QDXItemDetailSplitViewController>();
        auto detail = page ? page->itemDetailModel() : nullptr;
        return detail && detail->loadStatus() == QDKapiItemDetailModel::kLoaded && page->holloIconIndex() >= 0 ? page
                                                                                                              : nullptr;
    }
    // Taps the item page's messaging icon (a picture without a title) and waits for the chat.
    ::testing::AssertionResult openChatFromItemPage() {
        auto page = itemPageWithChatIcon();
        if (!page) return ::testing::AssertionFailure() << "no item page offering the chat";
        auto column = page->iconColumn();
        if (!column || !column->tableView()) return ::testing::AssertionFailure() << "no icon column";
        auto icon = column->tableView()->cellForRowAtIndexPath(
            NSIndexPath::indexPathForRowInSection(page->holloIconIndex(), 0));
        if (!icon || !tapView(icon)) return ::testing::AssertionFailure() << "the messaging icon could not be tapped";
        return waitUntil([&] { return chatShown() != nullptr; }, kWaitSeconds, "the chat panel");
    }
    // Types the text into the chat on screen and sends it with the return key.
    ::testing::AssertionResult sendInChat(const std::string& text) {
        auto chat = chatShown();
        if (!chat) return ::testing::AssertionFailure() << "no chat on screen";
        if (!tapView(chat->messageInputView()->textInputView()->textView()))
            return ::testing::AssertionFailure() << "the input could not be tapped";
        if (!waitUntil([] { return UIKeyboard::sharedKeyboard()->isVisible(); }, 3, "the keyboard")) {
            auto input = chat->messageInputView()->textInputView()->textView();
            auto window = input->window();
            CGRect frame = input->convertRectToView(input->bounds(), window.get());
            auto hit = window ? window->hitTest(CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)), nullptr) : nullptr;
            auto first = window ? window->firstResponder() : nullptr;
            return ::testing::AssertionFailure() << "no keyboard; the finger landed on "
                                                 << (hit ? NSStringFromClass(hit->getClass()) : std::string("nothing"))
                                                 << ", the first responder is "
                                                 << (first ? NSStringFromClass(first->getClass()) : std::string("none"))
                                                 << (first && first->canResignFirstResponder() ? "" : " (keeps it)");
        }
        if (!UIKeyboard::sharedKeyboard()->typeText(text) || !UIKeyboard::sharedKeyboard()->pressReturnKey())
            return ::testing::AssertionFailure() << "the keyboard took no text";
        return ::testing::AssertionSuccess();
    }
    // The chat's voice message cell, outgoing or the seller's, once it shows.
    std::shared_ptr<QDMessageViewCell> voiceCell(bool outgoing) const {
        auto chat = chatShown();
        if (!chat || !chat->messageTableView()) return nullptr;
        for (const auto& cell : chat->messageTableView()->visibleCells()) {
            auto messageCell = std::dynamic_pointer_cast<QDMessageViewCell>(cell);
            auto message = messageCell ? messageCell->qvMessage() : nullptr;
            if (message && message->valueForKey("type").intValue() == kVoiceMessageType &&
                message->valueForKey("isOutgoing").boolValue() == outgoing &&
                std::dynamic_pointer_cast<QDMessageAudioBubble>(messageCell->messageBubble()))
                return messageCell;
        }
        return nullptr;
    }
    static constexpr int kVoiceMessageType = 2;
    // A spoken-like sound of three seconds (8 kHz mono), written for the microphone.
    std::string writeSpokenSound() const {
        PCMAudioData sound;
        sound.sampleRate = 8000;
        sound.channels = 1;
        for (int i = 0; i < 3 * 8000; ++i) {
            const double t = i / 8000.0;
            const double syllable = std::abs(std::sin(3.14159265358979 * 3 * t));
            sound.samples.push_back(int16_t(std::lround(12000 * syllable * std::sin(2 * 3.14159265358979 * 180 * t))));
        }
        const std::string path = home.path() + "/spoken.wav";
        EXPECT_TRUE(AtomicFile::write(path, sound.wavData()));
        return path;
    }
    // In the chat on screen: the picture button, the album (no camera on this device) in its
    // popover, and its first picture tapped, which sends it. Use inside a step (it asserts).
    void sendFirstAlbumPicture() {
        auto chat = chatShown();
        ASSERT_TRUE(chat);
        ASSERT_TRUE(tapView(chat->messageInputView()->imageButton()));
        ASSERT_TRUE(waitForText(QDXChirpyChatViewController::kAlbumTitle));
        EXPECT_FALSE(showsText(QDXChirpyChatViewController::kCameraTitle));
        ASSERT_TRUE(tap(QDXChirpyChatViewController::kAlbumTitle));
        ASSERT_TRUE(waitUntil([&] { return chat->popoverController() && chat->popoverController()->isPopoverVisible(); }))
            << "the album in a popover";
        auto picker = std::dynamic_pointer_cast<UIImagePickerController>(chat->popoverController()->contentViewController());
        ASSERT_TRUE(picker);
        auto album = picker->albumImageViews();
        ASSERT_FALSE(album.empty());
        ASSERT_TRUE(tapView(album[0]));
    }
    // The seller's automatic answer to a text.
    static std::string sellerAnswerTo(const std::string& seller, const std::string& text) {
        return "您好，我是" + seller + "，已收到您的消息：“" + text + "”。本店商品均为演示数据，欢迎随便逛逛！";
    }
    // What the user's chats carried that the user sent (the key: "text" or "picture"), as the
    // marketplace kept them.
    std::vector<Value> sentBy(const std::string& nick, const std::string& key) const {
        std::vector<Value> sent;
        const std::string from = std::string(LocalMarketplace::kMessagingSitePrefix) + nick;
        for (auto& message : market->chatMessagesOf(nick))
            if (message["from"].stringValue() == from && message[key].isString()) sent.push_back(message);
        return sent;
    }
};

}  // namespace road_test
