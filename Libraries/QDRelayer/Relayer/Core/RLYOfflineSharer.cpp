/*
 * Sends one queued share as an operation. main() records its thread, has the main thread run
 * share() and then spins its own run loop until shouldRun() turns false. share() builds the named
 * sharer, loads an image or file side file into the item and tries to send. Either a delegate
 * report or share() itself calls end(), which acts once: it puts the entry back or deletes the
 * side file. finish() then sets readyToFinish_ and wakes the waiting thread with lastSpin.
 */
#include "Libraries/QDRelayer/Relayer/Core/RLYOfflineSharer.h"

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(RLYOfflineSharer, b) {
    b.selector("share", &RLYOfflineSharer::share);
    b.selector("finish", &RLYOfflineSharer::finish);
    b.selector("lastSpin", &RLYOfflineSharer::lastSpin);
}

// A null item becomes an empty one. entryItem_ is captured before share() adds image or file
// contents.
RLYOfflineSharer::RLYOfflineSharer(std::shared_ptr<RLYItem> item, std::string sharerId, std::string uid)
    : item_(item ? std::move(item) : std::make_shared<RLYItem>()),
      sharerId_(std::move(sharerId)),
      uid_(std::move(uid)),
      entryItem_(item_->dictionaryRepresentation()) {}

bool RLYOfflineSharer::shouldRun() const { return !isCancelled() && !isFinished() && !readyToFinish_.load(); }

void RLYOfflineSharer::main() {
    if (!shouldRun()) return;
    runLoopThread_ = NSThread::currentThread();
    auto keep = self<RLYOfflineSharer>();
    // Sharers are used on the main thread only.
    if (!NSThread::mainThread()->postAndWait([keep] { keep->share(); })) return;
    auto loop = NSRunLoop::currentRunLoop();
    while (shouldRun()) loop->runBeforeDate(NSRunLoop::kDistantFuture);
}

void RLYOfflineSharer::share() {
    auto keep = self<RLYOfflineSharer>();
    sharer_ = RLYSharer::sharerOfClass(NSClassFromString(sharerId_));
    if (!sharer_) {
        // No such sharer class: the entry cannot be sent, now or later.
        end(Outcome::Sent);
        return;
    }
    sharer_->setItem(item_);
    sharer_->setQuiet(true);
    sharer_->setShareDelegate(keep);
    if (!sharer_->isAuthorized()) {
        end(Outcome::PutBack);
        return;
    }
    if (auto side = RLY::offlineQueueFilePathForUid(uid_)) {
        if (item_->shareType() == RLYShareTypeImage) {
            if (auto contents = AtomicFile::read(*side)) item_->setImage(UIImage::imageWithData(*contents));
        } else if (item_->shareType() == RLYShareTypeFile) {
            if (auto contents = AtomicFile::read(*side)) item_->setData(*contents);
        }
    }
    bool answered = sharer_->tryToSend();
    // After a start, a later report calls end; a report during tryToSend may already have ended
    // it.
    if (started_ || ended_) return;
    // Neither a start nor an end: nothing runs that could report later.
    end(answered ? Outcome::Sent : Outcome::PutBack);
}

void RLYOfflineSharer::end(Outcome outcome) {
    if (ended_) return;
    ended_ = true;
    auto keep = self<RLYOfflineSharer>();
    // The sharer is let go here, on the main thread, not with the operation on its thread.
    if (auto sharer = std::move(sharer_)) sharer->setShareDelegate(nullptr);
    auto side = RLY::offlineQueueFilePathForUid(uid_);
    if (outcome == Outcome::PutBack) {
        RLY::appendToOfflineQueueList(Dictionary{{"item", Value(entryItem_)}, {"sharer", Value(sharerId_)}, {"uid", Value(uid_)}});
    } else if (side && (item_->shareType() == RLYShareTypeImage || item_->shareType() == RLYShareTypeFile)) {
        NSFileManager::defaultManager()->removeItemAtPath(*side);
    }
    finish();
}

void RLYOfflineSharer::finish() {
    readyToFinish_.store(true);
    // Performed without waiting, so the main thread never blocks on the operation's thread.
    if (runLoopThread_) performSelectorOnThreadWithObjectWaitUntilDone(self(), "lastSpin", runLoopThread_, Value(), false);
}

void RLYOfflineSharer::sharerStartedSending(const std::shared_ptr<RLYSharer>&) { started_ = true; }

void RLYOfflineSharer::sharerFinishedSending(const std::shared_ptr<RLYSharer>&) { end(Outcome::Sent); }

void RLYOfflineSharer::sharerFailedWithErrorShouldRelogin(const std::shared_ptr<RLYSharer>&, const std::shared_ptr<NSError>&,
                                                          bool) {
    end(Outcome::PutBack);
}

void RLYOfflineSharer::sharerCancelledSending(const std::shared_ptr<RLYSharer>&) { end(Outcome::PutBack); }
