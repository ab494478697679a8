// Threads of the platform. Every thread has a run loop (the main thread's is the
// main run loop) and a thread dictionary. A started thread keeps itself alive
// until its body returns; join() waits for that.
//
// A thread made without a block and without an overriding main() runs its run
// loop until it is cancelled: cancel() then join() stops it cleanly.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Runtime/NSObject.h"

class NSThread : public NSObject {
    QD_CLASS(NSThread, NSObject)
public:
    // The thread dictionary; safe to use from any thread.
    class ThreadDictionary {
    public:
        Value objectForKey(std::string_view key) const;
        void setObjectForKey(Value value, std::string key);
        void removeObjectForKey(std::string_view key);

    private:
        mutable std::mutex mutex_;
        Dictionary entries_;
    };

    NSThread();
    explicit NSThread(std::function<void()> block);
    ~NSThread() override;

    static std::shared_ptr<NSThread> currentThread();
    static std::shared_ptr<NSThread> mainThread();
    static bool isMainThread();
    // Starts a thread that nobody needs to hold; it ends with its block.
    static std::shared_ptr<NSThread> detachNewThreadWithBlock(std::function<void()> block);
    // Blocks the calling thread for the given seconds of Clock::current().
    static void sleepForTimeInterval(double seconds);

    // Starts the thread once; later calls do nothing.
    void start();
    // The thread body. The default runs the block, or the run loop until cancelled.
    virtual void main();
    // Marks the thread cancelled and makes its run loop's runs return.
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }
    bool isExecuting() const { return state_.load() == State::Executing; }
    bool isFinished() const { return state_.load() == State::Finished; }
    bool isMain() const { return isMain_; }
    // Waits until the thread's body has returned. Does nothing on the thread itself
    // or for a thread that was never started.
    void join();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    ThreadDictionary& threadDictionary() { return dictionary_; }
    const std::shared_ptr<NSRunLoop>& runLoop() const { return runLoop_; }

    // Queued calls on this thread's run loop, FIFO per thread.
    bool post(NSRunLoop::Block block) { return runLoop_->post(std::move(block)); }
    bool postAndWait(NSRunLoop::Block block) { return runLoop_->postAndWait(std::move(block)); }

private:
    enum class State { Created, Executing, Finished };
    struct AdoptTag {};
    // The object standing for a thread the platform did not start (the main thread,
    // threads of other libraries).
    NSThread(AdoptTag, bool isMain);
    static void bindCurrent(const std::shared_ptr<NSThread>& thread);

    std::function<void()> block_;
    std::string name_;
    ThreadDictionary dictionary_;
    std::shared_ptr<NSRunLoop> runLoop_;
    std::atomic<State> state_{State::Created};
    std::atomic<bool> cancelled_{false};
    bool isMain_ = false;
    std::mutex joinMutex_;
    std::thread thread_;
    std::atomic<std::thread::id> runningId_{};
};
