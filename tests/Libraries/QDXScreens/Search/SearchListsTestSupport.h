// The fixtures of the search field lists' tests: the loopback suggestion service (answers
// queued under "/sug") and, in HotSearchLists, the mobile web site with the hot-word page
// on a TLS server of its own (pages served in turn, the last again and again). The search
// history is empty at the start and the end of every test.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Libraries/QDXScreens/Search/QDKeyWordSuggestModel.h"
#include "Libraries/QDXScreens/Search/QDSearchHistory.h"
#include "Libraries/QDXScreens/Search/QDSearchSuggestItem.h"
#include "Libraries/QDXScreens/Search/QDXHotSearchAndHistoryDataSource.h"
#include "Libraries/QDXScreens/Search/QDXHotSearchItem.h"
#include "Libraries/QDXScreens/Search/QDXSearchHistoryItem.h"
#include "Libraries/QDXScreens/Search/QDXSearchSuggestDataSource.h"
#include "Platform/Network/HTTPEngine.h"
#include "SearchScreenTestSupport.h"

namespace search_test {

inline constexpr const char* kSuggestPath = "/sug";
inline constexpr const char* kHotSearchPath = "/go/rgn/mobile/iphone_hotsearch.html";

// A hot-word page of the words given.
inline std::string hotSearchPage(const std::vector<std::string>& words) {
    std::string list;
    for (const auto& word : words) list += (list.empty() ? "" : ",") + std::string(R"({"key":")") + word + R"("})";
    return R"({"data":{"searchList":[)" + list + "]}}";
}

class SearchLists : public SearchScreenTest {
protected:
    void SetUp() override {
        SearchScreenTest::SetUp();
        Configuration::setOverride("serviceClient.keywordSuggestBaseURL", Value(server.origin()));
        server.route(kSuggestPath, [this](const TestHTTPRequest&) { return serve(kSuggestPath); });
        QDSearchHistory::clearHistory();
    }
    void TearDown() override {
        QDSearchHistory::clearHistory();
        SearchScreenTest::TearDown();
    }

    // Types the keyword and loads its suggestions.
    bool suggest(const std::shared_ptr<QDKeyWordSuggestModel>& model, const std::string& keyword) {
        model->setKeyword(keyword);
        return load([&] { model->loadMore(URLRequestCachePolicyDefault, false); });
    }
    static std::vector<std::string> suggestionRows(const QDXSearchSuggestDataSource& source) {
        std::vector<std::string> rows;
        for (const auto& object : source.items()) {
            auto item = std::dynamic_pointer_cast<QDSearchSuggestItem>(object);
            rows.push_back(item ? item->caption() + "|" + item->text() : "?");
        }
        return rows;
    }
};

// The same with the mobile web site on a TLS server of its own.
class HotSearchLists : public SearchLists {
protected:
    static const TestCertificate& certificate() {
        static const TestCertificate made = TestCertificate::selfSigned({"127.0.0.1"});
        return made;
    }
    std::unique_ptr<TestHTTPServer> site;
    std::mutex siteMutex;
    std::vector<TestHTTPResponse> pages;  // served in turn, the last again and again

    void SetUp() override {
        SearchLists::SetUp();
        site = std::make_unique<TestHTTPServer>(certificate());
        HTTPEngine::shared().addTrustedCertificatePEM(certificate().certificatePEM());
        Configuration::setOverride("serviceClient.mobileSiteHost", Value("127.0.0.1:" + std::to_string(site->port())));
        site->route(kHotSearchPath, [this](const TestHTTPRequest&) {
            std::lock_guard<std::mutex> lock(siteMutex);
            if (pages.empty()) return TestHTTPResponse::text("none", 404);
            auto page = pages.front();
            if (pages.size() > 1) pages.erase(pages.begin());
            return page;
        });
    }
    void TearDown() override {
        site->releaseStalled();
        main->runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
        site.reset();
        HTTPEngine::shared().removeAdditionalTrustedCertificates();
        SearchLists::TearDown();
    }
    void servePages(std::vector<TestHTTPResponse> responses) {
        std::lock_guard<std::mutex> lock(siteMutex);
        pages = std::move(responses);
    }
    static std::vector<std::string> describeSections(QDXHotSearchAndHistoryDataSource& source) {
        std::vector<std::string> out;
        for (size_t s = 0; s < source.sections().size(); ++s) {
            std::string text = source.sections()[s] + ":";
            for (const auto& object : source.items()[s]) {
                if (auto hot = std::dynamic_pointer_cast<QDXHotSearchItem>(object))
                    text += " " + hot->title() + "#" + std::to_string(hot->tag());
                else if (auto history = std::dynamic_pointer_cast<QDXSearchHistoryItem>(object))
                    text += " " + history->title();
            }
            out.push_back(text);
        }
        return out;
    }
};

}  // namespace search_test
