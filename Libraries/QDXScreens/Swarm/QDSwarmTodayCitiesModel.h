// The cities that have group buys today ("quenda.bee.cities.get"). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/QDSDKRequestModel.h"
#include "QDSwarmRequesting.h"

class QDSwarmTodayCitiesModel : public QDSwarmRequesting<QDSDKRequestModel> {
    QD_CLASS(QDSwarmTodayCitiesModel, QDSwarmRequesting<QDSDKRequestModel>)
public:
    static constexpr const char* kMethod = "quenda.bee.cities.get";

    // loadTodayCitys unless loading.
    void loadMore(unsigned cachePolicy, bool more) override;
    void loadTodayCitys();

    // An answer replaces the list with its "cities" → "string" texts.
    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;

    const std::vector<std::string>& cities() const { return cities_; }

private:
    std::vector<std::string> cities_;
};
