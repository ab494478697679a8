// The local sharers, headless on the virtual clock: copying to the pasteboard, handing
// a link to the browser and saving a picture to the photo album.
#include "Libraries/QDRelayer/Relayer/Sharers/Actions/Copy/RLYCopy.h"
#include "Libraries/QDRelayer/Relayer/Sharers/Actions/PhotoAlbum/RLYPhotoAlbum.h"
#include "Libraries/QDRelayer/Relayer/Sharers/Actions/Safari/RLYSafari.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Device/PhotoAlbum.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIImage.h"
#include "SharingTestSupport.h"

using namespace relayer_test;

namespace {

// Fixture over SharingTest that clears the recorded opened URLs and the pasteboard string before
// each test, so one test's results cannot show up in the next. TearDown clears the URLs again
// before the base teardown runs.
class LocalSharers : public SharingTest {
protected:
    void SetUp() override {
        SharingTest::SetUp();
        URLOpener::clearOpenedURLs();
        // The cleared string lets the picture-copy test expect string() to be nullopt afterwards.
        UIPasteboard::generalPasteboard()->setString(std::nullopt);
    }
    void TearDown() override {
        URLOpener::clearOpenedURLs();
        SharingTest::TearDown();
    }

    // A titled link whose query contains an escaped space. The sharers must pass it on exactly as
    // absoluteString gives it.
    static std::shared_ptr<RLYItem> link() {
        return RLYItem::URLTitle(NSURL::URLWithString("http://m.quenda.example/item.htm?id=35012345678&spm=a%20b"), "商品");
    }
    static std::shared_ptr<UIImage> picture() {
        // A 12 by 8 picture. Its width of 12 is checked after the album saves it and it is read
        // back.
        return UIImage::imageWithCGImage(CGImage::createFilled(12, 8, {30, 160, 60, 255}));
    }
    // Shares the item through a new sharer of the class.
    std::shared_ptr<RLYSharer> shareThrough(Class cls, std::shared_ptr<RLYItem> item) {
        return track(RLYSharer::shareItem(cls, std::move(item)));
    }
};

}  // namespace

// Table of each local sharer's title and which of URL, text and image it accepts. None takes text.
// Every one needs no network or authentication, reports itself authorized and auto-shares.
TEST_F(LocalSharers, WhatEachOneTakesAndNeeds) {
    struct Row {
        Class cls;
        std::string title;
        bool url, text, image;
    } rows[] = {{RLYCopy::staticClass(), "拷贝", true, false, true},
                {RLYSafari::staticClass(), "safari中打开", true, false, false},
                {RLYPhotoAlbum::staticClass(), "保存到相册", false, false, true}};
    for (const auto& row : rows) {
        auto sharer = RLYSharer::sharerOfClass(row.cls);
        ASSERT_TRUE(sharer) << row.title;
        // The class name must resolve back to the same class through NSClassFromString, and
        // sharerIcon returns that same name.
        EXPECT_EQ(NSClassFromString(sharer->className()), row.cls) << "registered under its name";
        EXPECT_EQ(sharer->sharerTitle(), row.title);
        EXPECT_EQ(sharer->sharerIcon(), sharer->className());
        EXPECT_EQ(sharer->canShareType(RLYShareTypeURL), row.url) << row.title;
        EXPECT_EQ(sharer->canShareType(RLYShareTypeText), row.text) << row.title;
        EXPECT_EQ(sharer->canShareType(RLYShareTypeImage), row.image) << row.title;
        EXPECT_FALSE(sharer->shareRequiresInternetConnection());
        EXPECT_FALSE(sharer->requiresAuthentication());
        EXPECT_TRUE(sharer->isAuthorized());
        EXPECT_TRUE(sharer->shouldAutoShare());
    }
}

TEST_F(LocalSharers, CopyingALinkPutsItsAddressOnThePasteboardAndShowsTheCheckMark) {
    // With the device offline, copying still completes at once and nothing goes to the offline
    // queue.
    setOnline(false);  // nothing here needs the network
    auto item = link();
    shareThrough(RLYCopy::staticClass(), item);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), std::optional<std::string>(item->URL()->absoluteString()));
    EXPECT_EQ(boxText(), "✓|已拷贝!");
    EXPECT_EQ(noteNames(), (std::vector<std::string>{kRLYSendDidFinishNotification}));
    EXPECT_FALSE(RLY::getOfflineQueueList()) << "shared at once, not kept for later";
    // The check mark stays 0.6 s, then fades out in 0.4 s; "已保存!" never shows.
    advance(0.55);
    EXPECT_EQ(boxText(), "✓|已拷贝!");
    // At 0.95 s in total, inside the 1.0 s of showing plus fading, the text is still there. At
    // 1.05 s it is gone, and it stays gone at 3.05 s.
    advance(0.4);
    EXPECT_EQ(boxText(), "✓|已拷贝!") << "still fading";
    advance(0.1);
    EXPECT_EQ(boxText(), "");
    advance(2);
    EXPECT_EQ(boxText(), "");
    EXPECT_EQ(noteCount(kRLYSendDidFinishNotification), 1u);
    // The successful copy puts RLYCopy at the front of the favourite sharers for URLs.
    EXPECT_EQ(RLY::favoriteSharersForType(RLYShareTypeURL).front(), "RLYCopy");
}

TEST_F(LocalSharers, CopyingAPicturePutsThePictureOnThePasteboard) {
    auto image = picture();
    shareThrough(RLYCopy::staticClass(), RLYItem::imageTitle(image, "图"));
    auto board = UIPasteboard::generalPasteboard();
    // The pasteboard holds the very image object and no string, so a picture item is copied as a
    // picture, not as text.
    EXPECT_EQ(board->image().object(), image);
    EXPECT_EQ(board->string(), std::nullopt);
    EXPECT_EQ(boxText(), "✓|已拷贝!");
    EXPECT_EQ(noteCount(kRLYSendDidFinishNotification), 1u);
}

// The browser sharer hands over the address unchanged and shows no box, even 1.5 s later. It still
// posts the finish notification once.
TEST_F(LocalSharers, OpeningALinkHandsItToTheBrowserQuietly) {
    auto item = link();
    shareThrough(RLYSafari::staticClass(), item);
    EXPECT_EQ(URLOpener::openedURLs(), (std::vector<std::string>{item->URL()->absoluteString()}));
    EXPECT_EQ(boxText(), "");
    advance(1.5);
    EXPECT_EQ(boxText(), "");
    EXPECT_EQ(noteNames(), (std::vector<std::string>{kRLYSendDidFinishNotification}));
}

// The album sharer shows "Saved!", which is gone by 1.5 s. Unlike the copy and browser sharers, it
// posts no notification.
TEST_F(LocalSharers, SavingAPictureShowsSavedButPostsNothing) {
    auto image = picture();
    shareThrough(RLYPhotoAlbum::staticClass(), RLYItem::image(image));
    auto saved = PhotoAlbum::savedPhotoPaths();
    ASSERT_EQ(saved.size(), 1u);
    // Reading the saved file back and checking its width of 12 shows that the picture itself was
    // written, not only a path.
    auto back = UIImage::imageWithContentsOfFile(saved[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size().width, 12);
    EXPECT_EQ(boxText(), "✓|Saved!");
    advance(1.5);
    EXPECT_EQ(boxText(), "");
    EXPECT_TRUE(notes.empty()) << "no report, no notification";
}

TEST_F(LocalSharers, AnAlbumThatTakesNothingShowsNothing) {
    // An item that is no picture: nothing saved, nothing shown, NO.
    auto text = sharer(RLYPhotoAlbum::staticClass());
    text->setItem(RLYItem::text("不是图片"));
    // send() returns false for an item that holds no picture.
    EXPECT_FALSE(text->send());
    // A picture the album refuses: the same.
    PhotoAlbum::setSavingFails(true);
    auto refused = sharer(RLYPhotoAlbum::staticClass());
    refused->setItem(RLYItem::image(picture()));
    EXPECT_FALSE(refused->send());
    PhotoAlbum::setSavingFails(false);
    // Neither attempt saved a file, showed a box or posted a notification.
    EXPECT_TRUE(PhotoAlbum::savedPhotoPaths().empty());
    EXPECT_EQ(boxText(), "");
    EXPECT_TRUE(notes.empty());
}
