// The older keyword item search over the search site: pages of 21 items of a
// KAPISearchRequest, sent only when there is a keyword or a category (or
// forceLoadData). Each item of a page gets the search's ssid.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "QDItemListModel.h"
#include "Libraries/QDSDK/Classes/Requests/KAPISearchRequest.h"

class QDKapiSearchItemListModel : public QDItemListModel {
    QD_CLASS(QDKapiSearchItemListModel, QDItemListModel)
public:
    static constexpr uint32_t kPageSize = 21;

    QDKapiSearchItemListModel();
    ~QDKapiSearchItemListModel() override;

    const std::shared_ptr<KAPISearchRequest>& searchRequest() const { return searchRequest_; }
    int32_t pageNo() const { return pageNo_; }
    bool forceLoadData() const { return forceLoadData_; }
    void setForceLoadData(bool value) { forceLoadData_ = value; }

    // Page 1, totalCount -1, then the base's reset.
    void resetData() override;
    // Nothing while a reload runs; otherwise marks the reload and loads.
    void reloadData() override;
    // resetData, then every text entry becomes a search parameter.
    void setSearchParams(const Value& params);
    void loadMore(unsigned cachePolicy, bool more) override { loadMoreData(); }
    void loadMoreData() override;
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    // Sort codes of a sort bar: "0", "3", the price button ("2" while ascending, else
    // "1"), "4".
    std::vector<std::string> quickOrderTypes() const;
    // The same with the price button at the current order when it is 1 or 2.
    std::vector<std::string> quickOrderTypesForSetting() const;

private:
    std::shared_ptr<KAPISearchRequest> searchRequest_;
    int32_t pageNo_ = 1;
    bool forceLoadData_ = false;
};
