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

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QDPlainDocumentModel.h"

class QDKeyWordSuggestModel : public QDPlainDocumentModel {
    QD_CLASS(QDKeyWordSuggestModel, QDPlainDocumentModel)
public:
    // A suggested keyword and the number of its results, as the service wrote them.
    using Suggestion = std::pair<std::string, std::string>;
    static constexpr const char* kBaseURLKeyPath = "serviceClient.keywordSuggestBaseURL";
    static constexpr const char* kAddressFormat = "%@/sug?code=utf-8&q=%@";

    QDKeyWordSuggestModel() = default;

    const std::string& keyword() const { return keyword_; }
    void setKeyword(std::string keyword) { keyword_ = std::move(keyword); }
    const std::vector<Suggestion>& keywordResult() const { return keywordResult_; }

    // Both arguments are ignored.
    void loadMore(unsigned cachePolicy, bool more) override;

    // The suggestions of an answer's body, or nothing when it is not a JSON object with a
    // "result" array. Entries that are not arrays of at least two values are skipped;
    // numbers are written as decimal texts.
    static std::optional<std::vector<Suggestion>> suggestionsOfAnswer(const std::string& body);

protected:
    bool readAnswer(const std::string& body) override;

private:
    std::string keyword_;
    std::vector<Suggestion> keywordResult_;
};
