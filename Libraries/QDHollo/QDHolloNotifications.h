// Names of the messaging screens' notifications (the name is also the text).
#pragma once

// Press-to-talk began and stopped the voice message that was playing; no object.
inline constexpr const char* NOTIFICATION_HOLLO_DID_STOP_PLAYING_AUDIO = "NOTIFICATION_HOLLO_DID_STOP_PLAYING_AUDIO";
