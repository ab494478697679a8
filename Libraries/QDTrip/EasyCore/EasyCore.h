// The process-wide dispatcher of the action framework.
//
//   auto core = EasyCore::getInstace();           // starts the core and timing threads
//   core->registerModule(std::make_shared<MyModule>());   // once, before any push
//   auto action = std::make_shared<EasyAction>(30000, 300001);
//   action->metaTable().setObjectForKey(..., "key");
//   core->pushEasyActionAsyncFinishFailed(action, onFinish, onFailed);  // returns at once
//   core->cancelEasyActionAsync(action);          // from the pushing thread, before the outcome
//
// A push runs the action on a worker thread (the module's own, the least busy shared
// worker for a multi-thread module, else the core thread) in the module's slot for its
// action id; the outcome comes back on the pushing thread, which must run its run loop.
// Pushing or cancelling an action of a module that was never registered stops the
// process ("module != nil").
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <vector>

#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/EasyCoreThread.h"
#include "Libraries/QDTrip/EasyCore/EasyModule.h"
#include "Libraries/QDTrip/EasyCore/TimingThread.h"
#include "Platform/Runtime/NSObject.h"

class TimingTask;

class EasyCore final : public NSObject {
    QD_CLASS(EasyCore, NSObject)
public:
    // The process-wide instance, made on first use (which starts its threads); it lives
    // as long as the process.
    static std::shared_ptr<EasyCore> getInstace();

    // Enters the module under its id; NO (and no change) when the id is taken.
    bool registerModule(const std::shared_ptr<EasyModule>& module);
    bool registerModuleWithThread(const std::shared_ptr<EasyModule>& module, bool withThread);
    // With withThread, the module gets a worker thread of its own; with sharedThread too,
    // that worker joins the shared workers of the multi-thread modules.
    bool registerModuleWithThreadSharedThread(const std::shared_ptr<EasyModule>& module, bool withThread,
                                              bool sharedThread);
    std::shared_ptr<EasyModule> moduleForID(uint32_t moduleID) const;

    // The module's own worker thread, else the core thread.
    std::shared_ptr<EasyCoreThread> getWorkerThread(uint32_t moduleID) const;
    const std::shared_ptr<EasyCoreThread>& coreThread() const { return coreThread_; }
    const std::shared_ptr<TimingThread>& timingThread() const { return timingThread_; }

    void pushEasyActionAsync(const std::shared_ptr<EasyAction>& action);
    // Sets both blocks (an empty one means the notification for that outcome) and pushes.
    void pushEasyActionAsyncFinishFailed(const std::shared_ptr<EasyAction>& action, EasyAction::Callback finish,
                                         EasyAction::Callback failed);
    void cancelEasyActionAsync(const std::shared_ptr<EasyAction>& action);

    // Periodic tasks: registration and removal are queued on the timing thread.
    void registerTask(const std::shared_ptr<TimingTask>& task);
    void unregisterTask(const std::shared_ptr<TimingTask>& task);
    // The task list; used on the timing thread only.
    std::vector<std::shared_ptr<TimingTask>>& getTaskArray() { return tasks_; }

private:
    EasyCore() = default;
    void startThreads();

    void onPushEasyActionAsync(const std::shared_ptr<EasyAction>& action, const std::shared_ptr<EasyModule>& module,
                               const std::shared_ptr<EasyCoreThread>& worker);
    void onCancelEasyActionAsync(const std::shared_ptr<EasyAction>& action);
    // On the timing thread.
    void onRegisterTask(const std::shared_ptr<TimingTask>& task);
    void onUnregisterTask(const std::shared_ptr<TimingTask>& task);
    std::shared_ptr<EasyCoreThread> chooseWorker(const EasyModule& module) const;

    // Modules and workers are entered at registration, before pushes, but a lock keeps a
    // late registration safe against workers reading the tables.
    mutable std::shared_mutex mutex_;
    std::map<uint32_t, std::shared_ptr<EasyModule>> modules_;
    std::map<uint32_t, std::shared_ptr<EasyCoreThread>> moduleWorkers_;
    std::vector<std::shared_ptr<EasyCoreThread>> sharedWorkers_;

    std::shared_ptr<EasyCoreThread> coreThread_;
    std::shared_ptr<TimingThread> timingThread_;
    std::vector<std::shared_ptr<TimingTask>> tasks_;
};
