// The group-buying categories: a list of {"title", "subtitle"} entries fetched from
// the marketplace's main web host ("/go/rgn/quenda4iphone/swarmcates.php") and kept in
// the user default "swarmsalleCatCacheFile" ({"swarmCats", "timeStamp"}) for 14 days.
// The list always begins with the fixed entries "所有" ("100") and "城市生活" ("200");
// when nothing better is known it is those two alone.
#pragma once

#include <memory>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"

class HTTPRequest;

class QDSwarmCategoryModel : public QDSDKRequestModel {
    QD_CLASS(QDSwarmCategoryModel, QDSDKRequestModel)
public:
    static constexpr const char* kCacheKey = "swarmsalleCatCacheFile";
    static constexpr const char* kPath = "/go/rgn/quenda4iphone/swarmcates.php";
    static constexpr double kFreshSeconds = 1209600;  // 14 days

    QDSwarmCategoryModel() = default;
    ~QDSwarmCategoryModel() override;

    // A fresh stored list of more than two entries finishes at once; otherwise the list
    // is fetched (one fetch at a time).
    void loadSwarmsalleCats();
    // Stores swarmCats with the time now and writes the defaults out.
    void saveSwarmsalleCats();
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

    // Array of dictionaries (nil before the first load).
    const Value& swarmCats() const { return swarmCats_; }
    void setSwarmCats(Value cats) { swarmCats_ = std::move(cats); }
    // The two fixed entries.
    static Value fixedCategories();

private:
    Value swarmCats_;
    std::shared_ptr<HTTPRequest> categoryRequest_;
};
