/*
 * Holds the module and worker tables and routes each push and cancel onto a worker's run loop. A
 * push records the calling thread in the action's metaTable, picks a worker, counts the action on
 * it and has the action keep a core reference. It then queues onPushEasyActionAsync, which hands
 * the action to the module and uncounts it. A cancel marks the action and queues
 * onCancelEasyActionAsync on the module's worker or the core thread; that call lets the module
 * cancel and drops the core reference. Timing tasks are added to and removed from the list only on
 * the timing thread.
 */
#include "Libraries/QDTrip/EasyCore/EasyCore.h"

#include <algorithm>
#include <mutex>

#include "Libraries/QDTrip/EasyCore/EasyCoreAssert.h"
#include "Libraries/QDTrip/EasyCore/TimingTask.h"

QD_IMPLEMENT_CLASS(EasyCore)

std::shared_ptr<EasyCore> EasyCore::getInstace() {
    // Never destroyed: its threads run until the process ends.
    static auto* instance = [] {
        auto core = std::shared_ptr<EasyCore>(new EasyCore);
        // Threads start inside the once-run initializer, after the core is owned by a shared_ptr,
        // which weakSelf in startThreads needs.
        core->startThreads();
        return new std::shared_ptr<EasyCore>(std::move(core));
    }();
    return *instance;
}

void EasyCore::startThreads() {
    coreThread_ = std::make_shared<EasyCoreThread>();
    coreThread_->setName("EasyCore");
    // The core thread is the first shared worker, so multi-thread modules are balanced over it
    // too.
    sharedWorkers_.push_back(coreThread_);
    coreThread_->start();
    timingThread_ = std::make_shared<TimingThread>(weakSelf<EasyCore>());
    timingThread_->setName("EasyCore timing");
    timingThread_->start();
}

bool EasyCore::registerModule(const std::shared_ptr<EasyModule>& module) {
    if (!module) return false;
    std::unique_lock lock(mutex_);
    // emplace leaves an existing entry untouched, and .second is false for a taken id.
    return modules_.emplace(module->getModuleID(), module).second;
}

bool EasyCore::registerModuleWithThread(const std::shared_ptr<EasyModule>& module, bool withThread) {
    return registerModuleWithThreadSharedThread(module, withThread, false);
}

bool EasyCore::registerModuleWithThreadSharedThread(const std::shared_ptr<EasyModule>& module, bool withThread,
                                                    bool sharedThread) {
    // A rejected id starts no thread.
    if (!registerModule(module)) return false;
    if (withThread) {
        auto worker = std::make_shared<EasyCoreThread>();
        worker->setName("EasyCore module worker");
        worker->start();
        std::unique_lock lock(mutex_);
        moduleWorkers_[module->getModuleID()] = worker;
        // Only with sharedThread does this worker also serve other multi-thread modules; otherwise
        // it runs this module alone.
        if (sharedThread) sharedWorkers_.push_back(worker);
    }
    return true;
}

std::shared_ptr<EasyModule> EasyCore::moduleForID(uint32_t moduleID) const {
    std::shared_lock lock(mutex_);
    auto it = modules_.find(moduleID);
    return it == modules_.end() ? nullptr : it->second;
}

std::shared_ptr<EasyCoreThread> EasyCore::getWorkerThread(uint32_t moduleID) const {
    std::shared_lock lock(mutex_);
    auto it = moduleWorkers_.find(moduleID);
    return it == moduleWorkers_.end() ? coreThread_ : it->second;
}

std::shared_ptr<EasyCoreThread> EasyCore::chooseWorker(const EasyModule& module) const {
    std::shared_lock lock(mutex_);
    // A module with its own worker always uses it; a single-thread module without one runs on the
    // core thread.
    if (auto it = moduleWorkers_.find(module.getModuleID()); it != moduleWorkers_.end()) return it->second;
    if (!module.isMutileThreadMode() || sharedWorkers_.empty()) return coreThread_;
    // The least busy shared worker; the first one wins a tie.
    auto best = sharedWorkers_.front();
    uint32_t bestCount = best->actionCount();
    // With counts 3, 1, 1 the second worker wins, because best is replaced only on a strictly
    // smaller count.
    for (size_t i = 1; i < sharedWorkers_.size(); ++i) {
        uint32_t count = sharedWorkers_[i]->actionCount();
        if (count < bestCount) {
            best = sharedWorkers_[i];
            bestCount = count;
        }
    }
    return best;
}

void EasyCore::pushEasyActionAsync(const std::shared_ptr<EasyAction>& action) {
    auto module = moduleForID(action->moduleID());
    EASY_CORE_ASSERT(module != nullptr, "module != nil");
    // The pushing thread is stored so that the outcome can be delivered back on it.
    action->metaTable().setObjectForKey(Value(NSThread::currentThread()), EasyAction::kOriginThreadKey);
    // Clears a cancel mark left by an earlier push, so an action pushed again runs.
    action->setIsCancel(false);
    auto worker = chooseWorker(*module);
    // Counted before posting, so chooseWorker for the next push already sees this action queued.
    worker->increaseActionCount();
    // The core keeps the action alive until its outcome or cancel, even if the caller drops it.
    action->retainForCore();
    auto self = this->self<EasyCore>();
    if (!worker->post([self, action, module, worker] { self->onPushEasyActionAsync(action, module, worker); })) {
        // The worker has ended (only at process exit): the action cannot run.
        worker->decreaseActionCount();
        // releaseFromCore hands back the core's reference, and keep drops it when the branch ends.
        auto keep = action->releaseFromCore();
    }
}

void EasyCore::pushEasyActionAsyncFinishFailed(const std::shared_ptr<EasyAction>& action, EasyAction::Callback finish,
                                               EasyAction::Callback failed) {
    action->setFinishBlock(std::move(finish));
    action->setFailedBlock(std::move(failed));
    pushEasyActionAsync(action);
}

void EasyCore::onPushEasyActionAsync(const std::shared_ptr<EasyAction>& action, const std::shared_ptr<EasyModule>& module,
                                     const std::shared_ptr<EasyCoreThread>& worker) {
    module->pushEasyAction(action);
    // The count drops only after the module has taken the action, so sub-actions pushed from a
    // slot meanwhile still see this worker as busy.
    worker->decreaseActionCount();
}

void EasyCore::cancelEasyActionAsync(const std::shared_ptr<EasyAction>& action) {
    // Marked before the cancel is queued, so that the worker sees the mark whenever the
    // queued call runs.
    action->setIsCancel(true);
    auto self = this->self<EasyCore>();
    // Queued where getWorkerThread points: the module's own worker, else the core thread.
    getWorkerThread(action->moduleID())->post([self, action] { self->onCancelEasyActionAsync(action); });
}

void EasyCore::onCancelEasyActionAsync(const std::shared_ptr<EasyAction>& action) {
    auto module = moduleForID(action->moduleID());
    EASY_CORE_ASSERT(module != nullptr, "module != nil");
    module->cancelEasyAction(action);
    // The core reference is dropped only after the module's cancel, so the action stays alive
    // through it.
    auto keep = action->releaseFromCore();
}

void EasyCore::registerTask(const std::shared_ptr<TimingTask>& task) {
    if (!task) return;
    auto self = this->self<EasyCore>();
    // tasks_ is touched only on the timing thread, so changes are queued there rather than locked.
    timingThread_->post([self, task] { self->onRegisterTask(task); });
}

void EasyCore::unregisterTask(const std::shared_ptr<TimingTask>& task) {
    if (!task) return;
    auto self = this->self<EasyCore>();
    timingThread_->post([self, task] { self->onUnregisterTask(task); });
}

void EasyCore::onRegisterTask(const std::shared_ptr<TimingTask>& task) { tasks_.push_back(task); }

// Removes every entry equal to this pointer; a task that was never registered changes nothing.
void EasyCore::onUnregisterTask(const std::shared_ptr<TimingTask>& task) { std::erase(tasks_, task); }
