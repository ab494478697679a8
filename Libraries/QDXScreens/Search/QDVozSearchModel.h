// The hot words shown under the search field before anything is typed: a JSON page on
// the marketplace's mobile web site, fetched over https
// ("https://" + serviceClient.mobileSiteHost + "/go/rgn/mobile/iphone_hotsearch.html").
// Its "data" → "searchList" (dictionaries whose "key" is the word) becomes hotKeyword,
// nil until a load has succeeded.
//
// A load does nothing while the model is loading or once it has loaded, so the page is
// fetched once for the life of the model. A page that is not JSON with a "searchList"
// array, or an error status, fails the load (a later load asks again). Main thread only.
#pragma once

#include "QDPlainDocumentModel.h"

class QDVozSearchModel : public QDPlainDocumentModel {
    QD_CLASS(QDVozSearchModel, QDPlainDocumentModel)
public:
    static constexpr const char* kHostKeyPath = "serviceClient.mobileSiteHost";
    static constexpr const char* kPageURLFormat = "https://%@/go/rgn/mobile/iphone_hotsearch.html";

    QDVozSearchModel() = default;

    // The hot words: an array of dictionaries with "key", or nil before the first load.
    const Value& hotKeyword() const { return hotKeyword_; }

    // Both arguments are ignored.
    void loadMore(unsigned cachePolicy, bool more) override;

protected:
    bool readAnswer(const std::string& body) override;

private:
    Value hotKeyword_;
};
