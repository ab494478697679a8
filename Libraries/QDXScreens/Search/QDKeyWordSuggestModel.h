// Keyword suggestions for what is being typed in the search field: a plain GET of the
// suggestion service (serviceClient.keywordSuggestBaseURL + "/sug?code=utf-8&q=" and
// the keyword percent-escaped in UTF-8, reserved characters too). The answer is JSON;
// its "result" is an array of [keyword, count] pairs, which becomes keywordResult.
//
// Every load starts a new request for the current keyword. Only the newest request
// counts: a load cancels the one still running (quietly), so the suggestions always
// belong to the keyword typed last, whatever order the answers come in. An answer that
// is not a JSON object with a "result" array, or an error status, fails the load; a
// failure leaves keywordResult as it was. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class HTTPRequest;

class QDKeyWordSuggestModel : public QDSDKRequestModel {
    QD_CLASS(QDKeyWordSuggestModel, QDSDKRequestModel)
public:
    // A suggested keyword and the number of its results, as the service wrote them.
    using Suggestion = std::pair<std::string, std::string>;
    static constexpr const char* kBaseURLKeyPath = "serviceClient.keywordSuggestBaseURL";
    static constexpr const char* kPathFormat = "%@/sug?code=utf-8&q=%@";
    static constexpr size_t kMaxAnswerBytes = 1 << 20;
    static constexpr const char* kErrorDomain = "QDKeyWordSuggestError";

    QDKeyWordSuggestModel() = default;
    ~QDKeyWordSuggestModel() override;

    const std::string& keyword() const { return keyword_; }
    void setKeyword(std::string keyword) { keyword_ = std::move(keyword); }
    const std::vector<Suggestion>& keywordResult() const { return keywordResult_; }

    // Both arguments are ignored.
    void loadMore(unsigned cachePolicy, bool more) override;
    bool isLoading() const override { return request_ != nullptr || QDSDKRequestModel::isLoading(); }
    void cancel() override;

    void requestDidStartLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

    // The suggestions of an answer's body, or nothing when it is not a JSON object with a
    // "result" array. Entries that are not arrays of at least two values are skipped;
    // numbers are written as decimal texts.
    static std::optional<std::vector<Suggestion>> suggestionsOfAnswer(const std::string& body);

private:
    std::string keyword_;
    std::vector<Suggestion> keywordResult_;
    std::shared_ptr<HTTPRequest> request_;  // the newest request, until it reports
};
