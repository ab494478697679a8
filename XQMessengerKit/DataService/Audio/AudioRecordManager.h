// The recording front: one shared recorder, a serial operation queue on which the
// start, cancel and end operations run one at a time off the main thread, the
// process-wide "record processing" flag (set from a start until its cancel or end;
// system sounds stay silent meanwhile) and the delegate, told on the main thread.
#pragma once

#include <memory>
#include <mutex>

#include "Platform/Runtime/NSObject.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManagerDelegate.h"

class NSOperationQueue;
class QDAudioRecorder;

enum AudioRecordOperationType : int {
    kAudioRecordOperationStart = 0,
    kAudioRecordOperationCancel = 1,
    kAudioRecordOperationEnd = 2,
    kAudioRecordOperationTooShort = 3,
};

class AudioRecordManager final : public NSObject {
    QD_CLASS(AudioRecordManager, NSObject)
public:
    // A recording shorter than this is ended as too short.
    static constexpr float kMinimumRecordingSeconds = 0.5f;

    static std::shared_ptr<AudioRecordManager> shareAudioRecordManager();
    static std::shared_ptr<QDAudioRecorder> shareQDAudioRecorder();
    static std::shared_ptr<NSOperationQueue> shareRecordOperationQueue();
    static std::mutex& shareLockForRecordState();

    // Cancels the queued operations that have not started.
    static void cancelAllOperations();
    static void setRecordProcessing(bool processing);
    static bool isRecordProcessing();
    // Queues a start (0), cancel (1) or end (2); any other type queues nothing.
    static void addOperationWithType(int type);

    // Called on the main thread by the operations (registered selectors taking the
    // type as a number); they tell the delegate.
    void operationWillExcute(const Value& type);
    void operationFinished(const Value& type);
    void operationFailed(const Value& type);
    void notifyDelegateOperationWillExcute(int type);
    void notifyDelegateOperationFinished(int type);
    void notifyDelegateOperationFailed(int type);

    // Posts one of the three selectors above to the main thread without waiting.
    static void postToMainThread(const char* selector, int type);

    std::shared_ptr<AudioRecordManagerDelegate> delegate() const;
    void setDelegate(std::weak_ptr<AudioRecordManagerDelegate> delegate);

private:
    mutable std::mutex delegateMutex_;
    std::weak_ptr<AudioRecordManagerDelegate> delegate_;
};
