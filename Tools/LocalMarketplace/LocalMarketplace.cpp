/*
 * Runs an in-process marketplace: one loopback HTTP server per Host, each routing requests through
 * respond(), plus a JSON configuration that points every host the application uses at those
 * servers. The constructor fills default file paths. prepare() reads the base configuration and
 * catalogue, opens the SQLite store in the data folder, and loads or makes the signing material,
 * consumer credentials and other fixtures kept there. start() calls prepare(), builds the servers
 * (optionally behind MarketplaceDamage) and starts messaging. configuration() reads the live
 * ports, so it should follow start(). Requests answered 404 are collected under a mutex for later
 * inspection.
 */
#include "Tools/LocalMarketplace/LocalMarketplace.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <ctime>
#include <filesystem>
#include <iterator>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Security/Cryptor.h"
#include "Platform/Security/Digest.h"
#include "Platform/Security/SecRandom.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Configuration.h"
#include "Tools/LocalMarketplace/MarketplaceDamage.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"
#include "Tools/LoopbackServers/IMServer/TestIMServer.h"

namespace fs = std::filesystem;

namespace MarketplaceSupport {

double now() { return Clock::currentTimeIntervalSince1970(); }

// Formats an instant as "YYYY-MM-DD HH:MM:SS" wall-clock time and cuts it to length characters, so
// a length of 10 keeps just the date.
std::string localTime(double secondsSince1970, size_t length) {
    // In the process's zone, the one the application reads these times in (the run command
    // gives both the same).
    int offset = NSTimeZone::defaultTimeZone()->secondsFromGMTForDate(Date{secondsSince1970});
    // Adding the zone offset and then breaking the result down as UTC yields local wall-clock
    // fields. The offset is taken for this instant, so daylight saving applies. The cast drops any
    // fractional second.
    std::time_t shifted = std::time_t(secondsSince1970) + offset;
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    // Room for the 19 formatted characters and the terminator.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    // A length above 19 returns the whole text, because substr clamps the count.
    return std::string(text).substr(0, length);
}

}  // namespace MarketplaceSupport

namespace {

// 8 << 20 = 8388608 bytes, the read limit for both the base configuration and the catalogue.
constexpr size_t kMaxCatalogueBytes = 8u << 20;

// Reads at most kMaxCatalogueBytes and parses the bytes as JSON. Read and parse errors pass up
// unchanged; a top-level value that is not an object fails with code 1.
Result<Value> readJSONFile(const std::string& path) {
    auto bytes = AtomicFile::read(path, kMaxCatalogueBytes);
    if (!bytes) return bytes.error();
    auto value = JSON::parse(bytes.value());
    if (!value) return value.error();
    if (!value->isDictionary()) return NSError::make("LocalMarketplace", 1, path + " is not a JSON object");
    return value.value();
}

// Sets root[section][key]. A missing or non-dictionary section is first replaced by a new empty
// dictionary stored in root, then filled through part.
void setPath(Value& root, const std::string& section, const std::string& key, Value value) {
    Value part = root[section];
    if (!part.isDictionary()) {
        part = Value::dictionary();
        root.setObjectForKey(part, section);
    }
    part.setObjectForKey(std::move(value), key);
}

// BN_bn2dec allocates the text, which must be released with OPENSSL_free. A null result becomes an
// empty string, and the caller treats an empty modulus as failure.
std::string decimal(const BIGNUM* n) {
    char* text = BN_bn2dec(n);
    std::string out = text ? text : "";
    OPENSSL_free(text);
    return out;
}

}  // namespace

// Defaults are filled only for empty paths. For example, resources "/app/Resources" gives
// "/app/Resources/Configuration.json" and "/app/Tools/LocalMarketplace/Catalogue.json".
LocalMarketplace::LocalMarketplace(Options options) : options_(std::move(options)) {
    std::string resources = ApplicationEnvironment::resourcesDirectory();
    if (options_.baseConfiguration.empty()) options_.baseConfiguration = (fs::path(resources) / "Configuration.json").string();
    if (options_.cataloguePath.empty())
        options_.cataloguePath = (fs::path(resources).parent_path() / "Tools" / "LocalMarketplace" / "Catalogue.json").string();
}

// Servers hold fallbacks that capture this, so they are stopped before the object goes away.
LocalMarketplace::~LocalMarketplace() { stop(); }

// Gives 2 × bytes hex characters, so 16 bytes give 32. If randomness fails it returns the same
// number of '0' characters, so callers' fixed offsets still line up.
std::string LocalMarketplace::randomHex(size_t bytes) {
    auto random = SecRandom::bytes(bytes);
    return random ? Digest::hex(random.value()) : std::string(bytes * 2, '0');
}

// Returns at once after one success. Order matters: the store must be open before the steps that
// read and write its settings, and the certificate must be loaded before start() builds HTTPS
// servers. A failed step leaves prepared_ false, so a later call runs every step again.
Status LocalMarketplace::prepare() {
    if (prepared_) return Ok{};
    if (options_.dataFolder.empty()) return NSError::make("LocalMarketplace", 2, "no data folder");
    std::error_code ec;
    fs::create_directories(options_.dataFolder, ec);
    if (ec) return NSError::make("LocalMarketplace", 3, "cannot create " + options_.dataFolder + ": " + ec.message());
    auto base = readJSONFile(options_.baseConfiguration);
    if (!base) return base.error();
    baseConfiguration_ = base.value();
    if (auto st = loadCatalogue(); !st) return st;
    // options_.reset is passed through to the store's open.
    auto store = MarketplaceStore::open((fs::path(options_.dataFolder) / "marketplace.sqlite").string(), options_.reset);
    if (!store) return store.error();
    store_ = std::move(store.value());
    if (auto st = loadSigningMaterial(); !st) return st;
    if (auto st = loadConsumerCredentials(); !st) return st;
    if (auto st = seedStartingAddresses(); !st) return st;
    if (auto st = prepareSellerVoice(); !st) return st;
    if (auto st = loadPaymentCertificate(); !st) return st;
    // Until this is set, respond() answers 503.
    prepared_ = true;
    return Ok{};
}

// Indexes items by itemId and shops by shopId. Entries without a string id are skipped, and a
// repeated id keeps the later entry. Fails with code 4 when either index ends up empty.
Status LocalMarketplace::loadCatalogue() {
    auto catalogue = readJSONFile(options_.cataloguePath);
    if (!catalogue) return catalogue.error();
    catalogue_ = catalogue.value();
    for (const Value& item : MarketplaceSupport::listOf(catalogue_["items"]))
        if (auto id = item["itemId"].asString()) items_[*id] = item;
    for (const Value& shop : MarketplaceSupport::listOf(catalogue_["shops"]))
        if (auto id = shop["shopId"].asString()) shops_[*id] = shop;
    if (items_.empty() || shops_.empty())
        return NSError::make("LocalMarketplace", 4, options_.cataloguePath + " lists no items or no shops");
    return Ok{};
}

// The signing secret both request signatures use, the two blocks that carry it
// enciphered (as the application reads them from its configuration) and the login's RSA
// key: made once per data folder and kept in the store.
Status LocalMarketplace::loadSigningMaterial() {
    // Stored values are reused only when the secret exists and the stored modulus is non-empty.
    // Otherwise every value is made again and overwritten, secret included.
    if (auto secret = store_->setting("signingSecret")) {
        signingSecret_ = *secret;
        signingKeyText_ = store_->setting("signingKeyText").value_or("");
        signingBlock1_ = store_->setting("signingBlock1").value_or("");
        signingBlock2_ = store_->setting("signingBlock2").value_or("");
        rsaModulus_ = store_->setting("rsaModulus").value_or("");
        rsaExponent_ = store_->setting("rsaExponent").value_or("");
        rsaPrivateExponent_ = store_->setting("rsaPrivateExponent").value_or("");
        if (!rsaModulus_.empty()) return Ok{};
    }
    signingSecret_ = randomHex(16);  // 32 characters
    signingKeyText_ = randomHex(16);
    // The AES key comes from the first 16 characters (kCCKeySizeAES128) of the key text.
    Bytes key = Cryptor::keyFromText(std::string_view(signingKeyText_).substr(0, kCCKeySizeAES128), kCCKeySizeAES128);
    auto encipher = [&](const std::string& plain) -> Result<std::string> {
        // AES-128 with PKCS7 padding and an empty IV argument; the ciphertext is stored as Base64.
        auto out = Cryptor::crypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding, key, {}, Digest::bytesOf(plain));
        if (!out) return out.error();
        return Base64::encode(out.value());
    };
    // The application takes bytes 2 to 17 of the first block and 0 to 15 of the second.
    auto block1 = encipher(randomHex(1) + signingSecret_.substr(0, 16) + randomHex(3));
    auto block2 = encipher(signingSecret_.substr(16, 16) + randomHex(4));
    if (!block1 || !block2) return NSError::make("LocalMarketplace", 5, "cannot encipher the signing blocks");
    signingBlock1_ = block1.value();
    signingBlock2_ = block2.value();

    // A 1024-bit key. Its n, e and d are kept as decimal strings.
    EVP_PKEY* pair = EVP_RSA_gen(1024);
    if (!pair) return NSError::make("LocalMarketplace", 6, "cannot make an RSA key");
    BIGNUM *n = nullptr, *e = nullptr, *d = nullptr;
    EVP_PKEY_get_bn_param(pair, OSSL_PKEY_PARAM_RSA_N, &n);
    EVP_PKEY_get_bn_param(pair, OSSL_PKEY_PARAM_RSA_E, &e);
    EVP_PKEY_get_bn_param(pair, OSSL_PKEY_PARAM_RSA_D, &d);
    // The strings are filled only when all three numbers were read; otherwise the check below
    // fails with code 6.
    if (n && e && d) {
        rsaModulus_ = decimal(n);
        rsaExponent_ = decimal(e);
        rsaPrivateExponent_ = decimal(d);
    }
    BN_free(n);
    BN_free(e);
    // The private exponent is zeroed before it is freed. BN_free on a null pointer does nothing.
    BN_clear_free(d);
    EVP_PKEY_free(pair);
    if (rsaModulus_.empty()) return NSError::make("LocalMarketplace", 6, "cannot read the RSA key");

    // Persists all seven values in order. The first failed write returns its error and leaves the
    // earlier writes stored.
    for (auto [name, value] : {std::pair{"signingSecret", &signingSecret_}, {"signingKeyText", &signingKeyText_},
                               {"signingBlock1", &signingBlock1_}, {"signingBlock2", &signingBlock2_},
                               {"rsaModulus", &rsaModulus_}, {"rsaExponent", &rsaExponent_},
                               {"rsaPrivateExponent", &rsaPrivateExponent_}})
        if (auto st = store_->setSetting(name, *value); !st) return st;
    return Ok{};
}

// The consumer key and secret of each microblog site, made once per data folder like
// the signing material; the configuration carries them enciphered, each under a key of
// its own.
Status LocalMarketplace::loadConsumerCredentials() {
    // The setting names become "sinaConsumer" and "doubanConsumer", each holding one JSON record.
    for (const char* site : {"sina", "douban"}) {
        const std::string setting = std::string(site) + "Consumer";
        if (auto stored = store_->setting(setting)) {
            auto value = JSON::parse(*stored);
            if (value && value->isDictionary()) {
                consumers_[site] = Consumer{MarketplaceSupport::textOf((*value)["key"]),
                                            MarketplaceSupport::textOf((*value)["secret"]), (*value)["keyCipher"],
                                            (*value)["secretCipher"]};
                // A stored record is reused only when it parses to an object with a non-empty key.
                // Otherwise this site's credentials are made again.
                if (!consumers_[site].key.empty()) continue;
            }
        }
        // Each plaintext gets its own fresh random 16-byte key: AES-128 in ECB mode with PKCS7
        // padding. The result is {ciphertext, key}, both in hex.
        auto encipher = [](const std::string& plain) -> Result<Value> {
            auto key = SecRandom::bytes(kCCKeySizeAES128);
            if (!key) return key.error();
            auto out = Cryptor::crypt(kCCEncrypt, kCCAlgorithmAES128, kCCOptionPKCS7Padding | kCCOptionECBMode, key.value(),
                                      {}, Digest::bytesOf(plain));
            if (!out) return out.error();
            return Value::dictionary({{"ciphertext", Value(Digest::hex(out.value()))}, {"key", Value(Digest::hex(key.value()))}});
        };
        // The key is 16 hex characters and the secret is 32. Padding turns them into 32- and
        // 48-byte ciphertexts, which are 64 and 96 hex characters.
        Consumer consumer{randomHex(8), randomHex(16), Value(), Value()};
        auto keyCipher = encipher(consumer.key);
        auto secretCipher = encipher(consumer.secret);
        if (!keyCipher || !secretCipher) return NSError::make("LocalMarketplace", 5, "cannot encipher the consumer credentials");
        consumer.keyCipher = keyCipher.value();
        consumer.secretCipher = secretCipher.value();
        Value record = Value::dictionary({{"key", Value(consumer.key)},
                                          {"secret", Value(consumer.secret)},
                                          {"keyCipher", consumer.keyCipher},
                                          {"secretCipher", consumer.secretCipher}});
        // The record is stored before the map entry is replaced, so a failed write returns without
        // setting this site's fresh credentials.
        if (auto st = store_->setSetting(setting, JSON::write(record)); !st) return st;
        consumers_[site] = std::move(consumer);
    }
    return Ok{};
}

Status LocalMarketplace::start() {
    if (auto st = prepare(); !st) return st;
    // A second start while servers exist does nothing.
    if (!servers_.empty()) return Ok{};
    // Made in every mode (it passes the answers on whole while no rate or plan is set), so that
    // a plan can be given later (setDamagePlan).
    damage_ = std::make_unique<MarketplaceDamage>(MarketplaceDamage::Settings{
        options_.damageSeed, options_.damageRate, options_.damageOnly, options_.damageOn, options_.damagePlan});
    try {
        for (int i = 0; i < int(Host::Count); ++i) {
            // With a base port, Host(i) listens on port + i, so 8000 puts Host(3) on 8003. Port 0
            // lets each server pick its own.
            uint16_t port = options_.port ? uint16_t(options_.port + i) : 0;
            Host host = Host(i);
            // The payment kit's hosts and the mobile site speak HTTPS only, with the certificate
            // the configuration names.
            const bool secure = isSecure(host);
            // These use the PEM text that prepare() loaded.
            auto server = secure ? std::make_unique<TestHTTPServer>(
                                       TestCertificate::fromPEM(paymentCertificatePEM_, paymentKeyPEM_), TestHTTPServer::Port{port})
                                 : std::make_unique<TestHTTPServer>(TestHTTPServer::Port{port});
            server->setRecordsRequests(options_.recordsRequests);
            server->setFallback([this, host](const TestHTTPRequest& request) {
                // The damage layer gets the host index, the request and the untouched answer, and
                // returns what is finally sent.
                if (damage_) return damage_->apply(int(host), request, respond(host, request));
                return respond(host, request);
            });
            servers_.push_back(std::move(server));
        }
    } catch (const std::exception& e) {
        // Drops the servers already made, so a later start begins from none.
        servers_.clear();
        return NSError::make("LocalMarketplace", 7, e.what());
    }
    if (auto st = startMessaging(); !st) return st;
    startSellerFollowUps();
    return Ok{};
}

// Stops follow-ups first, then messaging, then the HTTP servers. A second call finds nothing to
// stop.
void LocalMarketplace::stop() {
    stopSellerFollowUps();
    if (messaging_) messaging_->stop();
    messaging_.reset();
    for (auto& server : servers_) server->stop();
    servers_.clear();
}

std::string LocalMarketplace::hostPort(Host host) const {
    size_t index = size_t(host);
    return "127.0.0.1:" + std::to_string(index < servers_.size() ? servers_[index]->port() : 0);
}

std::string LocalMarketplace::origin(Host host) const {
    return (isSecure(host) ? "https://" : "http://") + hostPort(host);
}

// Clears every override, then sets one per "section.key" pair two levels deep, such as
// "hosts.gateway". Top-level values that are not objects, like "_comment", are skipped.
void LocalMarketplace::overrideConfiguration() const {
    Configuration::clearOverrides();
    Value config = configuration();
    for (auto& [section, values] : *config.dictionaryPtr())
        if (values.isDictionary())
            for (auto& [key, value] : *values.dictionaryPtr()) Configuration::setOverride(section + "." + key, value);
}

std::vector<TestHTTPRequest> LocalMarketplace::requestsTo(Host host) const {
    size_t index = size_t(host);
    // Empty before start() or for Host::Count.
    return index < servers_.size() ? servers_[index]->requests() : std::vector<TestHTTPRequest>{};
}

size_t LocalMarketplace::messagingLoginCount() const { return messaging_ ? messaging_->loginAnswerCount() : 0; }

Value LocalMarketplace::configuration() const {
    // Works on a deep copy, so repeated calls start from the same base.
    Value config = baseConfiguration_.deepCopy();
    config.setObjectForKey("Written by the local marketplace: every host is a server of it on 127.0.0.1.", "_comment");
    const std::string web = origin(Host::Web), webHost = hostPort(Host::Web);
    const std::string pictures = origin(Host::Pictures), messagingWeb = origin(Host::MessagingWeb);
    // All the web-facing base URLs, login and payment site included, point at the one Web server.
    for (auto [key, value] : {std::pair<const char*, std::string>{"mainWebBaseURL", web},
                              {"mobileHomeBaseURL", web},
                              {"mobileLoginBaseURL", web},
                              {"mobileFavoritesBaseURL", web},
                              {"mobileBackLinkBaseURL", web},
                              {"accountSecurityBaseURL", web},
                              {"memberBaseURL", web},
                              {"globalShoppingBaseURL", web},
                              {"gateway", hostPort(Host::Gateway)},
                              {"openPlatform", hostPort(Host::OpenPlatform)},
                              {"pushRegistrationBaseURL", origin(Host::Gateway)},
                              {"messagingLookup", "127.0.0.1"},
                              {"messagingWebService", hostPort(Host::MessagingWeb)},
                              {"messagingWebServiceBaseURL", messagingWeb},
                              {"messagingPluginServiceBaseURL", messagingWeb},
                              {"messagingFileServiceBaseURL", messagingWeb},
                              {"messagingStatusPageBaseURL", messagingWeb},
                              {"messagingOfflineMessageBaseURL", messagingWeb},
                              {"messagingAvatarBaseURL", messagingWeb},
                              {"flightApi", hostPort(Host::Flight)},
                              {"paymentGateway", webHost},
                              {"paymentGatewayBaseURL", origin(Host::PaymentGateway)},
                              {"paymentCardBaseURL", origin(Host::PaymentCard)}})
        setPath(config, "hosts", key, Value(value));
    // The payment certificate file is listed so the application accepts the HTTPS servers.
    setPath(config, "network", "trustedCertificateFiles", Value::array({Value(paymentCertificatePath())}));
    for (auto [key, value] : {std::pair<const char*, std::string>{"openPlatformURL", origin(Host::OpenPlatform)},
                              {"gatewayURL", origin(Host::Gateway)},
                              {"paymentSiteURL", web},
                              {"mobileSiteHost", hostPort(Host::MobileSite)},
                              {"mobileSearchHost", hostPort(Host::Search)},
                              {"keywordSuggestBaseURL", origin(Host::Search)},
                              {"pictureURLPattern", pictures + "/img0%@"},
                              {"itemSiteHost", webHost},
                              {"mobileAuctionSiteHost", webHost},
                              {"pictureHost", hostPort(Host::Pictures)},
                              {"shopLogoHost", hostPort(Host::Pictures)},
                              {"ratePageURL", web},
                              {"logisticsPartnerURL", web},
                              {"signingKeyText", signingKeyText_},
                              {"signingBlock1", signingBlock1_},
                              {"signingBlock2", signingBlock2_}})
        setPath(config, "serviceClient", key, Value(value));
    setPath(config, "messaging", "allotScheme", Value("http"));
    // 0 while messaging is not running.
    setPath(config, "messaging", "allotPort", Value(int64_t(messaging_ ? messaging_->allotServer().port() : 0)));
    setPath(config, "messaging", "defaultAvatarURL", Value(pictures + "/avatar/default.png"));
    setPath(config, "messaging", "defaultProductSiteAvatarURL", Value(pictures + "/avatar/default_qd.png"));
    // The picture the payment kit shows for an order handed over without one of its own.
    setPath(config, "payment", "placeholderPictureURL", Value(pictures + "/coinwell/order_placeholder_60x60.jpg"));
    setPath(config, "itemDetail", "itemWebURL", Value(web));
    setPath(config, "itemDetail", "dealRecordBaseURL", Value(web));
    // The process's default zone, the same one localTime formats in.
    setPath(config, "itemDetail", "marketplaceTimeZone", Value(NSTimeZone::defaultTimeZone()->name()));
    setPath(config, "shell", "mobileItemBaseURL", Value(web));
    setPath(config, "shell", "mobileCartBaseURL", Value(web));
    const std::string oauth = origin(Host::OAuth);
    setPath(config, "sharing", "sinaAPIBaseURL", Value(oauth + "/sina"));
    setPath(config, "sharing", "doubanWebBaseURL", Value(oauth + "/douban"));
    setPath(config, "sharing", "doubanAPIBaseURL", Value(oauth + "/douban/api"));
    // Only the enciphered {ciphertext, key} records go out; the plain key and secret stay in
    // consumers_.
    for (const auto& [site, consumer] : consumers_) {
        setPath(config, "keys", site + "ConsumerKey", consumer.keyCipher.deepCopy());
        setPath(config, "secrets", site + "ConsumerSecret", consumer.secretCipher.deepCopy());
    }
    return config;
}

void LocalMarketplace::setDamagePlan(std::vector<std::pair<std::string, std::string>> plan) {
    // Before the first start() no damage layer exists, so the plan is dropped.
    if (damage_) damage_->setPlan(std::move(plan));
}

std::vector<std::string> LocalMarketplace::damageLog() const {
    return damage_ ? damage_->log() : std::vector<std::string>();
}

Status LocalMarketplace::writeConfiguration(const std::string& path) const {
    // Pretty-printed with a trailing newline. Mode 0600 limits the file to its owner; it carries
    // the signing blocks and consumer ciphers.
    return AtomicFile::write(path, JSON::write(configuration(), true) + "\n", 0600);
}

TestHTTPResponse LocalMarketplace::respond(Host host, const TestHTTPRequest& request) {
    static const char* const kHostNames[] = {"gateway", "open platform", "search", "web", "pictures",
                                             "messaging web", "flight", "oauth", "payment gateway", "payment card",
                                             "mobile site"};
    // Keeps the names in step with Host, indexed by its value.
    static_assert(std::size(kHostNames) == size_t(Host::Count));
    TestHTTPResponse response = TestHTTPResponse::text("not found", 404);
    try {
        // Each server exists only after prepare(); this check still guards the not-yet-prepared
        // case.
        if (!prepared_) return TestHTTPResponse::text("not ready", 503);
        switch (host) {
        case Host::Gateway: response = respondGateway(request); break;
        case Host::OpenPlatform: response = respondOpenPlatform(request); break;
        case Host::Search: response = respondSearch(request); break;
        case Host::Web: response = respondWeb(request); break;
        case Host::Pictures: response = respondPictures(request); break;
        case Host::MessagingWeb: response = respondMessagingWeb(request); break;
        case Host::Flight: response = respondFlight(request); break;
        case Host::OAuth: response = respondOAuth(request); break;
        case Host::PaymentGateway:
        // Both payment hosts share one handler, which is told which host was called.
        case Host::PaymentCard: response = respondPaymentKit(host, request); break;
        case Host::MobileSite: response = respondMobileSite(request); break;
        case Host::Count: break;
        }
    } catch (const std::exception& e) {
        // Thrown errors become 500 with the message and are not recorded as unknown.
        return TestHTTPResponse::text(std::string("internal error: ") + e.what(), 500);
    }
    // Any 404, whether from a handler or the default, is logged as, say, "web 404 /x".
    if (response.status == 404 && host < Host::Count)
        noteUnknownRequest(std::string(kHostNames[size_t(host)]) + " 404 " + request.path);
    return response;
}

// Server handlers append here, so access goes through unknownMutex_.
void LocalMarketplace::noteUnknownRequest(std::string request) {
    std::lock_guard lock(unknownMutex_);
    unknownRequests_.push_back(std::move(request));
}

std::vector<std::string> LocalMarketplace::unknownRequests() const {
    std::lock_guard lock(unknownMutex_);
    // Returned by value, so the caller's vector does not change as more requests arrive.
    return unknownRequests_;
}
