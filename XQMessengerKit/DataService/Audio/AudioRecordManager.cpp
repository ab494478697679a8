/*
 * Keeps the process-wide recording state as function-local statics: the manager, the recorder, a
 * serial operation queue and the lock for the record-processing flag. addOperationWithType turns a
 * type into a start, cancel or end operation on that queue, which runs them one at a time in the
 * order added. The operations report through postToMainThread, which sends a registered selector
 * to the shared manager on the main thread; each selector unwraps the type and tells the delegate,
 * read under delegateMutex_ from a weak reference.
 */
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"

#include "Platform/RunLoop/NSOperationQueue.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "XQMessengerKit/DataService/Audio/CancelRecordOperation.h"
#include "XQMessengerKit/DataService/Audio/EndRecordOperation.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"
#include "XQMessengerKit/DataService/Audio/StartRecordOperation.h"

// The selector strings are how the main-thread perform reaches these members; the names passed to
// postToMainThread must match them exactly.
QD_REGISTER_CLASS(AudioRecordManager, b) {
    b.selector("operationWillExcute:", &AudioRecordManager::operationWillExcute);
    b.selector("operationFinished:", &AudioRecordManager::operationFinished);
    b.selector("operationFailed:", &AudioRecordManager::operationFailed);
}

namespace {
// A file-level flag, set and read only through setRecordProcessing and isRecordProcessing.
bool recordProcessing = false;  // guarded by shareLockForRecordState()
}

std::shared_ptr<AudioRecordManager> AudioRecordManager::shareAudioRecordManager() {
    // A function-local static is initialised once, even when first reached from several threads.
    static const auto manager = std::make_shared<AudioRecordManager>();
    return manager;
}

std::shared_ptr<QDAudioRecorder> AudioRecordManager::shareQDAudioRecorder() {
    static const auto recorder = QDAudioRecorder::create();
    return recorder;
}

std::shared_ptr<NSOperationQueue> AudioRecordManager::shareRecordOperationQueue() {
    static const auto queue = [] {
        auto q = std::make_shared<NSOperationQueue>();
        q->setName("AudioRecordOperationQueue");
        // One operation at a time, so a cancel or end queued after a start runs only once the
        // start has finished.
        q->setMaxConcurrentOperationCount(1);
        return q;
    }();
    return queue;
}

std::mutex& AudioRecordManager::shareLockForRecordState() {
    static std::mutex lock;
    return lock;
}

void AudioRecordManager::cancelAllOperations() { shareRecordOperationQueue()->cancelAllOperations(); }

void AudioRecordManager::setRecordProcessing(bool processing) {
    std::lock_guard lock(shareLockForRecordState());
    recordProcessing = processing;
}

bool AudioRecordManager::isRecordProcessing() {
    std::lock_guard lock(shareLockForRecordState());
    return recordProcessing;
}

// Unknown types return before queueing; type 3, the too-short end, also queues nothing here.
void AudioRecordManager::addOperationWithType(int type) {
    std::shared_ptr<NSOperation> operation;
    switch (type) {
        case kAudioRecordOperationStart: operation = std::make_shared<StartRecordOperation>(); break;
        case kAudioRecordOperationCancel: operation = std::make_shared<CancelRecordOperation>(); break;
        case kAudioRecordOperationEnd: operation = std::make_shared<EndRecordOperation>(); break;
        default: return;
    }
    shareRecordOperationQueue()->addOperation(operation);
}

void AudioRecordManager::postToMainThread(const char* selector, int type) {
    // Always targets the shared manager; false means the caller does not wait for the main thread.
    performSelectorOnMainThreadWithObjectWaitUntilDone(shareAudioRecordManager(), selector, Value(type), false);
}

void AudioRecordManager::operationWillExcute(const Value& type) { notifyDelegateOperationWillExcute(type.intValue()); }
void AudioRecordManager::operationFinished(const Value& type) { notifyDelegateOperationFinished(type.intValue()); }
void AudioRecordManager::operationFailed(const Value& type) { notifyDelegateOperationFailed(type.intValue()); }

void AudioRecordManager::notifyDelegateOperationWillExcute(int type) {
    // With no delegate set, or one already destroyed, the report is dropped.
    if (auto d = delegate()) d->recorderOperationWillExecuteOperationType(shareQDAudioRecorder(), type);
}

void AudioRecordManager::notifyDelegateOperationFinished(int type) {
    if (auto d = delegate()) d->recorderOperationDidFinishedOperationType(shareQDAudioRecorder(), type);
}

void AudioRecordManager::notifyDelegateOperationFailed(int type) {
    if (auto d = delegate()) d->recorderOperationFailedOperationType(shareQDAudioRecorder(), type);
}

// The lock keeps this read from overlapping a setDelegate on another thread; lock() yields null
// once the delegate is gone.
std::shared_ptr<AudioRecordManagerDelegate> AudioRecordManager::delegate() const {
    std::lock_guard lock(delegateMutex_);
    return delegate_.lock();
}

void AudioRecordManager::setDelegate(std::weak_ptr<AudioRecordManagerDelegate> delegate) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
}
