// One queued share sent by a flush of the offline queue: on the queue's thread it
// has the main thread create the named sharer (a registered sharer class only), give
// it the item and, for a picture or a file, the side file's contents, make it quiet
// and its delegate, and try to send; then it waits in its run loop for the report.
//
// Every operation ends: at the sharer's ending report, or at once when tryToSend()
// returned without a start or an ending report (NO: nothing went; YES: the sharer
// queued the item anew or handled it locally). An entry whose send did not finish
// (failure, cancel, an unauthorised sharer, a NO) goes back into the queue's list
// with its side file; the side file is deleted only once its send has finished.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "Libraries/QDRelayer/Relayer/Core/RLYItem.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYSharerDelegate.h"
#include "Platform/RunLoop/NSOperation.h"

class NSThread;

class RLYOfflineSharer : public NSOperation, public RLYSharerDelegate {
    QD_CLASS(RLYOfflineSharer, NSOperation)
public:
    RLYOfflineSharer(std::shared_ptr<RLYItem> item, std::string sharerId, std::string uid);
    static std::shared_ptr<RLYOfflineSharer> initWithItemForSharerUid(std::shared_ptr<RLYItem> item, std::string sharerId,
                                                                      std::string uid) {
        return std::make_shared<RLYOfflineSharer>(std::move(item), std::move(sharerId), std::move(uid));
    }

    void main() override;
    bool shouldRun() const;
    // Main thread: creates the sharer and starts the send.
    void share();
    // The send has ended: wakes the operation's thread so that main() returns.
    void finish();
    void lastSpin() {}

    void sharerStartedSending(const std::shared_ptr<RLYSharer>& sharer) override;
    void sharerFinishedSending(const std::shared_ptr<RLYSharer>& sharer) override;
    void sharerFailedWithErrorShouldRelogin(const std::shared_ptr<RLYSharer>& sharer,
                                            const std::shared_ptr<NSError>& error, bool shouldRelogin) override;
    void sharerCancelledSending(const std::shared_ptr<RLYSharer>& sharer) override;

    const std::shared_ptr<RLYItem>& item() const { return item_; }
    const std::string& sharerId() const { return sharerId_; }
    const std::string& uid() const { return uid_; }
    bool readyToFinish() const { return readyToFinish_.load(); }
    const std::shared_ptr<NSThread>& runLoopThread() const { return runLoopThread_; }
    // The sharer while its send runs (main thread).
    const std::shared_ptr<RLYSharer>& sharer() const { return sharer_; }

private:
    enum class Outcome { Sent, PutBack };
    // Main thread: the send's end (once).
    void end(Outcome outcome);

    std::shared_ptr<RLYItem> item_;
    std::string sharerId_;
    std::string uid_;
    std::atomic<bool> readyToFinish_{false};
    std::shared_ptr<NSThread> runLoopThread_;
    std::shared_ptr<RLYSharer> sharer_;
    // The entry as it came from the list, for putting it back.
    Dictionary entryItem_;
    bool started_ = false;
    bool ended_ = false;
};
