// Waiting for AudioRecordManager's record operations in tests, for every test
// program that records (the voice tests, the chat input bar's press-to-talk).
#pragma once

#include "Platform/RunLoop/NSOperationQueue.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/Audio/GlobalSoundPlayer.h"
#include "XQMessengerKit/DataService/Audio/QDAudioRecorder.h"

namespace record_test {

// Runs the main loop until the queued record operations have run, then delivers
// their reports; false when they did not finish.
inline bool drainRecordOperations() {
    auto queue = AudioRecordManager::shareRecordOperationQueue();
    auto main = NSRunLoop::mainRunLoop();
    bool drained = main->runUntil([&] { return queue->operationCount() == 0; });
    main->runUntilIdle();
    return drained;
}

// Leaves nothing recording or playing for the next test.
inline void stopRecordingAndPlayback() {
    auto queue = AudioRecordManager::shareRecordOperationQueue();
    auto main = NSRunLoop::mainRunLoop();
    main->runUntil([&] { return queue->operationCount() == 0; });
    AudioRecordManager::shareQDAudioRecorder()->stopRecord();
    AudioRecordManager::setRecordProcessing(false);
    GlobalSoundPlayer::sharedSoundPlayer()->stopPlaySound();
    main->runUntilIdle();
}

}  // namespace record_test
