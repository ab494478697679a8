/*
 * Cancels a recording: posts will-execute and finished with the cancel type around the stop, then
 * clears the processing flag so message tones may play again.
 */
#include "XQMessengerKit/DataService/Audio/CancelRecordOperation.h"

#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"

QD_IMPLEMENT_CLASS(CancelRecordOperation)

void CancelRecordOperation::main() {
    AudioRecordManager::postToMainThread("operationWillExcute:", kAudioRecordOperationCancel);
    AudioRecordManager::shareQDAudioRecorder()->stopRecord();
    AudioRecordManager::postToMainThread("operationFinished:", kAudioRecordOperationCancel);
    AudioRecordManager::setRecordProcessing(false);
}
