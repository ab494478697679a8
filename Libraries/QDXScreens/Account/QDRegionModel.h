// The administrative regions of the address form's picker, from the gateway: the
// provinces ("com.quenda.kapi.deliver.getProvince", answer key "province"), then the
// cities of a province and the districts of a city ("com.quenda.kapi.deliver.getDivisionChild"
// with "divisionCode", answer key "childDivision"). Entries are kept as the gateway's
// JSON objects; the form reads their "divisionName" and "divisionCode". A city's code
// begins with its province's first two characters, a district's with its city's first four.
//
// Asking for a level empties it and the levels below it at once, and lets go of the
// requests still running for those levels: an answer only ever fills the arrays for
// the level's latest question, so two provinces chosen quickly one after the other
// never mix their cities. A city without districts answers with the error code
// "NO_CHILDDIVISION". Every call sends a request at once. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/QDSDKActionModel.h"
#include "Platform/Runtime/Value.h"

class QDRegionModel : public QDSDKActionModel {
    QD_CLASS(QDRegionModel, QDSDKActionModel)
public:
    static constexpr const char* kProvinceMethod = "com.quenda.kapi.deliver.getProvince";
    static constexpr const char* kDivisionChildMethod = "com.quenda.kapi.deliver.getDivisionChild";
    static constexpr const char* kNoChildDivisionCode = "NO_CHILDDIVISION";
    static constexpr const char* kDivisionNameKey = "divisionName";
    static constexpr const char* kDivisionCodeKey = "divisionCode";

    // The levels, as `type` answers them.
    static constexpr int32_t kTypeProvince = 0;
    static constexpr int32_t kTypeCity = 1;
    static constexpr int32_t kTypeDistrict = 2;

    QDRegionModel() = default;
    ~QDRegionModel() override;

    const std::vector<Value>& provinceArray() const { return levels_[kTypeProvince].entries; }
    const std::vector<Value>& cityArray() const { return levels_[kTypeCity].entries; }
    const std::vector<Value>& districtArray() const { return levels_[kTypeDistrict].entries; }
    // The level asked for last.
    int32_t type() const { return type_; }

    void getAllProvince();
    void getCityWithDivisionCode(const std::optional<std::string>& divisionCode);
    void getDistrictWithDivisionCode(const std::optional<std::string>& divisionCode);

    void requestDidFinishLoad(const std::shared_ptr<NSObject>& request) override;
    void requestDidLoadFailed(const std::shared_ptr<NSObject>& request) override;

    // The latest request of a level (nil once it has ended or before the first).
    const std::shared_ptr<KAPIRequest>& requestForType(int32_t type) const { return levels_[type].request; }

private:
    struct Level {
        std::vector<Value> entries;
        std::shared_ptr<KAPIRequest> request;
    };
    // Empties the level and those below it and drops their running requests.
    void clearFromLevel(int32_t type);
    void ask(int32_t type, const char* method, const std::optional<std::string>& divisionCode);
    // The level whose latest request this is; -1 for a request that was let go.
    int32_t levelOfRequest(const std::shared_ptr<NSObject>& request) const;

    Level levels_[3];
    int32_t type_ = kTypeProvince;
};
