// The remote app configuration against a loopback server playing the site's main web
// host: the built-in document on the first activation, accepted and rejected answers,
// the cart-changed notification, and fetches replacing each other.
#include "ShellTestSupport.h"

#include "Libraries/QDShell/QDAppConfiguration.h"
#include "Libraries/QDShell/QDAppConfigurationModel.h"
#include "Platform/Runtime/JSON.h"

using namespace shell_test;

namespace {

// The document that the loopback server answers with by default. The tests parse it to compare
// with what was stored in the preferences.
const char* const kConfiguredDocument = R"({
  "supported_quenda_domain_suffixes": [".quenda.test"],
  "quenda_official_voz_level_domains": ["www.quenda.test"],
  "supported_search_domains": ["s.quenda.test"],
  "global_search_domains": [],
  "h5_substitute_urls": {"detail": "https://a.m.quenda.test/i%@.htm", "cart": "https://cart.m.quenda.test/my_bag.htm"},
  "since": 2013
})";

// Copies the configured document with only the cart substitute replaced. The detail substitute
// stays, so documents from this helper differ only in their cart page.
Value documentWithCart(const std::string& cart) {
    Value document = JSON::parse(std::string(kConfiguredDocument)).value();
    document.setObjectForKey(Value::dictionary({{"detail", "https://a.m.quenda.test/i%@.htm"}, {"cart", Value(cart)}}),
                             "h5_substitute_urls");
    return document;
}

// Fixture that serves a configuration document, syncs against it and records the model's start,
// finish, fail and cancel events in order.
class AppConfigurationSync : public ShellTest {
protected:
    // The served body. Tests can replace it, or hold its answer back with a gate.
    ServedDocument document{kConfiguredDocument};
    std::shared_ptr<QDAppConfiguration> configuration = std::make_shared<QDAppConfiguration>();
    std::shared_ptr<ModelEventRecorder> recorder = std::make_shared<ModelEventRecorder>();

    void SetUp() override {
        ShellTest::SetUp();
        // Served at the path the configuration fetches from, so sync reaches this document.
        document.serveAt(server, QDAppConfiguration::kAppConfigurationPath);
        configuration->appConfigurationModel()->addDelegate(recorder);
    }

    void TearDown() override {
        // Released before the base teardown.
        document.release();
        ShellTest::TearDown();
    }

    // The full loopback URL of the configuration. The tests use it as the cache key.
    std::string configurationURL() { return server.url(QDAppConfiguration::kAppConfigurationPath); }

    void syncToTheEnd() {
        // Starts one sync and waits until the recorder sees it end, whatever the outcome.
        ASSERT_TRUE(loadToTheEnd(*recorder, [&] { configuration->sync(); }));
    }
};

}  // namespace

// On the first activation the built-in document is applied at once, while the fetch is still held.
// The fetched answer then replaces it.
TEST_F(AppConfigurationSync, TheFirstSyncStoresTheBuiltInDocumentAndFetchesPastTheCache) {
    // Host overrides appear in the derived lists below, so the expected domain lists are built
    // from these key names.
    Configuration::setOverride("shell.mallDomain", Value("mall.test"));
    for (const char* key : {"mallMainWebHost", "listHost", "searchHost", "secondSearchHost", "shortSearchHost",
                            "globalSearchShortHost", "globalSearchHost", "mallListHost", "mallBrandHost", "loginHost"})
        Configuration::setOverride(std::string("shell.") + key, Value(key));
    Configuration::setOverride("shell.mobileItemBaseURL", Value("https://a.m.quenda.test"));
    Configuration::setOverride("shell.mobileCartBaseURL", Value("https://cart.m.quenda.test"));
    // A stale "{}" is left in the URL cache under the configuration URL. The fetch must bypass it
    // and leave it as it was.
    const Bytes stale = {'{', '}'};
    cache->storeDataForURL(stale, configurationURL());
    // Holds the server's answer, so the state right after sync() is the built-in one.
    auto gate = document.hold();

    // sync() applies the built-in document before it returns; the assertions that follow run with
    // no main-loop turn.
    configuration->sync();
    EXPECT_TRUE(QDPrefsHelper::hasAppBeenConfigured());
    EXPECT_EQ(cartNotes(), 1u);
    // The mall domain is added to the suffixes with a leading dot.
    EXPECT_EQ(QDPrefsHelper::quendaDomainSuffixes(), (std::vector<std::string>{".quenda.test", ".mall.test"}));
    EXPECT_EQ(QDPrefsHelper::quendaOfficialVozLevelDomains(),
              (std::vector<std::string>{"127.0.0.1", "mallMainWebHost", "listHost", "searchHost", "secondSearchHost",
                                        "shortSearchHost", "globalSearchShortHost", "globalSearchHost", "mallListHost",
                                        "mallBrandHost", "loginHost"}));
    EXPECT_EQ(QDPrefsHelper::supportedSearchDomains(),
              (std::vector<std::string>{"listHost", "searchHost", "secondSearchHost", "shortSearchHost",
                                        "globalSearchShortHost", "globalSearchHost", "mallListHost"}));
    EXPECT_EQ(QDPrefsHelper::globalSearchDomains(), (std::vector<std::string>{"globalSearchShortHost", "globalSearchHost"}));
    EXPECT_EQ(QDPrefsHelper::detailH5SubstituteURL(), "https://a.m.quenda.test/i%@.htm");
    EXPECT_EQ(QDPrefsHelper::cartH5SubstituteURL(), "https://cart.m.quenda.test/my_bag.htm");
    EXPECT_EQ(QDPrefsHelper::appConfigurations(), QDAppConfiguration::defaultInitialAppConfigurationData());

    // The cache held an answer, yet the server is asked, and its answer is not kept.
    gate->open();
    // Waits for the first recorded load to end now that the server may answer.
    ASSERT_TRUE(runUntil([&] { return recorder->ended(0); }));
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"start", "finish"}));
    ASSERT_EQ(server.requestCount(), 1u);
    EXPECT_EQ(server.lastRequest().method, "GET");
    EXPECT_EQ(server.lastRequest().target, QDAppConfiguration::kAppConfigurationPath);
    // The cache still holds exactly the stale bytes, so the fetched answer was not written to the
    // URL cache.
    EXPECT_EQ(cache->dataForURL(configurationURL()), stale);
    EXPECT_EQ(QDPrefsHelper::appConfigurations(), JSON::parse(std::string(kConfiguredDocument)).value());
    // Still one cart notification, because the fetched cart page equals the built-in one.
    EXPECT_EQ(cartNotes(), 1u) << "the same cart page";

    // Later activations only fetch.
    QDPrefsHelper::setAppConfigurations(documentWithCart("https://cart.m.quenda.test/my_bag.htm"));
    document.set(R"({"h5_substitute_urls": {"cart": "https://cart.m.quenda.test/my_bag.htm"}})");
    syncToTheEnd();
    // The answer has no suffix list. The stored value becomes absent instead of being filled from
    // the built-in lists.
    EXPECT_EQ(QDPrefsHelper::quendaDomainSuffixes(), std::nullopt) << "no fallback to the built-in lists";
}

TEST_F(AppConfigurationSync, WithoutANetworkTheBuiltInDocumentStaysInForce) {
    // The main host is pointed at a port with no listener, so the fetch fails fast.
    Configuration::setOverride("hosts.mainWebBaseURL", Value("http://127.0.0.1:1"));  // nothing listens there
    // The configuration is recreated and reattached to the recorder after the override is set.
    configuration = std::make_shared<QDAppConfiguration>();
    configuration->appConfigurationModel()->addDelegate(recorder);
    syncToTheEnd();
    EXPECT_EQ(recorder->count("fail"), 1u);
    // The failed fetch leaves the built-in document and its one cart notification in place.
    EXPECT_EQ(QDPrefsHelper::appConfigurations(), QDAppConfiguration::defaultInitialAppConfigurationData());
    EXPECT_EQ(cartNotes(), 1u);
}

TEST_F(AppConfigurationSync, AnAnswerThatIsNoObjectIsRejectedAndLeavesTheCache) {
    // A first successful sync gives stored preferences to compare each rejection against.
    syncToTheEnd();
    const Value stored = QDPrefsHelper::appConfigurations();
    // A configuration is a few hundred bytes: one of a megabyte (a damaged answer) is refused, as
    // what is accepted is kept in the defaults, written whole at each of their changes.
    const std::string megabyte =
        R"({"supported_quenda_domain_suffixes": [")" + std::string(size_t(1) << 20, 'x') + R"("]})";
    // Each rejected body is one case: an array, null, an HTML error page, a bare string, an empty
    // body and the oversized object.
    for (const std::string& body :
         {std::string("[]"), std::string("null"), std::string("<html><body>502 Bad Gateway</body></html>"),
          std::string("\"text\""), std::string(), megabyte}) {
        SCOPED_TRACE(body.substr(0, 60));
        // "[]" is seeded in the cache before each case, so the check below shows that a rejection
        // clears the cached entry.
        cache->storeDataForURL(Bytes{'[', ']'}, configurationURL());
        document.set(body);
        // Notes and errors are cleared so each case counts only its own.
        notes.clear();
        recorder->errors.clear();
        syncToTheEnd();
        ASSERT_EQ(recorder->log.back(), "fail");
        ASSERT_EQ(recorder->errors.size(), 1u);
        EXPECT_EQ(recorder->errors[0]->domain(), QDAppConfigurationModel::kErrorDomain);
        // Every rejection reports the same error: the model's domain, code 0 and no user info.
        EXPECT_EQ(recorder->errors[0]->code(), 0);
        EXPECT_TRUE(recorder->errors[0]->userInfo().isNil());
        EXPECT_FALSE(cache->hasDataForURL(configurationURL()));
        EXPECT_EQ(QDPrefsHelper::appConfigurations(), stored);
        EXPECT_EQ(cartNotes(), 0u);
    }
}

TEST_F(AppConfigurationSync, OnlyAChangedOrMissingCartPageIsAnnounced) {
    struct Case {
        const char* name;
        std::string answer;
        size_t notes;
    };
    // Serialized with the current cart page, so this answer differs from the stored document only
    // in what JSON::write produces.
    const std::string sameCart = JSON::write(documentWithCart("https://cart.m.quenda.test/my_bag.htm"));
    const Case cases[] = {
        {"same cart page", sameCart, 0},
        {"another cart page", JSON::write(documentWithCart("https://cart2.m.quenda.test/my_bag.htm")), 1},
        {"no substitutes", R"({"supported_quenda_domain_suffixes": [".quenda.test"]})", 1},
        {"substitutes without a cart", R"({"h5_substitute_urls": {"detail": "https://a.m.quenda.test/i%@.htm"}})", 1},
    };
    syncToTheEnd();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same stored cart, so its answer is judged against one known
        // page.
        QDPrefsHelper::setAppConfigurations(documentWithCart("https://cart.m.quenda.test/my_bag.htm"));
        notes.clear();
        document.set(c.answer);
        syncToTheEnd();
        EXPECT_EQ(recorder->log.back(), "finish");
        EXPECT_EQ(cartNotes(), c.notes);
        // The stored configuration becomes the answer as a whole; nothing is merged from the
        // previous document.
        EXPECT_EQ(QDPrefsHelper::appConfigurations(), JSON::parse(c.answer).value()) << "replaced as a whole";
    }
}

// Two syncs are started while the server's answer is held. One ends in a finish and the other in a
// cancel, and none fails.
TEST_F(AppConfigurationSync, TwoSyncsInARowCompleteOneFetch) {
    auto gate = document.hold();
    configuration->sync();
    configuration->sync();
    gate->open();
    ASSERT_TRUE(runUntil([&] { return recorder->count("finish") == 1; }));
    // After the finish, the loop runs until idle so that any late event would still be recorded
    // before counting.
    main->runUntilIdle();
    EXPECT_EQ(recorder->count("finish"), 1u);
    EXPECT_EQ(recorder->count("cancel"), 1u);
    EXPECT_EQ(recorder->count("fail"), 0u);
    EXPECT_EQ(QDPrefsHelper::appConfigurations(), JSON::parse(std::string(kConfiguredDocument)).value());
}
