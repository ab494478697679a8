// What an audio player tells its delegate (every method optional).
#pragma once

#include <memory>

class AVAudioPlayer;

class AVAudioPlayerDelegate {
public:
    virtual ~AVAudioPlayerDelegate() = default;
    // The sound played to its end (loops included), on the thread that started it.
    virtual void audioPlayerDidFinishPlayingSuccessfully(const std::shared_ptr<AVAudioPlayer>& player, bool flag) {}
};
