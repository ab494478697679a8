/*
 * Loads a sound file as a system sound ID, holds it for the object's lifetime and plays it through
 * the system sound service; the ID is disposed on destruction.
 */
#include "XQMessengerKit/DataService/Audio/SoundEffect.h"

#include "Platform/Audio/AudioServices.h"
#include "Platform/Audio/AudioSession.h"
#include "XQMessengerKit/DataService/Audio/AudioRecordManager.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"

QD_IMPLEMENT_CLASS(SoundEffect)

std::shared_ptr<SoundEffect> SoundEffect::soundEffectWithContentsOfFile(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    return initWithContentsOfFile(path);
}

std::shared_ptr<SoundEffect> SoundEffect::initWithContentsOfFile(const std::optional<std::string>& path) {
    // A file URL needs a path.
    if (!path || path->empty()) {
        MessengerLog::logFormat("NSURL is nil for path: %@", path ? Value(*path) : Value());
        return nullptr;
    }
    SystemSoundID soundID = 0;
    OSStatus error = AudioServicesCreateSystemSoundID(*path, &soundID);
    if (error != noErr) {
        MessengerLog::logFormat("Error %d loading sound at path: %@", error, *path);
        return nullptr;
    }
    return std::make_shared<SoundEffect>(soundID);
}

SoundEffect::~SoundEffect() { AudioServicesDisposeSystemSoundID(soundID_); }

void SoundEffect::play() {
    // Tones are dropped, not deferred, while a record operation holds the processing flag.
    if (AudioRecordManager::isRecordProcessing()) return;
    auto session = AudioSession::sharedInstance();
    // Each play puts the session into media playback without mixing, replacing whatever category
    // was set before.
    session->setCategory(kAudioSessionCategory_MediaPlayback);
    session->setOverrideCategoryMixWithOthers(false);
    AudioServicesPlaySystemSound(soundID_);
}

void SoundEffect::vibration() { AudioServicesPlaySystemSound(kSystemSoundID_Vibrate); }
