// The voz group-buying cities: a JSON page on the marketplace's main web site
// (hosts.mainWebBaseURL + "/go/rgn/mobile/ipad_beehotcity.php"), whose
// "data" → "searchList" entries name the cities under "key". Line breaks are removed
// and tabs become four spaces before the page is read. A page that cannot be read
// keeps the cities held. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "QDSwarmRequesting.h"

class QDSwarmVozCityModel : public QDSwarmRequesting<QDSDKRequestModel> {
    QD_CLASS(QDSwarmVozCityModel, QDSwarmRequesting<QDSDKRequestModel>)
public:
    static constexpr const char* kPath = "/go/rgn/mobile/ipad_beehotcity.php";
    static constexpr const char* kBaseURLKeyPath = "hosts.mainWebBaseURL";
    // The page is a short list; a longer answer fails.
    static constexpr size_t kMaxPageBytes = 1 << 20;

    // Unless loading: after an earlier load, the finish callback at once (the cities held
    // can be shown); then the page is asked again.
    void loadMore(unsigned cachePolicy, bool more) override;
    void loadVozCity();

    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    const std::vector<std::string>& cityItems() const { return cityItems_; }

private:
    std::vector<std::string> cityItems_;
};
