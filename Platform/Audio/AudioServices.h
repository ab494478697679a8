// System sounds: short sound files registered by id and played by id, and the
// vibration. Nothing is heard; every play is recorded so that tests can see what
// would have sounded. Creating a sound reads the file: a missing file or one that
// is no 16-bit PCM WAV/CAF fails.
#pragma once

#include <string>
#include <vector>

#include "Platform/Audio/CoreAudioTypes.h"

inline constexpr SystemSoundID kSystemSoundID_Vibrate = 4095;

OSStatus AudioServicesCreateSystemSoundID(const std::string& filePath, SystemSoundID* outSystemSoundID);
OSStatus AudioServicesDisposeSystemSoundID(SystemSoundID soundID);
// Plays a created sound or the vibration; other ids are ignored.
void AudioServicesPlaySystemSound(SystemSoundID soundID);

// For tests: the ids played so far, in order; and forgetting them.
std::vector<SystemSoundID> AudioServicesPlayedSystemSounds();
void AudioServicesClearPlayedSystemSounds();
// The file a created sound was made from ("" for an unknown id).
std::string AudioServicesSystemSoundPath(SystemSoundID soundID);
