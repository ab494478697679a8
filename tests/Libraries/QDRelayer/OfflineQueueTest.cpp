// The offline share queue in a temporary home: entries and side files, and flushes
// that send quietly from the queue's operations.
#include <filesystem>
#include <fstream>
#include <regex>

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActivityIndicator.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYOfflineSharer.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/RunLoop/NSOperationQueue.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/UIKit/UIImage.h"
#include "SharingTestSupport.h"

using namespace relayer_test;

namespace {

class OfflineQueue : public SharingTest {
protected:
    // A 30 by 20 image of one colour, small enough to compare by size after it comes back from its
    // side file.
    static std::shared_ptr<UIImage> picture() {
        return UIImage::imageWithCGImage(CGImage::createFilled(30, 20, {20, 120, 220, 255}));
    }
    static std::string sideFile(const std::string& uid) { return RLY::offlineQueuePath() + "/" + uid; }
    // Gives nothing for a missing file, so tests can assert that a side file or the list is gone.
    static std::optional<Bytes> fileBytes(const std::string& path) {
        auto read = AtomicFile::read(path);
        if (!read) return std::nullopt;
        return *read;
    }
    // A missing or unreadable list counts as an empty one here.
    static Array list() { return RLY::getOfflineQueueList().value_or(Array()); }
    // A null sharer or uid is left out of the entry, so malformed entries can be written straight
    // to the list.
    static Value entry(const Value& item, const char* sharer, const char* uid) {
        Dictionary out{{"item", item}};
        if (sharer) out.set("sharer", Value(sharer));
        if (uid) out.set("uid", Value(uid));
        return Value(out);
    }
    // Flushes and waits until a send has started or the queue has run dry.
    void flush() {
        RLY::flushOfflineQueue();
        auto queue = RLY::currentHelper()->offlineQueue();
        ASSERT_TRUE(queue);
        // Either condition ends the wait: a send that has started, or a queue that dropped every
        // entry without sending.
        ASSERT_TRUE(runUntil([&] { return !TestSendScript::shared().sends.empty() || queue->operationCount() == 0; }));
    }
    void waitForTheQueue() {
        auto queue = RLY::currentHelper()->offlineQueue();
        ASSERT_TRUE(queue);
        // Used after a send has reported, so the operation has put the entry back or removed it
        // before the list is read.
        ASSERT_TRUE(runUntil([&] { return queue->operationCount() == 0; }));
    }
    static std::shared_ptr<RLYSharer> sender(size_t index) {
        auto& sends = TestSendScript::shared().sends;
        // Sends are held weakly; an index past the end or a sharer already gone gives null.
        return index < sends.size() ? sends[index].lock() : nullptr;
    }
};

}  // namespace

TEST_F(OfflineQueue, AnImageItemIsKeptWithAFullQualityJPEGBesideTheList) {
    auto image = RLYItem::imageTitle(picture(), "图");
    EXPECT_TRUE(RLY::addToOfflineQueueForSharer(image, "RLYSina"));
    // Adding the same item twice makes two entries, not one.
    EXPECT_TRUE(RLY::addToOfflineQueueForSharer(image, "RLYSina"));
    EXPECT_EQ(RLY::offlineQueueListPath(), NSHomeDirectory() + "/Library/Caches/RLY/RLYOfflineQueue.plist");
    Array entries = list();
    ASSERT_EQ(entries.size(), 2u);
    const Value& first = entries[0];
    EXPECT_EQ(first.dictionaryPtr()->allKeys(), (std::vector<std::string>{"item", "sharer", "uid"}));
    EXPECT_EQ(first["sharer"], Value("RLYSina"));
    EXPECT_EQ(first["item"], Value(image->dictionaryRepresentation()));
    std::string uid = first["uid"].stringValue();
    std::smatch parts;
    // The uid is the sharer name, a fixed part, the current whole seconds since 1970 and a signed
    // number, joined by "-".
    ASSERT_TRUE(std::regex_match(uid, parts, std::regex(R"(RLYSina-3-(\d+)-(-?\d+))"))) << uid;
    EXPECT_EQ(std::stoll(parts[1]), int64_t(NSDateTimeIntervalSince1970()));
    // Two in the same second differ by their random part.
    EXPECT_NE(entries[1]["uid"].stringValue(), uid);
    auto side = fileBytes(sideFile(uid));
    ASSERT_TRUE(side);
    // The side file holds the JPEG at quality 1.0, byte for byte.
    EXPECT_EQ(*side, *UIImageJPEGRepresentation(image->image().get(), 1.0));

    // A file item keeps its data; a text item has no side file.
    RLY::addToOfflineQueueForSharer(RLYItem::fileFilenameMimeTypeTitle(Bytes{1, 2, 3}, "a", "b", std::nullopt), "RLYX");
    RLY::addToOfflineQueueForSharer(RLYItem::text("t"), "RLYX");
    entries = list();
    ASSERT_EQ(entries.size(), 4u);
    // A file item's side file is its raw data.
    EXPECT_EQ(fileBytes(sideFile(entries[2]["uid"].stringValue())), (Bytes{1, 2, 3}));
    EXPECT_FALSE(fileBytes(sideFile(entries[3]["uid"].stringValue())));
}

TEST_F(OfflineQueue, ALinkItemKeepsItsFieldsThroughTheListFile) {
    auto link = RLYItem::URLTitle(NSURL::URLWithString("http://item.example/i/2?x=%E4%B8%AD"), "宝贝");
    link->setText("好东西");
    link->setTags("衣服 鞋");
    link->setCustomValueForKey("1", "autoShare");
    RLY::addToOfflineQueueForSharer(link, "RLYTestSharer");
    // The item is read back after a relaunch, so each field has to pass through the list file.
    home.relaunch();
    auto back = RLYItem::itemFromDictionary(*list().at(0)["item"].dictionaryPtr());
    EXPECT_EQ(back->shareType(), 1);
    // The URL keeps its escape as written, and the UTF-8 title, text, tags and custom value come
    // back unchanged.
    EXPECT_EQ(back->URL()->absoluteString(), "http://item.example/i/2?x=%E4%B8%AD");
    EXPECT_EQ(back->title(), "宝贝");
    EXPECT_EQ(back->text(), "好东西");
    EXPECT_EQ(back->tags(), "衣服 鞋");
    EXPECT_EQ(back->customValueForKey("autoShare"), "1");
}

TEST_F(OfflineQueue, AFlushWhileOfflineLeavesEverything) {
    RLY::addToOfflineQueueForSharer(RLYItem::image(picture()), "RLYTestSharer");
    auto before = fileBytes(RLY::offlineQueueListPath());
    setOnline(false);
    RLY::flushOfflineQueue();
    // Offline, the list file stays byte-identical and nothing is sent.
    EXPECT_EQ(fileBytes(RLY::offlineQueueListPath()), before);
    EXPECT_EQ(TestSendScript::shared().sends.size(), 0u);
    // Nothing queued: a flush online does nothing either.
    std::filesystem::remove(RLY::offlineQueueListPath());
    setOnline(true);
    RLY::flushOfflineQueue();
    // With no list, a flush online creates no list file.
    EXPECT_FALSE(fileBytes(RLY::offlineQueueListPath()));
}

TEST_F(OfflineQueue, AFlushSendsQuietlyAndDeletesTheSideFileAfterTheFinish) {
    authorize();
    auto image = RLYItem::imageTitle(picture(), "图");
    RLY::addToOfflineQueueForSharer(image, "RLYTestSharer");
    RLY::addToOfflineQueueForSharer(RLYItem::text("第二"), "RLYTestSharer");
    std::string uid = list()[0]["uid"].stringValue();
    flush();
    EXPECT_FALSE(fileBytes(RLY::offlineQueueListPath()));  // the list goes at the flush
    ASSERT_EQ(TestSendScript::shared().sends.size(), 1u);   // one at a time, in order
    auto first = sender(0);
    ASSERT_TRUE(first);
    // Queued sends are quiet and are not their own delegate.
    EXPECT_TRUE(first->quiet());
    EXPECT_FALSE(first->isOwnDelegate());
    const auto& sent = TestSendScript::shared().items[0];
    EXPECT_EQ(sent->title(), "图");
    ASSERT_TRUE(sent->image());
    // The image came back from its JPEG side file at its original 30 by 20 size.
    EXPECT_EQ(sent->image()->size(), CGSizeMake(30, 20));
    EXPECT_TRUE(fileBytes(sideFile(uid)));  // kept until the send has finished
    // Quiet sends show no activity text and no alert.
    EXPECT_EQ(boxText(), "");
    EXPECT_EQ(lastAlert(), "");

    first->sendDidFinish();
    // Only the finish report deletes the side file, and the next entry's send starts after it.
    EXPECT_FALSE(fileBytes(sideFile(uid)));
    ASSERT_TRUE(runUntil([] { return TestSendScript::shared().sends.size() == 2; }));
    EXPECT_EQ(TestSendScript::shared().items[1]->text(), "第二");
    sender(1)->sendDidFinish();
    waitForTheQueue();
    // Once every send has finished, the list holds no entries.
    EXPECT_TRUE(list().empty());
    EXPECT_EQ(boxText(), "");
    EXPECT_EQ(noteCount("RLYSendDidFinish"), 0u);  // the base delegate's notifications stay away
}

TEST_F(OfflineQueue, ASendThatDoesNotFinishPutsItsEntryBack) {
    // Each row sets the test sharer's script (answer, reportStart), whether it is authorised, and
    // which report the test sends. back says whether the entry must return unchanged along with
    // its side file.
    struct Row {
        const char* name;
        bool authorised;
        bool answer, reportStart;
        int report;  // 0 none, 1 fail, 2 cancel, 3 fail with relogin
        bool back;
    };
    for (const Row& row : std::initializer_list<Row>{
             {"failure", true, true, true, 1, true},
             {"cancel", true, true, true, 2, true},
             {"relogin", true, true, true, 3, true},
             {"unauthorised", false, true, true, 0, true},
             {"NO without a report", true, false, true, 0, true},
             {"YES without a report", true, true, false, 0, false},
         }) {
        SCOPED_TRACE(row.name);
        // The script, alerts and stored login are reset for each row, so an earlier row's
        // authorisation can't leak into the unauthorised one.
        TestSendScript::shared() = TestSendScript();
        TestSendScript::shared().answer = row.answer;
        TestSendScript::shared().reportStart = row.reportStart;
        UIAlertView::resetForTesting();
        RLY::removeAuthValueForKeyForSharer("username", "RLYTestSharer");
        if (row.authorised) authorize();
        RLY::addToOfflineQueueForSharer(RLYItem::image(picture()), "RLYTestSharer");
        Value queued = list().at(0);
        std::string uid = queued["uid"].stringValue();
        flush();
        // Rows with report 0 send no report, so their outcome rests on the script and
        // authorisation alone.
        if (row.report) {
            auto sending = sender(0);
            ASSERT_TRUE(sending);
            if (row.report == 1) sending->sendDidFailWithError(RLY::error("%@", "坏了"));
            if (row.report == 2) sending->sendDidCancel();
            if (row.report == 3) sending->sendDidFailShouldRelogin();
        }
        waitForTheQueue();
        Array after = list();
        if (row.back) {
            ASSERT_EQ(after.size(), 1u);
            // The returned entry equals the queued one, uid included, so it still names the same
            // side file.
            EXPECT_EQ(after[0], queued);
            EXPECT_TRUE(fileBytes(sideFile(uid)));
        } else {
            // A send that answers YES without reporting a start counts as done, and both the entry
            // and its side file go.
            EXPECT_TRUE(after.empty());
            EXPECT_FALSE(fileBytes(sideFile(uid)));
        }
        EXPECT_EQ(lastAlert(), "");  // quiet: no alert, no login
        EXPECT_FALSE(RLY::currentHelper()->currentView());
        // Clears the queue folder so the next row starts from an empty list.
        std::filesystem::remove_all(RLY::offlineQueuePath());
    }
}

TEST_F(OfflineQueue, ASendQueuedAnewWhileOfflineIsNotAddedTwice) {
    authorize();
    RLY::addToOfflineQueueForSharer(RLYItem::image(picture()), "RLYTestSharer");
    std::string uid = list()[0]["uid"].stringValue();
    // The flush queues the operation; going offline before it runs makes the sharer queue the item
    // again.
    RLY::flushOfflineQueue();
    setOnline(false);  // gone again before the operation's send
    waitForTheQueue();
    Array after = list();
    // Only the new entry remains; the old one is not put back beside it.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(after[0]["uid"].stringValue(), uid);  // queued anew by the sharer, with its own side file
    EXPECT_TRUE(fileBytes(sideFile(after[0]["uid"].stringValue())));
    // The old side file is gone, and the new entry has its own.
    EXPECT_FALSE(fileBytes(sideFile(uid)));
}

TEST_F(OfflineQueue, EntriesWithoutAUsableSharerOrUidTouchNothingElse) {
    authorize();
    // A file beside the queue folder that a crafted "uid" names.
    std::string outside = path::join(NSHomeDirectory(), "Library/Caches/x");
    ASSERT_TRUE(AtomicFile::write(outside, std::string_view("keep")));
    Value image = Value(RLYItem::image(picture())->dictionaryRepresentation());
    // Of the five entries, the first three have no usable sharer and are dropped without a send;
    // the last two are sent.
    RLY::saveOfflineQueueList({entry(image, nullptr, "u1"),                 // no sharer: dropped
                               entry(image, "UIViewController", "u2"),      // a class that is no sharer
                               entry(image, "RLYNoSuchSharer", "u3"),       // no class at all
                               entry(image, "RLYTestSharer", "../x"),       // not a plain file name
                               entry(Value("bad"), "RLYTestSharer", nullptr)});
    flush();
    ASSERT_TRUE(runUntil([] { return TestSendScript::shared().sends.size() == 1; }));
    // The entry with the crafted uid is still sent, only without an image.
    EXPECT_FALSE(TestSendScript::shared().items[0]->image());  // nothing read from outside
    sender(0)->sendDidFinish();
    ASSERT_TRUE(runUntil([] { return TestSendScript::shared().sends.size() == 2; }));
    EXPECT_EQ(TestSendScript::shared().items[1]->shareType(), 0);  // an item that was no dictionary
    sender(1)->sendDidFinish();
    waitForTheQueue();
    // The outside file is untouched, and the list is empty once both sends finish.
    EXPECT_EQ(fileBytes(outside), (Bytes{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(list().empty());
    // A uid is usable only as a plain file name: empty, ".", ".." and anything with "/" give no
    // path.
    EXPECT_FALSE(RLY::offlineQueueFilePathForUid(""));
    EXPECT_FALSE(RLY::offlineQueueFilePathForUid("."));
    EXPECT_FALSE(RLY::offlineQueueFilePathForUid(".."));
    EXPECT_FALSE(RLY::offlineQueueFilePathForUid("a/b"));
    EXPECT_EQ(RLY::offlineQueueFilePathForUid("RLYSina-3-1-2"), RLY::offlineQueuePath() + "/RLYSina-3-1-2");
}

TEST_F(OfflineQueue, AnUnreadableListIsNoList) {
    // Text that is no property list makes the whole list unreadable.
    std::ofstream(RLY::offlineQueueListPath()) << "not a property list";
    EXPECT_FALSE(RLY::getOfflineQueueList());
    RLY::flushOfflineQueue();
    // The flush starts no operation: either no queue exists or it is empty.
    EXPECT_FALSE(RLY::currentHelper()->offlineQueue() && RLY::currentHelper()->offlineQueue()->operationCount());
    // Adding starts a new list.
    RLY::addToOfflineQueueForSharer(RLYItem::text("t"), "RLYTestSharer");
    // The new list holds only the added entry, so nothing of the unreadable file is carried over.
    EXPECT_EQ(list().size(), 1u);
}
