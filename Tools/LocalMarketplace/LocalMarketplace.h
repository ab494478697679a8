// The local marketplace: every server the application talks to, on 127.0.0.1, filled
// with the invented catalogue of Catalogue.json and keeping what a session changes in one
// SQLite file (MarketplaceStore). `quenda-local-marketplace` (main.cpp) runs one; the
// tests start one in-process.
//
//   LocalMarketplace::Options options;
//   options.dataFolder = "/tmp/market";
//   LocalMarketplace market(options);
//   if (auto st = market.start(); !st) ...
//   market.configuration();          // the application's configuration, every host pointed here
//
// Hosts (one loopback HTTP server each, in this order from Options::port when it is given):
// the gateway, the open platform, the mobile search site, the web site (page and
// configuration documents, item pages, the web cashier), pictures, the messaging web
// services, the flight API, the microblog OAuth sites and the payment kit's gateway and
// card service (HTTPS); beside them the messaging server (framed TCP) with its allot lookup.
//
// The code is one class split by concern: lifecycle and configuration
// (LocalMarketplace.cpp), the gateway and the open platform (+Gateway.cpp, whose methods
// are one function each in +Trade.cpp and +Catalogue.cpp), the web hosts (+Web.cpp; the home page's modules and their documents in +Modules.cpp),
// messaging (+Messaging.cpp), flights (+Flights.cpp), OAuth (+OAuth.cpp) and the payment
// kit's servers (+PaymentKit.cpp).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"
#include "Tools/LocalMarketplace/MarketplacePictures.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

class MarketplaceDamage;
class MarketplaceStore;
class TestIMServer;
struct TestIMPacket;

// The filters of a search beside keyword, category and seller: a text the shop's location
// holds, free postage only, and a price range in whole yuan (0: open).
struct MarketplaceSearchFilters {
    std::string location;
    bool freeShipping = false;
    int64_t lowestPrice = 0, highestPrice = 0;
};

class LocalMarketplace {
public:
    enum class Host { Gateway, OpenPlatform, Search, Web, Pictures, MessagingWeb, Flight, OAuth, PaymentGateway, PaymentCard, MobileSite, Count };

    // The system notice the portal configuration carries (shown in the toolbar's notice strip).
    static constexpr const char* kWelcomeNotice = "欢迎光临本地演示市场：这里的商品、店铺和价格都是虚构的。";
    // The home page's last section ("更多"): rows opening About and feedback by script actions.
    static constexpr const char* kAboutRowTitle = "关于趣达HD";
    static constexpr const char* kFeedbackRowTitle = "意见反馈";
    // Pages of the web site the login panel's "忘记密码?" and "注册" open.
    static constexpr const char* kForgetPasswordPagePath = "/account/forget_passwd.htm";
    static constexpr const char* kRegisterPagePath = "/member/new_register.jhtml";
    // What the cashier's result pages say about going back: the cashier page knows no link to
    // leave by; the application's step stack takes it away on a right swipe over the page.
    static constexpr const char* kCashierWayBack = "向右滑动本页，即可返回。";
    // The status of a cashier line for a return insurance that is paid.
    static constexpr const char* kInsurancePaid = "INSURANCE_PAID";
    // The home page's first section: the entries of the modules (flight booking, group buying, ...).
    static constexpr const char* kModulesSectionTitle = "特色服务";

    struct Options {
        std::string dataFolder;         // holds marketplace.sqlite; created when missing
        std::string cataloguePath;      // default: Catalogue.json beside the sources
        std::string baseConfiguration;  // default: Resources/Configuration.json of the checkout
        uint16_t port = 0;              // first port (then one more per host); 0: unused ones
        bool reset = false;             // empty the state first
        bool recordsRequests = false;   // keep every request for requestsTo() (tests; a long run would grow)
        // Damage mode (MarketplaceDamage.h): with a rate above 0 that share of the answers is
        // damaged, reproducibly from the seed, per host; damageOnly replays one damage by name;
        // damageOn damages only the answers of the call it names (a method); damagePlan gives
        // calls their own damage, every answer of them damaged (MarketplaceDamage::Settings::plan).
        uint64_t damageSeed = 0;
        double damageRate = 0;
        std::string damageOnly;
        std::string damageOn;
        std::vector<std::pair<std::string, std::string>> damagePlan;
        // Seconds after answering a chat a seller writes again (0: never; the tool's default is
        // kSellerFollowUpSeconds, tests choose, so that their chats hold what they expect).
        double sellerFollowUpSeconds = 0;
        // The secure-pay switch of the app configuration it serves: on, an order hand-off
        // opens the payment kit (+PaymentKit.cpp); off, the web cashier.
        bool securePay = true;
        // The system notice its portal configuration carries (tests: a notice of another length).
        std::string notice = kWelcomeNotice;
        // Seconds a login's session lasts (on the platform's clock; 0: until a reset or
        // endSessionsOf). A lapsed session is refused as expired; the auto-login token stays.
        double sessionLifetimeSeconds = 0;
        // Tests: the steps of a group-buy order, on the server thread making it: "queued" when it
        // waits for another join or order of a group buy, "checked" once its key has let it through.
        std::function<void(const char* step)> groupBuyOrderStep;
    };

    explicit LocalMarketplace(Options options);
    ~LocalMarketplace();
    LocalMarketplace(const LocalMarketplace&) = delete;
    LocalMarketplace& operator=(const LocalMarketplace&) = delete;

    // Loads the catalogue and the state and starts every server.
    Status start();
    void stop();

    // The base configuration with every host, address and signing value of this marketplace.
    Value configuration() const;
    Status writeConfiguration(const std::string& path) const;
    // Gives a client in this process the configuration: every value of it as a configuration
    // override (earlier overrides are cleared first).
    void overrideConfiguration() const;
    std::string origin(Host host) const;
    // Whether the host speaks HTTPS (the payment kit's hosts and the mobile site).
    static bool isSecure(Host host) {
        return host == Host::PaymentGateway || host == Host::PaymentCard || host == Host::MobileSite;
    }

    // What the servers received so far, with Options::recordsRequests (for tests walking the
    // application through it); empty otherwise.
    std::vector<TestHTTPRequest> requestsTo(Host host) const;
    // How many messaging logins the messaging server answered.
    size_t messagingLoginCount() const;
    // The requests it could not answer, in order: a gateway or open-platform method it does not
    // know ("gateway <api>", "open platform <method>") and a path no server has ("<host> 404
    // <path>"). Kept always (they are few), so that a walk through the application can fail on them.
    std::vector<std::string> unknownRequests() const;
    // Every damage done so far in damage mode (MarketplaceDamage::log()); empty otherwise.
    std::vector<std::string> damageLog() const;
    // Another plan of damages by call from the next answer on, once started (Options::damagePlan;
    // an empty plan ends the planned damages).
    void setDamagePlan(std::vector<std::pair<std::string, std::string>> plan);

    // An order the user placed earlier (+History.cpp): one of the item (its first SKU, or the
    // SKU named), paid and shipped (by a seller who ships later: paid now, waiting for him), and
    // with received also finished; an error when nothing is left of it. Answers the trade's id.
    Result<std::string> placeEarlierOrder(const std::string& nick, const std::string& itemId, bool received,
                                          const std::string& skuId = "");
    // The user's session lapses (+Gateway.cpp): every gateway and open-platform session of the
    // user is forgotten, so the client's next call is refused as expired. With the auto-login
    // token forgotten too (as a restart with a reset forgets it) its silent log-in is refused
    // as well, and the payment kit's sessions and the messaging tokens of the user go with it (an
    // upload then carries a token the file service refuses); with the token kept (as a
    // server whose sessions time out keeps it) the silent log-in opens a new session and the
    // client goes on.
    enum class AutoLogin { forget, keep };
    void endSessionsOf(const std::string& nick, AutoLogin autoLogin = AutoLogin::forget);
    // What the user had put in the cart before (+CartSeed.cpp): the item (its first SKU) in the
    // quantity; answers the cart line's id. And an address the user keeps; answers its id.
    Result<std::string> putInCart(const std::string& nick, const std::string& itemId, int64_t quantity);
    // The kept address becomes the user's default one.
    Result<std::string> keepAddress(const std::string& nick, const std::string& fullName, const std::string& addressDetail);
    // A passenger the user keeps for flight orders (+Flights.cpp), an adult with a resident ID,
    // as the add-passenger form keeps one; answers its id.
    Result<std::string> keepPassenger(const std::string& nick, const std::string& name, const std::string& residentId,
                                      const std::string& birthday);

    // What a microblog site ("sina", "douban") was given to post (+Posts.cpp), in order: the
    // poster's user id, the text, and the picture's type and size (none: empty, 0).
    struct MicroblogPost {
        std::string userId, text, pictureType;
        size_t pictureBytes = 0;
    };
    std::vector<MicroblogPost> microblogPosts(const std::string& site) const;

    // Chat with sellers (+SellerChat.cpp). The seller writes to the user: the message is pushed at
    // once while the user is connected to the messaging server, else kept as an offline message
    // (answers false then). Offline messages are announced at the user's next messaging login,
    // handed out by the offline-message service and removed when the client deletes them.
    // The users' messaging ids: this prefix and the nick.
    static constexpr const char* kMessagingSitePrefix = "vovudura";
    // Where the voice the sellers answer a voice message with lives, and its length.
    std::string sellerVoiceAddress() const;
    static constexpr const char* kSellerVoiceName = "seller-voice.amr";
    static constexpr uint32_t kSellerVoiceSeconds = 2;
    Result<bool> sellerWrites(const std::string& sellerNick, const std::string& nick, const std::string& text);
    // A seller who answered a chat writes again Options::sellerFollowUpSeconds later (on the
    // platform's clock), as sellerWrites does: pushed while the user is connected, else kept
    // offline. The tool waits this long.
    static constexpr double kSellerFollowUpSeconds = 60;
    static constexpr const char* kSellerFollowUpText = "还有什么可以帮您的吗？有问题随时留言，我们上线后第一时间回复。";
    // Follow-ups waiting for their time.
    size_t pendingSellerFollowUps() const;
    size_t offlineMessageCount(const std::string& nick) const;
    // Whether the user is connected to the messaging server (logged in, not gone).
    bool isOnMessaging(const std::string& nick) const;
    // What the user's chats carried, oldest first: {"from", "to", "text"}, a picture's address
    // under "picture" instead of "text".
    std::vector<Value> chatMessagesOf(const std::string& nick) const;

    // The payment kit's servers (+PaymentKit.cpp). The file (PEM) of the certificate its HTTPS
    // hosts show, which the configuration names under network.trustedCertificateFiles.
    std::string paymentCertificatePath() const;
    // The demo code every SMS of the payment service carries, and the one-time password of its
    // token users.
    static constexpr const char* kPaymentSMSCode = "246810";
    // A user's payment account as the payment service keeps it: {"logonId", "balance",
    // "coupon", "points", "pointsValue" (amounts in fen), "cards", "noPassword", ...}; nil
    // for a user it does not know.
    Value paymentAccountOf(const std::string& nick);
    // Every charge a cashier (the payment kit's or the web cashier) made, oldest first, of one
    // trade (its id; a flight order's cashier number) or of all when none is named:
    // {"trade", "fen", "cashier" ("kit" or "web"), "time"}. A paid trade has exactly one.
    std::vector<Value> chargesOf(const std::string& trade = "") const;

    // Answers one request as the server of the host would (the servers call this; the
    // fuzz target too, without sockets). Never throws.
    TestHTTPResponse respond(Host host, const TestHTTPRequest& request);

    // Loads the catalogue and the state without starting servers (for respond() alone).
    Status prepare();

    // ----- gateway and open platform (+Gateway.cpp)
    // A method's answer: the payload, or a refusal with the gateway's code and message.
    struct Answer {
        Value data = Value::dictionary();
        std::string code;     // empty: success
        std::string message;
        // A second "ret" entry ("subCode::subMessage") when set: the detail the login reads.
        std::string subCode, subMessage;
        static Answer ok(Value data) { return {std::move(data), "", "", "", ""}; }
        static Answer fail(std::string code, std::string message, Value data = Value::dictionary()) {
            return {std::move(data), std::move(code), std::move(message), "", ""};
        }
    };
    // The signed-in user of a call: the session's record (nick, userId, ...), or nil.
    struct Call {
        std::string method;
        Value data;  // gateway: the JSON "data"; open platform: the form as a dictionary
        Value user;  // nil without a valid session
        std::string time;  // the gateway envelope's "t"
    };
    using Method = std::function<Answer(LocalMarketplace&, const Call&)>;

private:
    friend struct MarketplaceLogin;
    friend struct MarketplaceMethods;
    friend struct MarketplacePaymentKit;

    // lifecycle
    Status loadCatalogue();
    Status loadSigningMaterial();
    Status loadConsumerCredentials();
    std::string hostPort(Host host) const;
    static std::string randomHex(size_t bytes);

    // gateway and open platform
    TestHTTPResponse respondGateway(const TestHTTPRequest& request);
    TestHTTPResponse respondOpenPlatform(const TestHTTPRequest& request);
    bool gatewaySignatureMatches(const std::map<std::string, std::string>& envelope, const Value& user) const;
    bool openPlatformSignatureMatches(const std::map<std::string, std::string>& form) const;
    Value sessionUser(const std::string& key, const std::string& value) const;
    static const std::map<std::string, Method>& gatewayMethods();
    static const std::map<std::string, Method>& openPlatformMethods();

    // A seeded purchase line: the user named, and the units of the item in its first SKU (or
    // the SKU named).
    struct SeedLine {
        Value user;
        Value item;
        Value line;  // {"itemId", "skuId", "quantity"}
    };
    Result<SeedLine> seedLine(const std::string& nick, const std::string& itemId, int64_t quantity,
                              const std::string& skuId = "");
    // A fresh state's addresses: each catalogue user's "address", kept as the default one (once per state).
    Status seedStartingAddresses();

    // catalogue answers
    Value itemOf(const std::string& itemId) const;
    Value shopOf(const std::string& shopId) const;
    Value shopOfSeller(const std::string& sellerId) const;
    Value wapItem(const Value& item) const;
    std::string pictureURL(const std::string& itemId, int index) const;
    std::string shortPicturePath(const std::string& itemId, int index) const;
    // The seller's description of an item as markup (its text, then its pictures): the body
    // of the web description page and the "desc" the open platform answers.
    std::string descriptionMarkup(const std::string& itemId, const Value& item) const;
    using SearchFilters = MarketplaceSearchFilters;
    std::vector<Value> searchItems(const std::string& keyword, const std::string& cid, const std::string& shopOrNick,
                                   const std::string& sort, const SearchFilters& filters = {}) const;

    // web hosts
    TestHTTPResponse respondSearch(const TestHTTPRequest& request);
    TestHTTPResponse respondWeb(const TestHTTPRequest& request);
    TestHTTPResponse respondMobileSite(const TestHTTPRequest& request);
    TestHTTPResponse respondPictures(const TestHTTPRequest& request);
    MarketplacePictures::Subject pictureSubject(const std::string& path) const;
    // Keyword suggestions and deal records (+Listings.cpp).
    TestHTTPResponse respondSuggestions(const TestHTTPRequest& request);
    TestHTTPResponse respondDealRecords(const TestHTTPRequest& request);
    Value portalPage() const;
    Value moreRows() const;
    // The items of a category (all for ""), of one shop when one is given.
    // order: the album's sort ("1" as listed, "8" / "7" price up / down, "3" most sold first).
    Value categoryPage(const std::string& cid, const std::string& shopId, const std::string& order = "1") const;
    // The category album's page: its sections come from the data URL given in the page URL's
    // "_initialData" ("/album/items.json?data={cid, shop, order}"), so that a sort rewrites it.
    static Value albumPage();
    // Whether the shop sells any item of the category.
    bool shopSellsInCategory(const std::string& shopId, const std::string& cid) const;
    // The portal's master list: the home page, then each category with its shops as subcategories.
    Value featuredCategoriesPage() const;
    // The modules the home page offers (+Modules.cpp), each a row: title, subtitle, the URL it
    // opens and its picture.
    struct ModuleEntry {
        std::string title, subtitle, url, picture;
    };
    std::vector<ModuleEntry> moduleEntries() const;
    // The documents of the brand map (its tags, its page) and of the category album (its albums).
    std::optional<TestHTTPResponse> respondModuleDocument(const std::string& path) const;
    // The brand map's page: the shops as brands, each opening its items.
    Value brandPage() const;

    // messaging
    Status startMessaging();
    TestHTTPResponse respondMessagingWeb(const TestHTTPRequest& request);
    std::optional<std::string> answerChat(const TestIMPacket& packet);
    // seller chat: offline messages and picture uploads
    // A seller's text message as the messaging server pushes it.
    static std::string packedSellerMessage(const std::string& sellerId, const std::string& sellerNick,
                                           const std::string& text, int64_t messageId, int64_t sent);
    // A seller's voice message (the address of its AMR file, its size and seconds) as pushed.
    static std::string packedSellerVoice(const std::string& sellerId, const std::string& sellerNick,
                                         const std::string& address, int64_t messageId, int64_t sent);
    // The voice the sellers answer a voice message with: AMR made by the client's own encoder
    // when the marketplace starts, served on the picture host under kSellerVoiceName.
    Status prepareSellerVoice();
    // The id of a seller's next message (the buyers' own messages are numbered below them).
    int64_t nextSellerMessageId();
    void startOfflineMessages();
    // The seller's later message after an answer (a thread of its own waits for their times).
    void scheduleSellerFollowUp(const std::string& sellerNick, const std::string& nick);
    void startSellerFollowUps();
    void stopSellerFollowUps();
    void runSellerFollowUps();
    // The nick whose messaging login handed out the token, or "".
    std::string nickOfMessagingToken(const std::string& token) const;
    TestHTTPResponse respondOfflineMessages(const TestHTTPRequest& request);
    TestHTTPResponse respondUpload(const TestHTTPRequest& request);
    // The product-site profiles of the messaging ids in "qd_ids" (+Profiles.cpp), and of the one
    // in "qd_id".
    TestHTTPResponse respondQuendaProfiles(const TestHTTPRequest& request);
    TestHTTPResponse respondQuendaProfile(const TestHTTPRequest& request);
    // A messaging user's own profile (the caller's, by the messaging token; "uid" another's).
    TestHTTPResponse respondUserProfile(const TestHTTPRequest& request);
    // The product-site profile of a messaging id ("vovudura" + the nick of a demo user or a
    // shop's seller): its id, nick and avatar; nil for an id of nobody.
    Value productSiteProfile(const std::string& id) const;
    // Uploaded pictures and voices are served back from here on the picture host, as sent
    // (+Uploads.cpp); a thumbnail's address (a "_WxH" suffix) gives the same bytes.
    static constexpr const char* kUploadDirectory = "/upload/";
    TestHTTPResponse respondUploaded(const TestHTTPRequest& request);

    // The web cashier and the payment kit's servers pay the same way: one line per payment
    // number the user may see there (a trade's, "P" + its id, a flight order's or a trade's
    // insurance), and the
    // payment (or receipt) of the numbers, answering those done.
    struct CashierLine {
        std::string number, tid, title, picture, status, seller;
        int64_t fen = 0;
        bool flight = false;
    };
    std::vector<CashierLine> cashierLines(const std::vector<std::string>& numbers, const Value& user) const;
    // Pays (or, received, finishes) the trades still waiting for it, recording a charge per paid
    // trade under the cashier's name; answers the trades (flight orders: their numbers) it settled.
    std::vector<std::string> settleAtCashier(const std::vector<std::string>& numbers, const Value& user, bool received,
                                             const char* cashier);

    // the payment kit's servers (+PaymentKit.cpp)
    Status loadPaymentCertificate();
    TestHTTPResponse respondPaymentKit(Host host, const TestHTTPRequest& request);
    std::string paymentCertificatePEM_, paymentKeyPEM_;
    std::mutex paymentMutex_;  // one payment step at a time (balances, sessions)
    std::mutex settleMutex_;   // one settlement at a time, whichever cashier: a trade is paid once
    std::mutex cashierFormMutex_;  // one sending of a web cashier form at a time: it is settled once
    std::mutex stockMutex_;  // one order at a time checks what is left and takes it
    std::mutex groupBuyMutex_;  // one group-buy join or order at a time: a key makes one order
    std::unique_lock<std::mutex> lockGroupBuys();  // (+GroupBuy.cpp)

    // flights and OAuth
    TestHTTPResponse respondFlight(const TestHTTPRequest& request);
    // A flight order at the web cashier: its payment number is "F" and the order's id. The
    // buyer's waiting order's line (title and amount in yuan), or nothing for another's, a paid
    // one or none.
    std::optional<std::pair<std::string, std::string>> flightOrderAtCashier(const std::string& number,
                                                                           const std::string& owner) const;
    // Marks the buyer's flight order paid; false when it is not the buyer's or not waiting.
    bool payFlightOrderAtCashier(const std::string& number, const std::string& owner);
    // A trade's freight insurance at the cashiers, paid as an order of its own under its number
    // ("Y" and the trade's id): the buyer's unpaid insurance's line (closed with its trade), or
    // nothing for another's, a paid one or none; and its payment (false when it is not the
    // buyer's or not waiting).
    std::optional<CashierLine> insuranceAtCashier(const std::string& number, const std::string& owner) const;
    // A return insurance already paid, as the cashier's result lists it (status kInsurancePaid).
    std::optional<CashierLine> paidInsuranceAtCashier(const std::string& number, const std::string& owner) const;
    bool payInsuranceAtCashier(const std::string& number, const std::string& owner);
    // Keeps a passenger of the owner (its fields as the add-passenger form sends them); answers
    // it with its new id, or nil when it cannot be kept.
    Value storePassenger(const std::string& owner, const Value& fields);
    TestHTTPResponse respondOAuth(const TestHTTPRequest& request);

    Options options_;
    Value catalogue_;
    std::map<std::string, Value> items_;  // by item id
    std::map<std::string, Value> shops_;  // by shop id
    Value baseConfiguration_;
    std::unique_ptr<MarketplaceStore> store_;
    std::vector<std::unique_ptr<TestHTTPServer>> servers_;
    std::unique_ptr<MarketplaceDamage> damage_;
    std::unique_ptr<TestIMServer> messaging_;
    std::string sellerVoice_;  // the AMR bytes of the sellers' voice answer
    bool prepared_ = false;

    // signing material (kept in the store, written to the configuration)
    std::string signingSecret_;   // the 32-byte secret both request signatures use
    std::string signingKeyText_;  // 32 characters; the first 16 encipher the blocks
    std::string signingBlock1_, signingBlock2_;  // Base64
    std::string rsaModulus_, rsaExponent_, rsaPrivateExponent_;  // decimal
    // The consumer credentials the microblog sites issued to the application, by site
    // ("sina", "douban"): plain, and enciphered as the configuration carries them
    // ({"ciphertext", "key"} in hex, AES-128-ECB with PKCS#7).
    struct Consumer {
        std::string key, secret;
        Value keyCipher, secretCipher;
    };
    std::map<std::string, Consumer> consumers_;
    struct SellerFollowUp {
        double due = 0;  // the platform clock's time (Clock::currentTime)
        std::string sellerNick, nick;
    };
    mutable std::mutex followUpsMutex_;
    std::condition_variable followUpsChanged_;
    std::vector<SellerFollowUp> followUps_;
    bool followUpsStopping_ = false;
    std::thread followUpsThread_;
    mutable std::mutex tokensMutex_;
    std::map<std::string, std::string> appTokens_;  // one-time login tokens by user name
    void noteUnknownRequest(std::string request);
    mutable std::mutex unknownMutex_;
    std::vector<std::string> unknownRequests_;
};
