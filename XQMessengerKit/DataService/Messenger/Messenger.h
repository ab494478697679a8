// The messaging client: one object per process between the protocol core
// (IosNet) and the messaging store. It logs in and out, keeps the automatic-login
// watchdog, hands out message ids and sort indexes, owns the session and message
// rows of both sites, dispatches the server's notifies and answers, sends and
// receives messages, and keeps rooms, plugins and offline messages.
//
//   auto messenger = Messenger::sharedMessenger();
//   messenger->setAutoLogin(false);
//   messenger->loginToServerWithUserIdAndTokenAndSiteAndCheckCodeAndAuthCodeUrlAndPwType(
//       "", "buyer", token, "cnhkelpo", std::nullopt, std::nullopt, 1);
//   ... kMessengerLoginSuccess / kMessengerLoginFailed / ... on the default centre
//
// The class is split by concern over several files; each block below names its
// file. Threads: everything runs on the main thread except the work thread's
// receiving, which uses the id and index counters, the current-session ids and
// the store operations (each in the calling thread's own store context). The
// counters and the current-session ids are guarded by locks of their own.
//
// Operations with "Hollo" in their name work on product-site chats (QVSession,
// QVMessage); their twins without it on mobile-site sessions (Session, QDMessage).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/RunLoop/NSNotification.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/Runtime/NSObject.h"
#include "XQMessengerKit/inet/AsyncCallbackBase.h"
#include "XQMessengerKit/inet/ClientAsyncNotifyServiceBase.h"
#include "XQMessengerKit/inet/inetcore/MessageRecords.h"
#include "XQMessengerKit/inet/inetcore/RoomRecords.h"

class BuddyUIDelegate;
class HTTPRequest;
class IosNet;
class NSManagedObjectContext;
class NSManagedObjectModel;
class NSPersistentStoreCoordinator;
class NSUserDefaults;
class SoundEffect;
class UIImage;
class QVASIHTTPBaseRequest;
class QVDataRequestDelegate;

// Notifications posted by Messenger on the default centre; the payload is the
// notification's object.
inline constexpr const char* kMessengerBeginLoginToServer = "kMessengerBeginLoginToServer";
inline constexpr const char* kMessengerLogining = "kMessengerLogining";
inline constexpr const char* kMessengerLoginSuccess = "kMessengerLoginSuccess";
inline constexpr const char* kMessengerLoginSuccessByQuenda = "kMessengerLoginSuccessByQuenda";
inline constexpr const char* kMessengerLoginNeedCheckCode = "kMessengerLoginNeedCheckCode";
inline constexpr const char* kMessengerLoginWrongCheckCode = "kMessengerLoginWrongCheckCode";
inline constexpr const char* kMessengerLoginRightCheckCode = "kMessengerLoginRightCheckCode";
inline constexpr const char* kMessengerLoginFailed = "kMessengerLoginFailed";
inline constexpr const char* kMessengerReLoginSuccess = "kMessengerReLoginSuccess";
inline constexpr const char* kMessengerLogout = "kMessengerLogout";
inline constexpr const char* kMessengerForceDisconnected = "kMessengerForceDisconnected";
// The file service refused an upload for the messaging login's token (it has lapsed); the
// message it carried has failed. Posted on the main thread, once per refused upload.
inline constexpr const char* kMessengerUploadLoginRefused = "kMessengerUploadLoginRefused";
// Keys of the dictionary a received message notify is handed to the work thread in.
inline constexpr const char* kKeyMsgData = "kKeyMsgData";
inline constexpr const char* kKeyNeedPlaySound = "kKeyNeedPlaySound";
inline constexpr const char* kKeyNeedSave = "kKeyNeedSave";
// Keys of the check-code notifications' object.
inline constexpr const char* kQueryKeyAuthCodeUrl = "kQueryKeyAuthCodeUrl";
inline constexpr const char* kQueryKeyErrorInfo = "kQueryKeyErrorInfo";
// The check code the user entered (check-code screen).
inline constexpr const char* kQueryKeyAuthCode = "kQueryKeyAuthCode";
// Notification of a login reported by the other login road; nothing posts it.
inline constexpr const char* kUILoginSuccessByQuenda = "uiloginSuccessByQuenda";

class Messenger : public NSObject, public ClientAsyncNotifyServiceBase, public AsyncCallbackBase {
    QD_CLASS(Messenger, NSObject)
public:
    // ----- Site prefixes, fixed sessions and values of the store.
    static constexpr const char* kProductSitePrefix = "vovudura";
    // Whether the first 8 characters of the id are the product site's prefix, ignoring case.
    static bool isProductSiteId(const std::string& userId);
    static constexpr const char* kMobileSitePrefix = "cnhkelpo";
    // The product-site summary session (type 2) and the friend-request session (type 2).
    static constexpr const char* kHolloSystemSessionId = "SystemSessionId100000000000000001";
    static constexpr const char* kHolloSystemSessionName = "科瓦霍洛消息";
    static constexpr const char* kFriendRequestSessionName = "添加好友请求";
    static constexpr int kSessionTypeSingle = 0;
    static constexpr int kSessionTypeRoom = 1;
    static constexpr int kSessionTypeSystem = 2;
    static constexpr int kSessionTypePlugin = 6;
    static constexpr int kMessageStatusSending = 0;
    static constexpr int kMessageStatusDelivered = 2;
    static constexpr int kMessageStatusRead = 3;
    static constexpr int kMessageStatusReadConfirmed = 4;
    // An own message that cannot be sent (its row shows "失败"); the user sends it anew.
    static constexpr int kMessageStatusFailed = 4;
    static constexpr double kWatchdogSeconds = 5.0;
    static constexpr const char* kThreadShouldExitNow = "ThreadShouldExitNow";
    static constexpr const char* kUploadDefaultsSuite = "upLoadImageCacheDefaults";
    static constexpr const char* kMessageSoundFile = "sent.caf";
    static constexpr const char* kSectionNameFormat = "YYYY/MM/dd";

    // =====================================================================
    // Lifecycle and login (Messenger.cpp)
    // =====================================================================

    // The process's client on IosNet::sharedInstance(), made on first use.
    static std::shared_ptr<Messenger> sharedMessenger();
    // Tests: ends the current shared client (teardown below), empties the
    // process-wide lists and makes a fresh shared client on the given core.
    static std::shared_ptr<Messenger> startFreshSharedMessengerForTesting(std::shared_ptr<IosNet> net);
    // Tests: ends and forgets the shared client (the next sharedMessenger() makes one).
    static void endSharedMessengerForTesting();

    // Use sharedMessenger(); public for make_shared only.
    explicit Messenger(std::shared_ptr<IosNet> net);
    ~Messenger() override;

    // Starts a login. Nothing happens without a site or a user id (given without
    // site prefix). An empty allot URL becomes the configured default followed by
    // the user id. The login id is always the product-site prefix and the user id.
    void loginToServerWithUserIdAndTokenAndSiteAndCheckCodeAndAuthCodeUrlAndPwType(
        const std::optional<std::string>& allotUrl, const std::optional<std::string>& userId,
        const std::optional<std::string>& token, const std::optional<std::string>& site,
        const std::optional<std::string>& checkCode, const std::optional<std::string>& authCodeUrl, int pwType);
    // Automatic logout when the app resigns active: stops the watchdog; the core
    // logs out only while needAutoLogin is set. Keeps the account.
    void logout();
    // Gives up a login in progress: stops the watchdog, the core logs out.
    void abortLogin();
    // The core's enter-background logout, only while needAutoLogin is set.
    void enterBackLogout();
    // The user's logout: forgets the account and the pending lists, posts kMessengerLogout.
    void manualLogout();
    // Arms (YES) or stops (NO) the 5 s automatic-login watchdog on the main run loop.
    void setAutoLogin(bool autoLogin);
    bool isAutoLoginArmed() const { return ncTimer_ != nullptr; }
    bool isNeedAutoLogin() const { return needAutoLogin_; }
    void setNeedAutoLogin(bool need) { needAutoLogin_ = need; }
    bool isPreloadingOfflineMsg() const { return isPreloadingOfflineMsg_; }
    void setIsPreloadingOfflineMsg(bool preloading) { isPreloadingOfflineMsg_ = preloading; }

    // Observers of the core's login notifications (main thread).
    void onLoginSuccess(const std::shared_ptr<NSNotification>& notification);
    void onReLoginSuccess(const std::shared_ptr<NSNotification>& notification);
    void onLoginSuccessByQuenda(const std::shared_ptr<NSNotification>& notification);
    void onLoginFailed(const std::shared_ptr<NSNotification>& notification);
    void onLogining(const std::shared_ptr<NSNotification>& notification);
    // One watchdog tick.
    void onCheckLoginThreadTimer();

    // The calling thread's store, forwarded to DataEnvironment.
    std::shared_ptr<NSManagedObjectContext> managedObjectContext();
    std::shared_ptr<NSManagedObjectModel> managedObjectModel();
    std::shared_ptr<NSPersistentStoreCoordinator> persistentStoreCoordinator();

    const std::shared_ptr<IosNet>& net() const { return net_; }
    const std::shared_ptr<NSThread>& workThread() const { return workThread_; }
    const std::shared_ptr<NSUserDefaults>& upLoadImageDefaults() const { return upLoadImageDefaults_; }
    const std::shared_ptr<SoundEffect>& soundEffect() const { return soundEffect_; }

    // Process-wide containers (main thread unless said otherwise). Each is a
    // shared container: changes through the answered value stay.
    // Parameter dictionaries of uploads waiting for a retry.
    static Value shareUploadDataParamList();
    // Resend entries [message id, kind].
    static Value shareResendMsgInfoList();
    // User id -> online-status text.
    static Value shareHolloOnlineList();
    // Work thread: file md5 -> list of message ids waiting for that file's details.
    static Value shareDicMd5ToMsgId();
    // Work thread: file md5 -> DownFileInfoCache.
    static Value shareMd5ToDownFileInfo();

    // Online status of a product-site user: YES when nothing or "" is stored or
    // the stored text's integer value is 1.
    void setHolloOnlineStatus(const std::string& userId, const std::string& status);
    bool isHolloOnline(const std::string& userId) const;

    // =====================================================================
    // Message ids, sort indexes and current sessions (Messenger.cpp)
    // =====================================================================

    // The next message id: one more than the last (starting from the login's base number).
    int64_t createMessageId();
    int64_t messageIdBase() const;
    // The next sort index of QDMessage / QVMessage rows: 1 + the highest stored one
    // on first use after creation or manualLogout, then +1 per call.
    int32_t getNextMessageIndex();
    int32_t getNextHolloMessageIndex();

    // Marks the session shown on screen (nil clears): unread counts go to 0 and
    // the newest incoming message is marked read.
    void setCurrentSession(const std::shared_ptr<NSManagedObject>& session);
    void setCurrentHolloSession(const std::shared_ptr<NSManagedObject>& session);
    std::shared_ptr<NSManagedObject> currentSession() const { return currentSession_; }
    std::shared_ptr<NSManagedObject> currentHolloSession() const { return currentHolloSession_; }
    // Copies, safe from any thread.
    std::optional<std::string> curSessionId() const;
    std::optional<std::string> curHolloSessionId() const;
    void setCurSessionId(std::optional<std::string> sessionId);
    void setCurHolloSessionId(std::optional<std::string> sessionId);

    // =====================================================================
    // Session and message rows (Messenger+Store.cpp). Every operation works in
    // the calling thread's store context and answers rows of it.
    // =====================================================================

    // Lookups: the first row, or nil.
    std::shared_ptr<NSManagedObject> getSessionById(const std::string& sessionId);
    std::shared_ptr<NSManagedObject> getHolloSessionById(const std::string& sessionId);
    // The session, made (type 2, "添加好友请求", saved) when missing.
    std::shared_ptr<NSManagedObject> getSystemSessionById(const std::string& sessionId);
    std::shared_ptr<NSManagedObject> getMessageByIdAndSenderId(int64_t messageId, const std::string& senderId);
    std::shared_ptr<NSManagedObject> getMessageByIdAndReceiverId(int64_t messageId, const std::string& receiverId);
    std::shared_ptr<NSManagedObject> getHolloMessageByIdAndSenderId(int64_t messageId, const std::string& senderId);
    std::shared_ptr<NSManagedObject> getHolloMessageByIdAndReceiverId(int64_t messageId,
                                                                      const std::string& receiverId);
    // The session's message with the highest index, or nil.
    std::shared_ptr<NSManagedObject> getLastMessage(const std::shared_ptr<NSManagedObject>& session);
    std::shared_ptr<NSManagedObject> getLastHolloMessage(const std::shared_ptr<NSManagedObject>& session);

    // Sessions. insertSessionWithType always adds the member Person and saves;
    // the TX forms add a member only for type 0 and save only when asked.
    std::shared_ptr<NSManagedObject> insertSessionWithType(const std::string& sessionId, int type);
    std::shared_ptr<NSManagedObject> insertSessionWithIdWithNameWithTX(int type, const std::string& sessionId,
                                                                       const std::string& name, bool save);
    std::shared_ptr<NSManagedObject> insertHolloSessionWithIdWithNameWithTX(int type, const std::string& sessionId,
                                                                            const std::string& name, bool save);
    void removeSessionById(const std::string& sessionId);
    void removeSession(const std::shared_ptr<NSManagedObject>& session);

    // Messages. An id of 0 takes createMessageId(). A message already stored (same
    // id and sender in a single chat) is answered unchanged with *inserted NO;
    // nil when no row could be made.
    std::shared_ptr<NSManagedObject> insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdWithTxResult(
        const std::string& content, const std::shared_ptr<NSManagedObject>& session, int type, int status,
        bool outgoing, Date time, int64_t messageId, const std::string& senderId, bool save, bool* inserted);
    std::shared_ptr<NSManagedObject>
    insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
        const std::string& content, const std::shared_ptr<NSManagedObject>& session, int type, int status,
        bool outgoing, Date time, int32_t fileSize, int32_t duration, const std::string& imagePreviewURL,
        const std::string& mimeType, int64_t messageId, const std::string& senderId, bool save, bool* inserted);
    std::shared_ptr<NSManagedObject>
    insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeMessageIdWithSenderIdLongitudeLatitudeNameWithTxResult(
        const std::string& content, const std::shared_ptr<NSManagedObject>& session, int type, int status,
        bool outgoing, Date time, int64_t messageId, const std::string& senderId, double longitude, double latitude,
        const std::string& name, bool save, bool* inserted);
    // A product-site message; the status argument is not stored (a new row is
    // "sending", 0) and the sender argument is not used.
    std::shared_ptr<NSManagedObject>
    insertHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
        const std::string& content, const std::shared_ptr<NSManagedObject>& session, int type, int status,
        bool outgoing, Date time, int32_t fileSize, int32_t duration, const std::string& imagePreviewURL,
        const std::string& mimeType, int64_t messageId, const std::string& senderId, bool save, bool* inserted);
    // The same without the duplicate check; holloCell's latestTime follows the row.
    std::shared_ptr<NSManagedObject>
    insertOldHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxWithHolloCell(
        const std::string& content, const std::shared_ptr<NSManagedObject>& session, int type, int status,
        bool outgoing, Date time, int32_t fileSize, int32_t duration, const std::string& imagePreviewURL,
        const std::string& mimeType, int64_t messageId, const std::string& senderId, bool save,
        const std::shared_ptr<NSManagedObject>& holloCell);

    // Status. The first two store (and save) and send the confirmation: 2 for
    // status 2, else 4. Status 3 also clears unread on the chat's other outgoing rows.
    void updateMessageStatusMessageStatus(const std::shared_ptr<NSManagedObject>& message, int status);
    void updateHolloMessageStatusMessageStatus(const std::shared_ptr<NSManagedObject>& message, int status);
    void updateMessageStatusToDBMessageStatusWithSave(const std::shared_ptr<NSManagedObject>& message, int status,
                                                      bool save);
    void updateHolloMessageStatusToDBMessageStatusWithSave(const std::shared_ptr<NSManagedObject>& message, int status,
                                                           bool save);
    void updateAllMessagesStatusInSession(int status, const std::shared_ptr<NSManagedObject>& session);
    void updateAllHolloMessagesStatusInSession(int status, const std::shared_ptr<NSManagedObject>& session);

    // The new-message sound and vibration, as the user's settings say.
    void playMessageSoundAndVibrate();
    // Does nothing (no speech).
    void playTTSWithMessage(const std::shared_ptr<NSManagedObject>& message);

    // =====================================================================
    // Notify and response dispatch / sending (Messenger+Dispatch.cpp,
    // Messenger+Sending.cpp). Everything here runs on the main thread.
    // =====================================================================

    // Resend entry kinds: [message id, kind].
    static constexpr int kResendKindSingle = 0;  // QDMessage of a single chat
    static constexpr int kResendKindRoom = 1;    // QDMessage of a room
    static constexpr int kResendKindHollo = 5;   // QVMessage
    // Waits of the retry timers: +5 s per failure up to 60 s.
    static constexpr float kRetryStepSeconds = 5.0f;
    static constexpr float kRetryMaxSeconds = 60.0f;
    // A failed room-info request goes out again after 5 s, at most 3 times in a row per room.
    static constexpr double kRoomInfoRetrySeconds = 5.0;
    static constexpr int kRoomInfoMaxRetries = 3;
    // A picture or voice upload the file service refuses this many times is given up: the
    // message is marked failed and leaves the upload list (a transport failure is retried).
    static constexpr int kUploadMaxRefusals = 3;
    // The file service's answer code for a token it does not know (a lapsed messaging login):
    // such an upload is not tried again, its message fails at once and
    // kMessengerUploadLoginRefused is posted.
    static constexpr int kUploadLoginRefusedCode = 401;
    static constexpr uint32_t kSendTimeoutSeconds = 5;
    // Pictures whose full-quality JPEG is longer than this are encoded again at half quality.
    static constexpr size_t kMaxFullQualityJPEGBytes = 102400;
    // User-defaults key (+ "_" + user id) of the offline receipt; posted after a contact-group list is stored.
    static constexpr const char* kOfflineMsgReceiptKey = "kUserDefaultKeyOfflineMsgReceipt";
    static constexpr const char* kGetQVGroupInfoNotification = "kGetQVGroupInfo";

    // ClientAsyncNotifyServiceBase / AsyncCallbackBase: dispatch by command id.
    void notifyForParam(uint32_t cmdid, const std::string& param) override;
    void responseSuccessForReqParamForRspData(uint32_t cmdid, const std::string& reqParam,
                                              const std::string& rspData) override;
    void responseFailForReqParamForError(uint32_t cmdid, const std::string& reqParam,
                                         const std::shared_ptr<NSError>& error) override;

    // The retry lists. A row has a resend kind when it is a QVMessage or the
    // QDMessage of a single chat or room; an equal entry is not added twice.
    void addIntoResentMsgListIfNeed(const std::shared_ptr<NSManagedObject>& message);
    void removeResentMsgWithId(int64_t messageId);
    // Arm the one-shot retry timers with the next wait (5, 10 ... 60 s).
    void reSendMsgLater();
    void reRequestUploadDataLater();
    // The timers' work: re-send the first listed message whose row still exists
    // (entries of gone rows are dropped); start the upload of the first listed entry.
    void timerResendMsg();
    void timerReRequestUploadData();
    // Stores a contact-group list, its stamp, and posts kGetQVGroupInfo.
    void processGetHolloGroup(const CImRspGetQvGroup& response);
    // Process-wide retry state (kept across a logout).
    static float resendInterval();
    static float uploadInterval();
    static int delOfflineMsgFailCount();
    // Tests: both intervals and the delete-offline counter back to 0.
    static void resetRetryStateForTesting();
    const std::shared_ptr<NSTimer>& resendTimer() const { return resendTimer_; }
    const std::shared_ptr<NSTimer>& uploadTimer() const { return uploadTimer_; }
    // Room-info re-sends made in a row for the room since its last notice or success.
    int roomInfoRetryCount(const std::string& roomId) const;

    // Sending. Nil text, bytes or session: nothing is stored or sent. The progress
    // delegates are accepted and not used.
    void sendHolloTextOfSession(const std::optional<std::string>& text, const std::shared_ptr<NSManagedObject>& session);
    void sendHolloImageOfSessionAndProgressDelegate(const std::shared_ptr<UIImage>& image,
                                                    const std::shared_ptr<NSManagedObject>& session,
                                                    const std::shared_ptr<NSObject>& progressDelegate = nullptr);
    void sendHolloImageWithDataOfSessionAndProgressDelegate(const std::optional<Bytes>& jpeg,
                                                            const std::shared_ptr<NSManagedObject>& session,
                                                            const std::shared_ptr<NSObject>& progressDelegate = nullptr);
    void sendImageWithDataOfSessionAndProgressDelegate(const std::optional<Bytes>& jpeg,
                                                       const std::shared_ptr<NSManagedObject>& session,
                                                       const std::shared_ptr<NSObject>& progressDelegate = nullptr);
    void sendHolloAudioOfSessionAndDurationWithMimeWavDataAndProgressDelegate(
        const std::optional<Bytes>& amr, const std::shared_ptr<NSManagedObject>& session, int32_t duration,
        const std::string& mimeType, const Bytes& wav, const std::shared_ptr<NSObject>& progressDelegate = nullptr);
    // The network send of a stored row (it joins the resend list first).
    void sendHolloMessage(const std::shared_ptr<NSManagedObject>& message);
    void sendMessage(const std::shared_ptr<NSManagedObject>& message);
    void sendMpcsMessage(const std::shared_ptr<NSManagedObject>& message);
    // Accept their arguments and do nothing.
    void sendTextOfSession(const std::optional<std::string>& text, const std::shared_ptr<NSManagedObject>& session);
    void sendGifEmoticonOfSession(const std::optional<std::string>& emoticon,
                                  const std::shared_ptr<NSManagedObject>& session);
    void sendHolloGifEmoticonOfSession(const std::optional<std::string>& emoticon,
                                       const std::shared_ptr<NSManagedObject>& session);
    void sendImageOfSessionAndProgressDelegate(const std::shared_ptr<UIImage>& image,
                                               const std::shared_ptr<NSManagedObject>& session,
                                               const std::shared_ptr<NSObject>& progressDelegate = nullptr);
    void sendAudioOfSessionAndDurationWithMimeWavDataAndProgressDelegate(
        const std::optional<Bytes>& amr, const std::shared_ptr<NSManagedObject>& session, int32_t duration,
        const std::string& mimeType, const Bytes& wav, const std::shared_ptr<NSObject>& progressDelegate = nullptr);
    void sendLocationAndNameOfSession(const Value& location, const std::optional<std::string>& name,
                                      const std::shared_ptr<NSManagedObject>& session);
    void sendHolloQDItemInfoOfSession(const Value& itemInfo, const std::shared_ptr<NSManagedObject>& session);
    void sendInputStatusMessage(const Value& status);

    // The read or delivery confirmation of a message to its partner (the row's id and sender).
    void sendConfirmMessageMessageStatus(const std::shared_ptr<NSManagedObject>& message, int status);
    void sendConfirmHolloMessageMessageStatus(const std::shared_ptr<NSManagedObject>& message, int status);
    // Sends the confirmation record for a message id to the partner.
    void sendConfirmMessage_rawWithReceiverIdAndMessageStatus(int64_t messageId, const std::string& receiverId,
                                                              int status);

    // The uploaded address of these picture bytes (upload address cache), or nothing.
    std::optional<std::string> getURLforData(const Bytes& data) const;
    // Upload answers (main thread), as the uploads' delegate.
    void requestDidFinishLoad(const std::shared_ptr<QVASIHTTPBaseRequest>& request);
    void requestDidFailLoadWithError(const std::shared_ptr<QVASIHTTPBaseRequest>& request,
                                     const std::shared_ptr<NSError>& error);
    // A row about to be deleted leaves the retry lists (its upload entry too, for a picture or voice).
    void deleteResendMsg(const std::shared_ptr<NSManagedObject>& message);

    // The JPEG encoder of picture sends (UIImageJPEGRepresentation); tests fix the
    // encoded sizes with their own. Nil restores the platform's.
    using JPEGEncoder = std::function<std::optional<Bytes>(const UIImage& image, double quality)>;
    static void setJPEGEncoderForTesting(JPEGEncoder encoder);

    // =====================================================================
    // Receiving (Messenger+Receiving.cpp)
    // =====================================================================

    // The work thread's body: runs the thread's run loop until its dictionary holds
    // YES under "ThreadShouldExitNow" (or the thread is cancelled). Work arrives as
    // calls posted to the thread.
    static void workThreadFunction();

    // Work thread: store one message notify of a product-site sender
    // (receiveHolloMessagesInBackground) or of any other sender (the mobile site).
    // The dictionary holds kKeyMsgData (the notify body as data), kKeyNeedPlaySound
    // and kKeyNeedSave. Each answers the number of message rows inserted (the
    // mobile-site receiver answers 1 for a plugin notice). Outside a store bracket a
    // receiver opens one of its own, so its rows stay in one context until it ends.
    int receiveHolloMessagesInBackground(const Value& info);
    int receiveChirpyMessagesInBackground(const Value& info);
    // An all-in-one reception on the calling thread; nothing in the client calls it.
    void receiveMessageWithSaveIsOffline(const std::string& notifyBody, bool save, bool offline);

    // While the application is not active and some notification type is enabled:
    // schedules a local notification announcing the message row (QVMessage,
    // QDMessage or PluginMessages). Nothing for nil. Any thread.
    void scheduleLocalMessageNotificationWhenAppIsNotActive(const std::shared_ptr<NSManagedObject>& message);
    // The alert text of a message row; nullopt for rows of other entities.
    static std::optional<std::string> getNotifyBodyWithMessage(const std::shared_ptr<NSManagedObject>& message);
    // The notification's user info ("source", "session_id" / "plugin_id"); nil for other rows.
    static Value getNotifyUserInfoWithMessage(const std::shared_ptr<NSManagedObject>& message);
    static constexpr const char* kPluginMessageSoundFile = "sendplugin.caf";
    static constexpr size_t kNotifyBodyMaxLength = 120;  // UTF-16 units of a text shown in full

    // =====================================================================
    // Rooms (Messenger+Rooms.cpp)
    // =====================================================================

    // The room notices (main thread); each asks for the room's news.
    void receiveNtfCreateRoom(const CMpcsNtfCreateroom& notice);
    void receiveMpcsMessage(const CMpcsNtfMessage& notice);
    void receiveNtfRoomUserChg(const CMpcsNtfUsersts& notice);
    // Sends the room-info request with the stamps the room's session holds (0 without one).
    // Any thread.
    void asyncGetMpcsRoomInfo(const std::string& roomId);
    void asyncGetMpcsRoomInfoWithMemFlagWithMsgFlag(const std::string& roomId, int64_t memberStamp,
                                                    int64_t messageStamp);
    // Stores a room-info answer whose return code was 0: members, messages, stamps.
    void processGetMpcsRoomInfoResponse(const CMpcsRspGetroominfo& response);
    // A new room session (not saved unless asked) with the members of the map (user id
    // -> name); the ids of the Person rows it had to make are put in addedIds.
    std::shared_ptr<NSManagedObject> createMpcsSessionWithNameWithTypeWithMemberInfoWithMemFlagWithTxWithAddedCnt(
        const std::string& roomId, const std::string& name, int type, const Dictionary& memberInfo,
        int64_t memberStamp, bool save, std::vector<std::string>& addedIds);
    // Adds the map's users to the room's members, stores the stamp and saves.
    void updateMpcsSessionMemberWithNewMemberInfoWithMemFlag(const std::shared_ptr<NSManagedObject>& session,
                                                             const Dictionary& memberInfo, int64_t memberStamp);
    static constexpr const char* kMultiChatMemberChanged = "kMultiChatMemberChanged";

    // =====================================================================
    // Plugins and contact notices (Messenger+Plugins.cpp)
    // =====================================================================

    // The friend-request box (a system session, type 2, "添加好友请求").
    static constexpr const char* kFriendRequestSessionId = "SystemSessionId100000000000000000";
    // Posted with the Person who accepted the user's friend request.
    static constexpr const char* kNotificationAcceptAddRequest = "kNotificationAcceptAddRequest";
    // Posted with a copy of the result dictionary of a successful add-friend answer.
    static constexpr const char* kNotificationReplyToAddFriends = "kNotificationReplyToAddFriends";
    // Recent plugin notices remembered to drop repeats.
    static constexpr size_t kPluginNoticeCacheLength = 20;
    // Contact notices' tips; "%@" is the sender's name.
    static constexpr const char* kTipAcceptedRequest = "%@ 同意了你加好友的请求，现在可以沟通了";
    static constexpr const char* kTipAddedYou = "%@ 把你加为了好友，现在可以沟通了";
    static constexpr const char* kTipBecameFriends = "%@ 和你成为了好友，现在可以沟通了";

    // Fetches the user's settings; queued after a login that has none synced.
    void syncUserSettingInfo();
    // Stores a plugin notice (with the save flag: saved, with sound and local notification).
    // Main thread (operation tips) or work thread (offline batches, without saving).
    void processPluginNotifyWithSave(const SNotifyPlugin& notice, bool save);
    // Handles a contact-operation notice sent at sendTime (seconds since 1970).
    void processNotifyContactOperationSendTimeAndSave(const SNotifyContactOperate& notice, uint32_t sendTime,
                                                      bool save);
    // The plugin sound ("sendplugin.caf", loaded once) and vibration, as the user's settings say.
    void playPluginMsgSoundAndVibrate();
    // The result of a contact operation started with buddyUI() as its UI: a successful
    // add (operation 2) posts kNotificationReplyToAddFriends with a copy of the info.
    void onBudyyOpResultWithInfoWithError(int32_t operationType, const Dictionary& info,
                                          const std::shared_ptr<NSError>& error);
    // A BuddyUIDelegate that forwards to this client without keeping it alive.
    std::shared_ptr<BuddyUIDelegate> buddyUI();
    // Asks for the product-site contact groups (30 s); the answer goes to the dispatch.
    void asyncGetHolloGroupInfo(uint32_t groupStamp);
    // Hands a profile answer ({"data": {"users": [...]}}) to the work thread; nothing
    // when it lists no user.
    void updateLocalPersonsInfosWithData(const Value& answer);
    void updateLocalQVPersonsInfosWithData(const Value& answer);
    // The notice cache: keys [notice time (Date), plugin id, item id], newest first (a copy).
    Value cacheLastPluginMsgs() const;
    void setCacheLastPluginMsgs(Value cache);
    std::shared_ptr<SoundEffect> pluginMsgSoundEffect() const { return pluginMsgSoundEffect_; }
    void setPluginMsgSoundEffect(std::shared_ptr<SoundEffect> sound) { pluginMsgSoundEffect_ = std::move(sound); }

    // =====================================================================
    // Offline messages (Messenger+Offline.cpp)
    // =====================================================================

    // A stored address format replacing the configured one: three placeholders
    // "%@" (uid), "%@" (token), "%d" (count), in this order and no others.
    static constexpr const char* kUserDefaultKeyMessengerOfflineMessageAddress =
        "kUserDefaultKeyMessengerOfflineMessageAddress";
    // Configured base of the offline-message service (scheme and host) and the path.
    static constexpr const char* kOfflineMessageHostKeyPath = "hosts.messagingOfflineMessageBaseURL";
    static constexpr const char* kOfflineMessagePathFormat = "/mobileimweb/offmsg/get?uid=%@&token=%@&count=%d";
    static constexpr int64_t kPreloadOfflineMessageTag = 20140;
    static constexpr int32_t kPreloadOfflineMessageCount = 2147483647;
    static constexpr double kOfflineMessageTimeout = 30.0;

    // Fetches count offline messages over HTTP (nothing for 0); size is not used.
    void downloadOfflineMessageWithSize(uint32_t count, uint32_t size);
    // Fetches everything waiting for the user; at most one preload at a time.
    void preloadOfflineMsgWithUserIdAndToken(const std::string& userId, const std::string& token);
    // The download's answer (handed to the work thread) and its failure.
    void requestDone(const std::shared_ptr<HTTPRequest>& request);
    void requestWentWrong(const std::shared_ptr<HTTPRequest>& request);
    // Asks the server to delete the offline messages up to lastTime (milliseconds).
    void sendDelofflinemsgReqWithLastTimeAndMsgCount(int64_t lastTime, uint32_t count);
    // Work thread: stores an offline batch (the service's answer text) and, when every
    // save succeeded, asks the server to delete it.
    void dealOfflineMessagesInBackground(const std::string& text);
    // Work thread: writes a profile answer's users into Person / QVPerson rows.
    void updateLocalPersonsInfosInBackground(const Value& answer);
    void updateLocalQVPersonsInfosInBackground(const Value& answer);

private:
    // Private methods and members, in the same blocks as above.

    // ----- Lifecycle and login (Messenger.cpp)
    void init();
    void teardown();
    void observeLoginNotifications();
    static void clearProcessWideContainers();

    std::shared_ptr<IosNet> net_;
    // Receives the core's notifies for this object without keeping it alive.
    std::shared_ptr<ClientAsyncNotifyServiceBase> notifySink_;
    std::atomic<bool> needAutoLogin_{false};
    std::shared_ptr<SoundEffect> soundEffect_;
    std::shared_ptr<NSThread> workThread_;
    std::shared_ptr<NSUserDefaults> upLoadImageDefaults_;
    std::atomic<bool> isPreloadingOfflineMsg_{false};
    std::shared_ptr<NSTimer> ncTimer_;  // the watchdog
    std::vector<std::shared_ptr<NSObject>> observerTokens_;
    bool tornDown_ = false;

    // ----- Message ids, sort indexes and current sessions (Messenger.cpp)
    mutable std::mutex counterMutex_;  // the three counters, the first store read of an index base included
    int64_t messageIdBase_ = 0;
    int32_t messageIndexBase_ = 0;
    int32_t hollomessageIndexBase_ = 0;
    std::shared_ptr<NSManagedObject> currentSession_;
    std::shared_ptr<NSManagedObject> currentHolloSession_;
    mutable std::mutex currentIdMutex_;  // the two ids below
    std::optional<std::string> curSessionId_;
    std::optional<std::string> curHolloSessionId_;

    // ----- Session and message rows (Messenger+Store.cpp)
    // Fill a new QDMessage / QVMessage row; shared by the insert forms.
    std::shared_ptr<NSManagedObject> insertNewMessageRow(const std::string& content,
                                                          const std::shared_ptr<NSManagedObject>& session, int type,
                                                          int status, bool outgoing, Date time, int64_t messageId,
                                                          const std::string& senderId);
    std::shared_ptr<NSManagedObject> insertNewHolloMessageRow(const std::string& content,
                                                               const std::shared_ptr<NSManagedObject>& session,
                                                               int type, bool outgoing, Date time, int32_t fileSize,
                                                               int32_t duration, const std::string& imagePreviewURL,
                                                               const std::string& mimeType, int64_t messageId);
    // The product-site summary session, made when missing.
    std::shared_ptr<NSManagedObject> holloSystemSession();
    // The member of a new single chat: the contact row of the id, made when missing.
    std::shared_ptr<NSManagedObject> memberPerson(const std::string& userId);
    std::shared_ptr<NSManagedObject> memberHolloPerson(const std::string& qdId);
    void saveStore();

    // ----- Notify and response dispatch / sending (Messenger+Dispatch.cpp, Messenger+Sending.cpp)
    void doIMNotifyCmdForcedDisconnect(const std::string& body);
    void doIMNotifyCmdIMMessage(const std::string& body);
    void doIMNotifyCmdOperationTip(const std::string& body);
    void doIMNotifyCmdOperationTipForOfflineMessage(const std::string& payload);
    void doIMNotifyCmdOperationTipForContact(const std::string& payload);
    void doIMNotifyCmdOperationTipForPlugin(const std::string& payload);
    void doMPCSNotifyCmdCreateRoom(const std::string& body);
    void doMPCSNotifyCmdMessage(const std::string& body);
    void doMPCSNotifyCmdUsersts(const std::string& body);
    // Response handlers: ok, the request body, the response body (empty on failure).
    void dispatchResponse(uint32_t cmdid, bool ok, const std::string& reqParam, const std::string& rspData);
    void doResponseImReqDeleteOfflineMessage(bool ok, const std::string& reqParam, const std::string& rspData);
    void doResponseImReqGetQVGroup(bool ok, const std::string& reqParam, const std::string& rspData);
    void doResponseImReqSendImMessage(bool ok, const std::string& reqParam, const std::string& rspData);
    void doResponseMPCSReqGetRoomInfo(bool ok, const std::string& reqParam, const std::string& rspData);
    void doResponseMPCSReqSendMessage(bool ok, const std::string& reqParam, const std::string& rspData);
    // A confirmed send: the row gets status 1, leaves the resend list and the next wait starts at 5 s.
    void confirmSentMessage(int64_t messageId, const std::shared_ptr<NSManagedObject>& message, bool hollo);
    // An asynchronous call answered to this client (through a forwarder that does not keep it alive).
    uint32_t asyncCall(uint32_t cmdid, const std::string& body, uint32_t timeout);
    std::shared_ptr<QVDataRequestDelegate> uploadDelegate();
    static void resetUploadInterval();
    // Replaces the timer in the slot by a one-shot one calling tick after the wait.
    void armRetryTimer(std::shared_ptr<NSTimer>& slot, float wait, void (Messenger::*tick)());
    // Builds and sends the message record of a stored row (kind: resend kind of the row).
    void sendStoredMessage(const std::shared_ptr<NSManagedObject>& message, bool room);
    // Stores an outgoing picture of either site; hollo: product site.
    void sendImageData(const Bytes& jpeg, const std::shared_ptr<NSManagedObject>& session, bool hollo);
    // Adds the parameters to the upload list and starts the upload.
    void startUpload(const Value& parameters);
    // Takes the upload entry off the list and marks its message failed.
    void giveUpUpload(const Value& parameters);

    // Answers of the calls and uploads, held by the core and the requests without keeping this client alive.
    std::shared_ptr<AsyncCallbackBase> callbackSink_;
    std::shared_ptr<QVDataRequestDelegate> uploadDelegate_;
    // One-shot retry timers; manualLogout invalidates both.
    std::shared_ptr<NSTimer> resendTimer_;
    std::shared_ptr<NSTimer> uploadTimer_;
    // Room id -> re-sends of its room-info request in a row, and the pending re-send.
    std::map<std::string, int> roomInfoRetries_;
    // Upload entry ("message_id" and "receiver_id") -> refusals of the file service so far.
    std::map<std::string, int> uploadRefusals_;
    std::map<std::string, std::shared_ptr<NSTimer>> roomInfoTimers_;

    // ----- Receiving (Messenger+Receiving.cpp)
    // The product-site receiver's work once the notify is known to be new.
    int storeHolloMessage(const CImNtfImmessage& notify, bool needPlaySound, bool needSave);
    // The mobile-site receiver's chat messages (type 0).
    int storeChirpyMessage(const CImNtfImmessage& notify, bool needPlaySound, bool needSave);
    // A file-details item (type 7) of a product-site chat: completes the waiting rows
    // and keeps the details for references still to come.
    void applyHolloFileDetails(const SMsgItem& item, const std::string& sessionId);
    // Stores one received item of a mobile-site chat or room (status, not outgoing, no
    // save): a location with its place row, anything else with its file values. False
    // (nothing tried) for a location whose content has fewer than three comma-separated parts.
    bool insertReceivedItem(const SMsgItem& item, const std::shared_ptr<NSManagedObject>& session, int status,
                            Date time, int64_t messageId, const std::string& senderId,
                            std::shared_ptr<NSManagedObject>& row, bool& inserted);
    // A receipt (type 2) for a message this user sent: its status moves.
    void applyReceipt(const CImNtfImmessage& notify, bool save);
    // A plugin notice (type 4): stored and confirmed; false when it does not unpack.
    bool storePluginNotice(const CImNtfImmessage& notify, bool save);
    // Packs the record and sends it as an asynchronous call with this client as callback.
    template <class Record>
    void sendRecord(uint32_t cmdid, const Record& record, uint32_t timeout, const char* what);

    // ----- Rooms (Messenger+Rooms.cpp)
    // The room's session: the current session when it is the room (main thread), else the stored one.
    std::shared_ptr<NSManagedObject> roomSession(const std::string& roomId);

    // ----- Plugins and contact notices (Messenger+Plugins.cpp)
    // What the web-service parsers and the contact logic use of the client (contact and
    // plugin store helpers, profile hand-overs, the core, the group request); installed at creation.
    void installWebServiceCollaborators();
    // YES when the key is new (then remembered, newest first); NO for a repeat.
    bool rememberPluginNotice(const Value& key);
    // Adds the tip to the person's single chat (made when missing), as contact notices do.
    void insertContactTip(const std::string& userId, const std::string& name, const char* format);
    // Plugin notice keys (made from the store on the first notice) and the plugin
    // message sound; teardown clears both. The cache is used from both threads.
    mutable std::mutex pluginCacheMutex_;
    Value cacheLastPluginMsgs_;
    std::shared_ptr<SoundEffect> pluginMsgSoundEffect_;

    // ----- Offline messages (Messenger+Offline.cpp)
    // Builds and starts one download of count messages.
    void startOfflineDownload(const std::string& userId, const std::string& token, int32_t count, bool preload);
    // Main thread, later: the preload flag goes down (a dropped or kept batch, a failure).
    void clearPreloadFlagOnMainThread();
};
