// The Douban community: a text as a miniblog saying. It authorises with the plain
// OAuth 1.0 flow of its base (no service flag, so no verifier; the authorise page
// gets "p=1") and then stores the account's display name, the text of the first
// title element of "/people/<user id>". The authorise page and the token endpoints
// hang below "sharing.doubanWebBaseURL", the account and the sayings below
// "sharing.doubanAPIBaseURL"; its consumer credentials are the enciphered
// "keys.doubanConsumerKey" and "secrets.doubanConsumerSecret".
//
// A saying is an Atom entry (the text XML-escaped) POSTed to "/miniblog/saying" as
// "application/atom+xml", signed over the OAuth pairs only, synchronously on the
// calling (main) thread. A failed saying, a refused one (an error status) included,
// tells the user to delete the account and authorise again; nothing is logged out.
// Pictures are not taken: an image item is not sent.
#pragma once

#include "Libraries/QDRelayer/Relayer/Core/RLYOAuthSharer.h"

class RLYDouban : public RLYOAuthSharer {
    QD_CLASS(RLYDouban, RLYOAuthSharer)
public:
    static constexpr const char* kWebBaseKeyPath = "sharing.doubanWebBaseURL";
    static constexpr const char* kAPIBaseKeyPath = "sharing.doubanAPIBaseURL";
    // The service's own XML namespace (prefix "db" of a saying).
    static constexpr const char* kNamespaceKeyPath = "sharing.doubanNamespace";
    static constexpr const char* kAtomNamespace = "http://www.w3.org/2005/Atom";
    static constexpr const char* kConsumerKeyKeyPath = "keys.doubanConsumerKey";
    static constexpr const char* kConsumerSecretKeyPath = "secrets.doubanConsumerSecret";
    static constexpr const char* kServiceFlag = "other";

    RLYDouban();

    std::string sharerTitle() const override { return "豆瓣社区"; }
    std::string sharerIcon() const override { return "service_douban"; }
    bool canShareURL() const override { return true; }
    bool canShareText() const override { return true; }
    bool canShareImage() const override { return false; }

    // A text that does not fit brings the share form back (NO); an image item is not
    // sent (NO); anything else is sent at once (YES).
    bool send() override;
    void sendStatus();
    void sendStatusTicketFinishedWithData(std::shared_ptr<OAServiceTicket> ticket, Value data);
    void sendStatusTicketFailedWithError(std::shared_ptr<OAServiceTicket> ticket, std::shared_ptr<NSError> error);

    void accountWithUserId(const std::optional<std::string>& userId) override;
    void accountTicketDidFinishWithData(std::shared_ptr<OAServiceTicket> ticket, Value data) override;
    void accountTicketDidFailWithError(std::shared_ptr<OAServiceTicket>, std::shared_ptr<NSError>) override {}

    // In place of the base's: the box goes and the Douban alert tells the user to bind
    // the account again.
    void sharerFailedWithErrorShouldRelogin(const std::shared_ptr<RLYSharer>& sharer, const std::shared_ptr<NSError>& error,
                                            bool shouldRelogin) override;

    // The saying document of a text.
    static std::string sayingDocument(const std::string& text);
};
