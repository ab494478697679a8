/*
 * Ends a recording and tells the main thread the outcome; the type is chosen before the stop from
 * the time of the last captured buffer, and the processing flag is cleared in both branches.
 */
#include "XQMessengerKit/DataService/Audio/EndRecordOperation.h"

#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"

QD_IMPLEMENT_CLASS(EndRecordOperation)

void EndRecordOperation::main() {
    auto recorder = AudioRecordManager::shareQDAudioRecorder();
    if (recorder->isRecording()) {
        // A last buffer at 0.3 s gives the too-short type; one at 0.5 s or later gives the end
        // type.
        int type = recorder->recordingTime() < AudioRecordManager::kMinimumRecordingSeconds
                       ? kAudioRecordOperationTooShort
                       : kAudioRecordOperationEnd;
        AudioRecordManager::postToMainThread("operationWillExcute:", type);
        recorder->stopRecord();
        AudioRecordManager::postToMainThread("operationFinished:", type);
    } else {
        AudioRecordManager::postToMainThread("operationFailed:", kAudioRecordOperationEnd);
    }
    AudioRecordManager::setRecordProcessing(false);
}
