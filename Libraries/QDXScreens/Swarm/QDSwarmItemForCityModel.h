// The group buys of one city ("quenda.bee.cityitems.get"), loaded page after page of
// six items. A page of five items or fewer ends the list, and so does the error code
// "15" (the city has no more group buys). An answer is appended only while its
// "page_no" still matches the items held, so an answer for a page already appended is
// dropped. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/Models/QDSwarmItem.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "QDSwarmRequesting.h"

class QDSwarmItemForCityModel : public QDSwarmRequesting<QDSDKActionModel> {
    QD_CLASS(QDSwarmItemForCityModel, QDSwarmRequesting<QDSDKActionModel>)
public:
    static constexpr const char* kMethod = "quenda.bee.cityitems.get";
    static constexpr uint32_t kPageSize = 6;
    static constexpr const char* kNoMoreItemsCode = "15";

    // Starts over (reset) for the city.
    void setRequestCity(std::optional<std::string> city);
    // The base's reset (a running request ends), no items, no city, not finished.
    void reset() override;
    // The next page of requestCity; without a city the list is finished at once.
    void loadMore(unsigned cachePolicy, bool more) override;
    // The next page of the city, unless a page is loading; a finished list (or an empty
    // city) only gives the finish callback, and counts as loaded from then on.
    void loadItemsforCity(const std::optional<std::string>& city);

    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

    // The items of the pages appended so far, in page order.
    const std::vector<std::shared_ptr<QDSwarmItem>>& items() const { return items_; }
    const std::optional<std::string>& requestCity() const { return requestCity_; }
    bool isloadingFinished() const { return isloadingFinished_; }

private:
    std::vector<std::shared_ptr<QDSwarmItem>> items_;
    std::optional<std::string> requestCity_;
    bool isloadingFinished_ = false;
};
