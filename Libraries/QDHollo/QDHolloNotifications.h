// Names of the messaging screens' notifications (the name is also the text), and the
// error domain and codes of the messaging login.
#pragma once

// Posted by the messaging user (QDHolloUser), no object unless said otherwise.
inline constexpr const char* NOTIFICATION_HOLLO_DID_START_LOGIN = "NOTIFICATION_HOLLO_DID_START_LOGIN";
inline constexpr const char* NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY = "NOTIFICATION_HOLLO_DID_LOGIN_SUCCESSFULLY";
// Object: the error.
inline constexpr const char* NOTIFICATION_HOLLO_DID_LOGIN_FAILED = "NOTIFICATION_HOLLO_DID_LOGIN_FAILED";
inline constexpr const char* NOTIFICATION_HOLLO_NEED_REFRESH_UNREAD_MESSAGES =
    "NOTIFICATION_HOLLO_NEED_REFRESH_UNREAD_MESSAGES";
// Object: {kQueryKeyAuthCodeUrl, kQueryKeyErrorInfo} as the messaging client gave it.
inline constexpr const char* NOTIFICATION_HOLLO_DID_RECEIVE_LOGIN_NEED_AUTH_CODE =
    "NOTIFICATION_HOLLO_DID_RECEIVE_LOGIN_NEED_AUTH_CODE";
// Also posted by the application delegate when it gives up the login after a long sleep.
inline constexpr const char* NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN = "NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN";

// Posted by the check-code screen: the code entered ({kQueryKeyAuthCode, kQueryKeyAuthCodeUrl}),
// or the screen cancelled (no object).
inline constexpr const char* NOTIFICATION_HOLLO_DID_FINISH_LOGIN_CHECK_AUTH_CODE =
    "NOTIFICATION_HOLLO_DID_FINISH_LOGIN_CHECK_AUTH_CODE";
inline constexpr const char* NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN_CHECK_AUTH_CODE =
    "NOTIFICATION_HOLLO_DID_GIVEUP_LOGIN_CHECK_AUTH_CODE";

// Posted by the recent-contact list when its sessions changed.
inline constexpr const char* NOTIFICATION_HOLLO_RECENT_CONTACTS_CHANGE = "NOTIFICATION_HOLLO_RECENT_CONTACTS_CHANGE";
// Press-to-talk began and stopped the voice message that was playing; no object.
inline constexpr const char* NOTIFICATION_HOLLO_DID_STOP_PLAYING_AUDIO = "NOTIFICATION_HOLLO_DID_STOP_PLAYING_AUDIO";

// Errors of the messaging login (the client's own login errors keep their domain).
inline constexpr const char* kHolloErrorDomain = "HOLLO_ERROR";
enum QDHolloErrorCode : int {
    QDHolloErrorLoginTimeout = 1001,        // no result within 30 s
    QDHolloErrorNeedAuthCode = 1002,        // the server asks for a check code
    QDHolloErrorGiveUpAuthCode = 1003,      // the user gave up the check code
    QDHolloErrorWrongAuthCode = 1004,       // the check code was wrong
    QDHolloErrorStartChatFromPage = 1005,   // chats start from item or shop pages; nothing raises it
    QDHolloErrorLoginGivenUp = 1006,        // the messaging tab's "not logged in"
};
