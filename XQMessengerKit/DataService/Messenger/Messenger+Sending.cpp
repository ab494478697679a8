// Messenger: sending. The outgoing row is stored first (status 0); pictures and
// voice are uploaded over HTTP before the message record goes out; the upload
// answer moves the media-cache keys to the final addresses and remembers where a
// picture went, so the same picture is never uploaded twice. Also the
// confirmations to partners and the removal of a row from the retry lists.
#include <algorithm>
#include <cstdio>

#include "Platform/Foundation/NSString.h"
#include "Platform/Network/MediaDataCache.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIImage.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"
#include "XQMessengerKit/DataService/MessageStore/MessengerLog.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizLogic.h"
#include "XQMessengerKit/DataService/Messenger/Messenger.h"
#include "XQMessengerKit/DataService/Utility/Base64.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"
#include "XQMessengerKit/DataService/WebService/PostImageDataRequest.h"
#include "XQMessengerKit/inet/inetcore/ImCommands.h"
#include "XQMessengerKit/DataService/Messenger/MessengerStoreAccess.h"

namespace {

using Row = std::shared_ptr<NSManagedObject>;

// Appended to a picture's final address to form the defaults key under which its preview address
// is kept.
constexpr const char* kPreviewUrlSuffix = "_previewUrl";
constexpr const char* kImageMimeType = "jpg";
// Row type codes. sendStoredMessage copies a row's type into the message item as one byte.
constexpr int kTypeText = 0;
constexpr int kTypeImage = 1;
constexpr int kTypeVoice = 2;
constexpr int kTypeLocation = 8;

using messenger_store::env;

// A function-local static, so it exists before first use. It stays empty until
// setJPEGEncoderForTesting installs one.
Messenger::JPEGEncoder& jpegEncoder() {
    static Messenger::JPEGEncoder encoder;
    return encoder;
}

// An installed encoder replaces UIImageJPEGRepresentation for every encode.
std::optional<Bytes> encodeJPEG(const UIImage& image, double quality) {
    if (auto& encoder = jpegEncoder()) return encoder(image, quality);
    return UIImageJPEGRepresentation(&image, quality);
}

// Hands the uploads' answers to the client without the requests keeping the client alive.
class UploadDelegate final : public QVDataRequestDelegate {
public:
    // Holds only a weak pointer, so an answer arriving after the client is gone is dropped.
    explicit UploadDelegate(std::weak_ptr<Messenger> messenger) : messenger_(std::move(messenger)) {}
    void requestDidFinishLoad(const std::shared_ptr<QVASIHTTPBaseRequest>& request) override {
        if (auto m = messenger_.lock()) m->requestDidFinishLoad(request);
    }
    void requestDidFailLoadWithError(const std::shared_ptr<QVASIHTTPBaseRequest>& request,
                                     const std::shared_ptr<NSError>& error) override {
        if (auto m = messenger_.lock()) m->requestDidFailLoadWithError(request, error);
    }

private:
    std::weak_ptr<Messenger> messenger_;
};

// A missing or non-text value gives an empty string.
std::string textOf(const Row& row, const char* key) { return row->valueForKey(key).asString().value_or(""); }

// Encodes the raw UTF-8 bytes of the text. requestDidFinishLoad and giveUpUpload decode
// "receiver_id" back the same way.
std::string base64OfText(const std::string& text) {
    return XQMessengerKit::Base64::encodeLength(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Addresses of the file service come with ":80/" in them; the client drops it.
std::string withoutDefaultPort(const std::string& address) {
    // For example, a:80/b becomes a/b. Any other port is kept.
    return NSString::stringByReplacingOccurrencesOfString(address, ":80/", "/");
}

// SHA-1 digest text of the bytes, or empty if hashing fails. Used as the key under which a
// picture's final address is remembered.
std::string digestTextOf(const Bytes& data) {
    return Utils::generateHashCodeWithDataDataLength(Utils::kHashSHA1, data.data(), data.size()).value_or("");
}

std::string decimal(int64_t n) { return std::to_string(n); }

// The upload parameters of a picture or voice file; "message_id" is added once the row exists.
Value uploadParameters(const std::string& receiverId, bool hollo, int sessionType, const std::string& fileType,
                       const Bytes& file, const std::string& mimeType) {
    auto environment = env();
    // For hollo messages msgType is "0"; otherwise it is the session type in decimal.
    Value parameters = Value::dictionary({
        {"receiver_id", Value(base64OfText(receiverId))},
        {"uid", Value(base64OfText(environment->getUserId()))},
        {"token", Value(environment->getToken().value_or(""))},
        {"isHolloMsg", Value(hollo ? "1" : "0")},
        {"msgType", Value(hollo ? std::string("0") : decimal(sessionType))},
    });
    // Only non-hollo room sessions get "mpcsroomchat". requestDidFinishLoad uses its presence to
    // choose the room send.
    if (!hollo && sessionType == Messenger::kSessionTypeRoom) parameters.setObjectForKey(Value("true"), "mpcsroomchat");
    // "1" marks a picture and "2" a voice file, the same codes the upload answer's "type" is
    // checked against.
    parameters.setObjectForKey(Value(fileType), "type");
    // The file bytes live inside the parameters. The parameters are also the retry-list entry,
    // which is found by comparing whole values, bytes included.
    parameters.setObjectForKey(Value(file), "file_data");
    parameters.setObjectForKey(Value(mimeType), "mimetype");
    return parameters;
}

}  // namespace

// Replaces the encoder for every later encode, not just one call.
void Messenger::setJPEGEncoderForTesting(JPEGEncoder encoder) { jpegEncoder() = std::move(encoder); }

std::shared_ptr<QVDataRequestDelegate> Messenger::uploadDelegate() {
    // Created once and kept in uploadDelegate_, so all uploads share one delegate.
    if (!uploadDelegate_) uploadDelegate_ = std::make_shared<UploadDelegate>(weakSelf<Messenger>());
    return uploadDelegate_;
}

// ----- text, pictures and voice

void Messenger::sendHolloTextOfSession(const std::optional<std::string>& text, const Row& session) {
    if (!text || !session) return;
    // The row is stored with status sending before any network work. The null result pointer means
    // the insert flag is not wanted.
    Row message =
        insertHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
            *text, session, kTypeText, kMessageStatusSending, true, env()->getServerTime(), 0, 0, "", "", 0,
            env()->getUserId(), true, nullptr);
    sendHolloMessage(message);
}

void Messenger::sendHolloImageOfSessionAndProgressDelegate(const std::shared_ptr<UIImage>& image, const Row& session,
                                                           const std::shared_ptr<NSObject>&) {
    if (!image || !session) return;
    // Encodes at full quality first. Above kMaxFullQualityJPEGBytes it re-encodes once at 0.5, and
    // that result is used even if it is still large.
    std::optional<Bytes> jpeg = encodeJPEG(*image, 1.0);
    if (jpeg && jpeg->size() > kMaxFullQualityJPEGBytes) jpeg = encodeJPEG(*image, 0.5);
    if (!jpeg) {
        MessengerLog::log("sendHolloImage: the picture could not be encoded");
        return;
    }
    // The progress delegate is not passed on.
    sendHolloImageWithDataOfSessionAndProgressDelegate(jpeg, session);
}

void Messenger::sendHolloImageWithDataOfSessionAndProgressDelegate(const std::optional<Bytes>& jpeg,
                                                                   const Row& session,
                                                                   const std::shared_ptr<NSObject>&) {
    if (!jpeg || !session) return;
    sendImageData(*jpeg, session, true);
}

void Messenger::sendImageWithDataOfSessionAndProgressDelegate(const std::optional<Bytes>& jpeg, const Row& session,
                                                              const std::shared_ptr<NSObject>&) {
    if (!jpeg || !session) return;
    sendImageData(*jpeg, session, false);
}

void Messenger::sendImageData(const Bytes& jpeg, const Row& session, bool hollo) {
    const int sessionType = session->valueForKey("type").intValue();
    // Chooses the hollo or the plain insert. The stored size is the JPEG byte count cast to
    // int32_t.
    const auto storeRow = [&](const std::string& content, const std::string& preview) {
        const Date time = env()->getServerTime();
        const int32_t size = int32_t(jpeg.size());
        if (hollo)
            return insertHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
                content, session, kTypeImage, kMessageStatusSending, true, time, size, 0, preview, kImageMimeType, 0,
                env()->getUserId(), true, nullptr);
        return insertMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
            content, session, kTypeImage, kMessageStatusSending, true, time, size, 0, preview, kImageMimeType, 0,
            env()->getUserId(), true, nullptr);
    };

    // A picture uploaded before goes out at once with its address.
    if (auto address = getURLforData(jpeg); address && !address->empty()) {
        const std::string preview =
            upLoadImageDefaults_ ? upLoadImageDefaults_->stringForKey(*address + kPreviewUrlSuffix).value_or("") : "";
        Row message = storeRow(*address, preview);
        // A non-hollo session that is neither single nor room gets a stored row but no send.
        if (hollo)
            sendHolloMessage(message);
        else if (sessionType == kSessionTypeSingle)
            sendMessage(message);
        else if (sessionType == kSessionTypeRoom)
            sendMpcsMessage(message);
        return;
    }

    // Otherwise the picture waits under two made-up keys until its upload is answered.
    const std::string contentKey = Utils::createUUID();
    const std::string previewKey = Utils::createUUID();
    auto cache = MediaDataCache::sharedDataCache();
    cache->storeDataForKey(jpeg, contentKey);
    cache->storeDataForKey(jpeg, previewKey);
    Value parameters = uploadParameters(textOf(session, "sessionId"), hollo, sessionType, "1", jpeg, kImageMimeType);
    // Until the answer arrives, the row's content and imagePreviewURL hold the cache keys.
    Row message = storeRow(contentKey, previewKey);
    if (!message) return;
    // Added only once the row exists. The upload answer finds the row by this id and the receiver.
    parameters.setObjectForKey(Value(decimal(message->valueForKey("messageId").longLongValue())), "message_id");
    startUpload(parameters);
}

void Messenger::sendHolloAudioOfSessionAndDurationWithMimeWavDataAndProgressDelegate(
    const std::optional<Bytes>& amr, const Row& session, int32_t duration, const std::string& mimeType,
    const Bytes& wav, const std::shared_ptr<NSObject>&) {
    if (!amr || !session) return;
    // The WAV data is cached under the row's content key, while the AMR data is what gets
    // uploaded. The upload is always typed as a single-chat message.
    const std::string key = Utils::createUUID();
    MediaDataCache::sharedDataCache()->storeDataForKey(wav, key);
    Value parameters = uploadParameters(textOf(session, "sessionId"), true, kSessionTypeSingle, "2", *amr, mimeType);
    Row message =
        insertHolloMessageOfSessionMessageTypeMessageStatusOutgoingMessageTimeFileSizeDurationImagePreviewURLMimeTypeMessageIdWithSenderIdWithTxResult(
            key, session, kTypeVoice, kMessageStatusSending, true, env()->getServerTime(), int32_t(amr->size()),
            duration, "", mimeType, 0, env()->getUserId(), true, nullptr);
    if (!message) return;
    parameters.setObjectForKey(Value(decimal(message->valueForKey("messageId").longLongValue())), "message_id");
    startUpload(parameters);
}

void Messenger::startUpload(const Value& parameters) {
    // Listed before the request starts. The entry stays listed until the answer succeeds or the
    // upload is given up, so a failed upload can be sent again from the list.
    shareUploadDataParamList().addObject(parameters);
    PostImageDataRequest::requestWithDelegateWithParametersWithUrlParamWithCancelSubject(uploadDelegate(), parameters,
                                                                                          std::nullopt, std::nullopt);
}

std::optional<std::string> Messenger::getURLforData(const Bytes& data) const {
    if (!upLoadImageDefaults_) return std::nullopt;
    return upLoadImageDefaults_->stringForKey(digestTextOf(data));
}

// ----- the network send of a stored row

void Messenger::sendHolloMessage(const Row& message) {
    if (message) sendStoredMessage(message, false);
}

void Messenger::sendMessage(const Row& message) {
    if (!message) return;
    // The message goes out before the friend check below, whatever that check decides.
    sendStoredMessage(message, false);
    // A mobile-site partner who is not a friend yet is asked to become one.
    const std::string receiver = textOf(message, "receiverId");
    // Only receivers whose id contains kMobileSitePrefix are considered.
    if (!NSString::containsString(receiver, kMobileSitePrefix)) return;
    Row person = BuddyBizHelper::getPersonById(receiver);
    // Stops for a known friend. An unknown person or a non-friend gets an add request, named after
    // the person's stored name or empty.
    if (person && person->valueForKey("isFriend").boolValue()) return;
    // A successful add is announced (kNotificationReplyToAddFriends) through the client's contact delegate.
    BuddyBizLogic::sharedInstance()->asyncAddBuddyWithChatAndNameAndUI(receiver, person ? textOf(person, "name") : "",
                                                                       buddyUI());
}

void Messenger::sendMpcsMessage(const Row& message) {
    if (message) sendStoredMessage(message, true);
}

void Messenger::sendStoredMessage(const Row& message, bool room) {
    // Listed for resending before packing, so the row can be sent again if this call gets no
    // confirmation.
    addIntoResentMsgListIfNeed(message);
    SMsgItem item;
    const int type = message->valueForKey("type").intValue();
    item.type = uint8_t(type);
    const bool mobileSite = message->entity() && message->entity()->name() == "QDMessage";
    // A location row of the QDMessage entity is sent as "longitude,latitude,name", for example
    // "12.500000,41.900000,Home". Every other row, including a location row of another entity,
    // sends its content, preview, size and duration.
    if (type == kTypeLocation && mobileSite) {
        Row location = message->relatedObjectForKey("location");
        const double longitude = location ? location->valueForKey("longitude").doubleValue() : 0;
        const double latitude = location ? location->valueForKey("latitude").doubleValue() : 0;
        char numbers[96];
        // snprintf cuts the text to fit the buffer.
        std::snprintf(numbers, sizeof numbers, "%f,%f,", longitude, latitude);
        item.content = std::string(numbers) + (location ? textOf(location, "name") : "");
    } else {
        item.content = Utils::specialUTF8String(message->valueForKey("content"));
        item.previewUrl = Utils::specialUTF8String(message->valueForKey("imagePreviewURL"));
        item.fileSize = uint32_t(message->valueForKey("fileSize").intValue());
        item.duration = uint32_t(message->valueForKey("duration").intValue());
    }
    SMessageBody body;
    // The body holds exactly one item. The room-answer path above likewise reads only items[0].
    body.items.push_back(std::move(item));

    const std::string receiver = textOf(message, "receiverId");
    const int64_t messageId = message->valueForKey("messageId").longLongValue();
    std::string packed;
    if (room) {
        CMpcsReqSendMsg request;
        auto session = message->relatedObjectForKey("session");
        // The room id comes from the row's related session, or is empty without one.
        request.roomId = session ? textOf(session, "sessionId") : "";
        request.msgType = 0;
        request.content = packStruct(body);
        request.receiverId = receiver;
        request.msgId = messageId;
        request.packBody(packed);
        asyncCall(MPCS_REQ_SENDMSG, packed, kSendTimeoutSeconds);
        // Returning here keeps the single-chat record from going out as well.
        return;
    }
    CImReqSendimmessage request;
    request.receiverId = receiver;  // the record sends a receiver longer than 64 bytes empty
    request.sendFlag = 1;
    request.msgType = 0;
    request.msgId = messageId;
    request.content = packStruct(body);
    request.packBody(packed);
    asyncCall(IM_REQ_SENDIMMESSAGE, packed, kSendTimeoutSeconds);
}

// ----- kinds that are not sent

void Messenger::sendTextOfSession(const std::optional<std::string>&, const Row&) {}
void Messenger::sendGifEmoticonOfSession(const std::optional<std::string>&, const Row&) {}
void Messenger::sendHolloGifEmoticonOfSession(const std::optional<std::string>&, const Row&) {}
void Messenger::sendImageOfSessionAndProgressDelegate(const std::shared_ptr<UIImage>&, const Row&,
                                                      const std::shared_ptr<NSObject>&) {}
void Messenger::sendAudioOfSessionAndDurationWithMimeWavDataAndProgressDelegate(const std::optional<Bytes>&,
                                                                                const Row&, int32_t,
                                                                                const std::string&, const Bytes&,
                                                                                const std::shared_ptr<NSObject>&) {}
void Messenger::sendLocationAndNameOfSession(const Value&, const std::optional<std::string>&, const Row&) {}
void Messenger::sendHolloQDItemInfoOfSession(const Value&, const Row&) {}
void Messenger::sendInputStatusMessage(const Value&) {}

// ----- confirmations

void Messenger::sendConfirmMessageMessageStatus(const Row& message, int status) {
    if (!message) return;
    // The confirmation is addressed to the message's sender and carries its id.
    sendConfirmMessage_rawWithReceiverIdAndMessageStatus(message->valueForKey("messageId").longLongValue(),
                                                         textOf(message, "senderId"), status);
}

void Messenger::sendConfirmHolloMessageMessageStatus(const Row& message, int status) {
    // Hollo confirmations take the same path as plain ones.
    sendConfirmMessageMessageStatus(message, status);
}

// ----- upload answers

void Messenger::requestDidFinishLoad(const std::shared_ptr<QVASIHTTPBaseRequest>& request) {
    // Answers to other request kinds are ignored.
    if (!std::dynamic_pointer_cast<PostImageDataRequest>(request)) return;
    const Value data = request->resultDic()["data"];
    const std::optional<std::string> idText = data["message_id"].asString();
    const Value parameters = request->requestParam();
    // Message id plus "/" plus the Base64 receiver, such as "42/YWJj". It keys the refusal count,
    // so each upload is counted on its own.
    const std::string entryKey = parameters["message_id"].stringValue() + "/" + parameters["receiver_id"].stringValue();
    // A refusal of the messaging login's token: trying again would carry the same token, so the
    // message has failed now, and the lapse is told.
    if (request->resultDic()["code"].intValue() == kUploadLoginRefusedCode && !request->isSuccess()) {
        giveUpUpload(parameters);
        // Other uploads still listed are scheduled again.
        if (shareUploadDataParamList().count() > 0) reRequestUploadDataLater();
        NSNotificationCenter::defaultCenter()->postNotificationNameObject(kMessengerUploadLoginRefused);
        return;
    }
    // An answer that is not a success is retried like a failed upload, its entry staying listed, a
    // few times; then the message has failed.
    if (!request->isSuccess() || !idText) {
        // The counter keeps growing across answers while the entry stays listed. Once it reaches
        // kUploadMaxRefusals the upload is given up.
        if (++uploadRefusals_[entryKey] >= kUploadMaxRefusals) giveUpUpload(parameters);
        if (shareUploadDataParamList().count() > 0) reRequestUploadDataLater();
        return;
    }
    uploadRefusals_.erase(entryKey);
    std::string receiver;
    // The receiver is decoded from the answer's data, not from the request. Data that does not
    // decode leaves it empty, and the lookup below then finds nothing.
    if (auto bytes = XQMessengerKit::Base64::decode(data["receiver_id"].stringValue()))
        receiver = Utils::stableStringWithUTF8StringWithLength(bytes->data(), bytes->size()).value_or("");

    resetUploadInterval();
    {
        auto& entries = *shareUploadDataParamList().arrayPtr();
        // Found by equality of the whole parameter value, file bytes included.
        auto it = std::find(entries.begin(), entries.end(), parameters);
        if (it != entries.end()) entries.erase(it);
        if (!entries.empty()) reRequestUploadDataLater();
    }

    const bool hollo = parameters["isHolloMsg"].intValue() == 1;
    const int64_t messageId = Value(*idText).longLongValue();
    Row message = hollo ? getHolloMessageByIdAndReceiverId(messageId, receiver)
                        : getMessageByIdAndReceiverId(messageId, receiver);
    if (!message) return;  // deleted meanwhile: the answer is consumed

    auto cache = MediaDataCache::sharedDataCache();
    const std::string fileType = data["type"].asString().value_or("");
    const std::string address = withoutDefaultPort(data["url"].stringValue());
    // For a picture, both cache entries move from their made-up keys to the final addresses, so
    // the bytes are found under what the row now holds. With no thumbnail, the preview keeps its
    // cache key.
    if (fileType == "1" && !address.empty()) {
        const std::string thumbnail = withoutDefaultPort(data["thumbnail"].stringValue());
        if (!thumbnail.empty()) {
            cache->changeDataKeyToNewKey(textOf(message, "imagePreviewURL"), thumbnail);
            message->setValueForKey(Value(thumbnail), "imagePreviewURL");
        }
        cache->changeDataKeyToNewKey(textOf(message, "content"), address);
        message->setValueForKey(Value(address), "content");
        const Value file = parameters["file_data"];
        if (upLoadImageDefaults_ && file.isData()) {
            // Remembers digest to address and address plus suffix to thumbnail, which is what
            // sendImageData's shortcut reads. An empty thumbnail is stored as well.
            upLoadImageDefaults_->setObjectForKey(Value(address), digestTextOf(*file.dataPtr()));
            upLoadImageDefaults_->setObjectForKey(Value(thumbnail), address + kPreviewUrlSuffix);
            upLoadImageDefaults_->synchronize();
        }
    } else if (fileType == "2" && !address.empty()) {
        // For voice, the WAV data cached under the row's key moves to the final address.
        cache->changeDataKeyToNewKey(textOf(message, "content"), address);
        message->setValueForKey(Value(address), "content");
    }

    if (hollo) {
        // The status is set to sending again and saved, then the row goes out with its new
        // addresses.
        updateHolloMessageStatusToDBMessageStatusWithSave(message, kMessageStatusSending, true);
        sendHolloMessage(message);
    } else {
        updateMessageStatusToDBMessageStatusWithSave(message, kMessageStatusSending, true);
        // Only the presence of "mpcsroomchat" decides between the room send and the single send.
        if (parameters.dictionaryPtr() && parameters.dictionaryPtr()->contains("mpcsroomchat"))
            sendMpcsMessage(message);
        else
            sendMessage(message);
    }
}

void Messenger::giveUpUpload(const Value& parameters) {
    // Clears the refusal count and the list entry, then marks the row failed. The row is found the
    // same way a successful answer finds it.
    uploadRefusals_.erase(parameters["message_id"].stringValue() + "/" + parameters["receiver_id"].stringValue());
    auto& entries = *shareUploadDataParamList().arrayPtr();
    auto it = std::find(entries.begin(), entries.end(), parameters);
    if (it != entries.end()) entries.erase(it);
    std::string receiver;
    if (auto bytes = XQMessengerKit::Base64::decode(parameters["receiver_id"].stringValue()))
        receiver = Utils::stableStringWithUTF8StringWithLength(bytes->data(), bytes->size()).value_or("");
    const int64_t messageId = parameters["message_id"].longLongValue();
    if (parameters["isHolloMsg"].intValue() == 1)
        updateHolloMessageStatusToDBMessageStatusWithSave(getHolloMessageByIdAndReceiverId(messageId, receiver),
                                                          kMessageStatusFailed, true);
    else
        updateMessageStatusToDBMessageStatusWithSave(getMessageByIdAndReceiverId(messageId, receiver),
                                                     kMessageStatusFailed, true);
}

void Messenger::requestDidFailLoadWithError(const std::shared_ptr<QVASIHTTPBaseRequest>& request,
                                            const std::shared_ptr<NSError>&) {
    // A failed transport is not counted as a refusal. The entry stays listed and a resend is
    // scheduled.
    if (std::dynamic_pointer_cast<PostImageDataRequest>(request)) reRequestUploadDataLater();
}

// ----- deleting a row

void Messenger::deleteResendMsg(const Row& message) {
    const std::string entity = message && message->entity() ? message->entity()->name() : "";
    // A null row, or a row of another entity, only calls removeResentMsgWithId(0).
    if (entity != "QDMessage" && entity != "QVMessage") {
        removeResentMsgWithId(0);
        return;
    }
    const int64_t messageId = message->valueForKey("messageId").longLongValue();
    const int type = message->valueForKey("type").intValue();
    // Only picture and voice rows can have a pending upload. The first entry with the same message
    // id is removed, whatever its receiver.
    if (type == kTypeImage || type == kTypeVoice) {
        auto& entries = *shareUploadDataParamList().arrayPtr();
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Value& entry) {
            return entry["message_id"].longLongValue() == messageId;
        });
        if (it != entries.end()) entries.erase(it);
    }
    removeResentMsgWithId(messageId);
}
