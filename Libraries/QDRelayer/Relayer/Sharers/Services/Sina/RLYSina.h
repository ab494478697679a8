// The Sina microblog: a status text, or a status text with a picture. It authorises
// with the OAuth flow of its base under the service flag "sina" (the web login's
// verifier is signed into the access-token exchange) and then stores the account's
// display name ("/users/show.json"). The service's addresses hang below
// "sharing.sinaAPIBaseURL" of the configuration; its consumer credentials are the
// enciphered "keys.sinaConsumerKey" and "secrets.sinaConsumerSecret".
//
// A status goes to "/statuses/update.json", synchronously on the calling (main)
// thread; a picture with its status to "/statuses/upload.json" as multipart form data
// on a thread of its own, whose finish and failure are handled on the main thread.
// An answer with an error status ends in a failure of the domain "QDRelayer", code the
// answer's "error_code" (0 without one), user information the parsed answer. A failure
// whose "error" text says that the accessor was revoked logs the class out and shares
// the item again through a new sharer, which asks for a new authorisation.
#pragma once

#include <functional>

#include "Libraries/QDRelayer/Relayer/Core/RLYOAuthSharer.h"

class RLYSina : public RLYOAuthSharer {
    QD_CLASS(RLYSina, RLYOAuthSharer)
public:
    static constexpr const char* kAPIBaseKeyPath = "sharing.sinaAPIBaseURL";
    static constexpr const char* kConsumerKeyKeyPath = "keys.sinaConsumerKey";
    static constexpr const char* kConsumerSecretKeyPath = "secrets.sinaConsumerSecret";
    static constexpr const char* kErrorDomain = "QDRelayer";
    static constexpr const char* kRevokedText = "accessor was revoked";
    static constexpr double kPictureQuality = 0.9;

    RLYSina();

    std::string sharerTitle() const override { return "新浪微博"; }
    std::string sharerIcon() const override { return "service_sina"; }
    bool canShareURL() const override { return true; }
    bool canShareText() const override { return true; }
    bool canShareImage() const override { return true; }

    // A text that does not fit brings the share form back (NO); a picture item is sent
    // from a thread of its own, anything else at once (YES).
    bool send() override;
    void sendStatus();
    // On the upload's thread.
    void sendImage();
    void sendStatusTicketFinishedWithData(std::shared_ptr<OAServiceTicket> ticket, Value data);
    void sendStatusTicketFailedWithError(std::shared_ptr<OAServiceTicket> ticket, std::shared_ptr<NSError> error);
    void sendImageTicketFinishedWithData(std::shared_ptr<OAServiceTicket> ticket, Value data);
    void sendImageTicketFailedWithError(std::shared_ptr<OAServiceTicket> ticket, std::shared_ptr<NSError> error);

    void accountWithUserId(const std::optional<std::string>& userId) override;
    void accountTicketDidFinishWithData(std::shared_ptr<OAServiceTicket> ticket, Value data) override;
    void accountTicketDidFailWithError(std::shared_ptr<OAServiceTicket>, std::shared_ptr<NSError>) override {}

    void sharerFailedWithErrorShouldRelogin(const std::shared_ptr<RLYSharer>& sharer, const std::shared_ptr<NSError>& error,
                                            bool shouldRelogin) override;

    // The error of a refused answer (see the class comment).
    static std::shared_ptr<NSError> errorOfAnswer(const Value& data);

private:
    // A POST to the path below the API base with one form parameter, signed with the
    // access token.
    std::shared_ptr<OAMutableURLRequest> postRequest(const char* path, std::shared_ptr<OASignatureProviding> provider,
                                                     const char* name, const std::string& value);
    // Runs the block on the main thread: at once there, else queued without waiting.
    void onMainThread(std::function<void(RLYSina&)> block);
};
