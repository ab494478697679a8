/*
 * Starts a recording on the record queue, raising the processing flag first so message tones stay
 * silent. After a successful start the flag stays raised until the end or cancel operation clears
 * it; a failed start clears it at once.
 */
#include "XQMessengerKit/DataService/Audio/StartRecordOperation.h"

#include "Platform/RunLoop/PerformSelector.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"

QD_IMPLEMENT_CLASS(StartRecordOperation)

void StartRecordOperation::main() {
    AudioRecordManager::setRecordProcessing(true);
    AudioRecordManager::postToMainThread("operationWillExcute:", kAudioRecordOperationStart);
    // The voice player belongs to the main thread.
    performOnMainThread(
        [] {
            auto player = GlobalSoundPlayer::sharedSoundPlayer();
            if (player->isPlaying()) player->stopPlaySound();
        },
        true);
    if (AudioRecordManager::shareQDAudioRecorder()->startRecord(std::string(kRecordFileName))) {
        AudioRecordManager::postToMainThread("operationFinished:", kAudioRecordOperationStart);
    } else {
        AudioRecordManager::postToMainThread("operationFailed:", kAudioRecordOperationStart);
        AudioRecordManager::setRecordProcessing(false);
    }
}
