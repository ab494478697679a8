/*
 * Keeps one process-wide registry of system sounds. Creating a sound reads and decodes its file
 * through PCMAudioData only to prove it is usable, then maps a fresh id to the path. Playing
 * appends the id to a log that tests read and clear. Every piece of registry state sits behind one
 * mutex, which is taken only after the file work is done.
 */
#include "Platform/Audio/AudioServices.h"

#include <map>
#include <mutex>

#include "Platform/Audio/PCMAudioData.h"
#include "Platform/Storage/AtomicFile.h"

namespace {

struct SystemSounds {
    std::mutex mutex;
    // Ids only grow from 4097, so a disposed id is never handed out again; played keeps repeats in
    // order.
    SystemSoundID nextID = 4097;
    std::map<SystemSoundID, std::string> sounds;
    std::vector<SystemSoundID> played;
};

// Never destroyed: sounds held by objects that live until exit (the messaging client's)
// are disposed of after the static destructors have run.
SystemSounds& systemSounds() {
    static SystemSounds* s = new SystemSounds;
    return *s;
}

// System sounds are short; anything larger is not one.
constexpr size_t kMaxSoundFileSize = size_t(8) << 20;

}  // namespace

OSStatus AudioServicesCreateSystemSoundID(const std::string& filePath, SystemSoundID* outSystemSoundID) {
    // A null out pointer fails before anything else. Otherwise the id is zeroed first, so every
    // later failure leaves 0.
    if (!outSystemSoundID) return kAudioServicesSystemSoundUnspecifiedError;
    *outSystemSoundID = 0;
    if (filePath.empty()) return kAudioFileUnspecifiedError;
    auto bytes = AtomicFile::read(filePath, kMaxSoundFileSize);
    // A file over 8 MiB becomes kAudioFileInvalidFileError; any other read failure becomes
    // kAudioFileUnspecifiedError.
    if (!bytes)
        return bytes.error()->code() == AtomicFile::kReadTooLargeError ? kAudioFileInvalidFileError
                                                                        : kAudioFileUnspecifiedError;
    auto audio = PCMAudioData::decode(*bytes);
    // The decoder's error code is already an OSStatus and passes through unchanged, for example
    // kAudioFormatUnsupportedDataFormatError for 8-bit PCM.
    if (!audio) return OSStatus(audio.error()->code());
    SystemSounds& s = systemSounds();
    std::lock_guard lock(s.mutex);
    SystemSoundID id = s.nextID++;
    s.sounds[id] = filePath;
    *outSystemSoundID = id;
    return noErr;
}

OSStatus AudioServicesDisposeSystemSoundID(SystemSoundID soundID) {
    SystemSounds& s = systemSounds();
    std::lock_guard lock(s.mutex);
    // erase answers 0 for an unknown or already disposed id.
    return s.sounds.erase(soundID) ? noErr : kAudioServicesSystemSoundUnspecifiedError;
}

void AudioServicesPlaySystemSound(SystemSoundID soundID) {
    SystemSounds& s = systemSounds();
    std::lock_guard lock(s.mutex);
    if (soundID == kSystemSoundID_Vibrate || s.sounds.count(soundID)) s.played.push_back(soundID);
}

std::vector<SystemSoundID> AudioServicesPlayedSystemSounds() {
    SystemSounds& s = systemSounds();
    std::lock_guard lock(s.mutex);
    return s.played;
}

void AudioServicesClearPlayedSystemSounds() {
    SystemSounds& s = systemSounds();
    std::lock_guard lock(s.mutex);
    s.played.clear();
}

std::string AudioServicesSystemSoundPath(SystemSoundID soundID) {
    SystemSounds& s = systemSounds();
    std::lock_guard lock(s.mutex);
    auto it = s.sounds.find(soundID);
    return it == s.sounds.end() ? std::string() : it->second;
}
