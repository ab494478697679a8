/*
 * Keeps, for each of the three levels, its entries and its latest request. ask empties the asked
 * level and every level below it before sending a new request. The finish and fail callbacks act
 * only on a request still stored for some level, so answers to let-go requests never reach the
 * arrays or the base class.
 */
#include "Libraries/QDXScreens/Account/QDRegionModel.h"

#include "Libraries/QDSDK/Classes/RequestModels/QDRequestModelSupport.h"

QD_REGISTER_CLASS(QDRegionModel, b) {
    b.readonlyProperty("type", &QDRegionModel::type);
    b.selector("getAllProvince", &QDRegionModel::getAllProvince);
    b.selector("getCityWithDivisionCode:", &QDRegionModel::getCityWithDivisionCode);
    b.selector("getDistrictWithDivisionCode:", &QDRegionModel::getDistrictWithDivisionCode);
}

namespace {

// The request's own record of the level it asked for, and the answer key of each level.
constexpr const char* kRegionUserInfoTypes[] = {"prov", "city", "district"};
constexpr const char* kRegionAnswerKeys[] = {"province", "childDivision", "childDivision"};

}  // namespace

QDRegionModel::~QDRegionModel() {
    for (auto& level : levels_) QDRequestModelSupport::detachRequest(level.request);
}

void QDRegionModel::clearFromLevel(int32_t type) {
    // Asking for cities (1) empties levels 1 and 2, so a new province also drops the old city's
    // districts.
    for (int32_t t = type; t <= kTypeDistrict; ++t) {
        levels_[t].entries.clear();
        QDRequestModelSupport::detachRequest(levels_[t].request);
        levels_[t].request.reset();
    }
}

void QDRegionModel::ask(int32_t type, const char* method, const std::optional<std::string>& divisionCode) {
    clearFromLevel(type);
    type_ = type;
    auto request = QDRequestModelSupport::makeGatewayRequest(*this, method);
    // Province asks carry no parameter; a nil division code is sent as a nil value.
    if (type != kTypeProvince) request->addParam(divisionCode ? Value(*divisionCode) : Value(), kDivisionCodeKey);
    // Tags the request with its level's name, such as "city" for level 1; the finish handler picks
    // the level to fill from this tag.
    request->setUserInfo(Value::dictionary({{"type", Value(kRegionUserInfoTypes[type])}}));
    levels_[type].request = request;
    // The request is stored before sending, so levelOfRequest recognises the answer whenever it
    // arrives.
    request->sendRequest();
}

void QDRegionModel::getAllProvince() { ask(kTypeProvince, kProvinceMethod, std::nullopt); }

void QDRegionModel::getCityWithDivisionCode(const std::optional<std::string>& divisionCode) {
    ask(kTypeCity, kDivisionChildMethod, divisionCode);
}

void QDRegionModel::getDistrictWithDivisionCode(const std::optional<std::string>& divisionCode) {
    ask(kTypeDistrict, kDivisionChildMethod, divisionCode);
}

int32_t QDRegionModel::levelOfRequest(const std::shared_ptr<NSObject>& request) const {
    for (int32_t t = kTypeProvince; t <= kTypeDistrict; ++t)
        if (request && levels_[t].request == request) return t;
    return -1;
}

void QDRegionModel::requestDidFinishLoad(const std::shared_ptr<NSObject>& request) {
    const int32_t level = levelOfRequest(request);
    if (level < 0) return;  // superseded: its level was asked again
    levels_[level].request.reset();
    auto service = std::dynamic_pointer_cast<VOXRequest>(request);
    const std::string answered = service ? service->userInfo()["type"].stringValue() : std::string();
    for (int32_t t = kTypeProvince; t <= kTypeDistrict; ++t) {
        // The level to fill comes from the request's tag; a request that is not a VOXRequest has
        // no tag and fills nothing.
        if (answered != kRegionUserInfoTypes[t]) continue;
        const Value entries = QDRequestModelSupport::responseJSONOf(request)[kRegionAnswerKeys[t]];
        // Entries are appended to the array that ask emptied; a missing or non-array answer key
        // leaves the level empty.
        if (entries.isArray())
            for (size_t i = 0; i < entries.count(); ++i) levels_[t].entries.push_back(entries[i]);
    }
    // The base class is told only after the arrays are filled.
    QDSDKActionModel::requestDidFinishLoad(request);
}

void QDRegionModel::requestDidLoadFailed(const std::shared_ptr<NSObject>& request) {
    const int32_t level = levelOfRequest(request);
    if (level < 0) return;
    levels_[level].request.reset();
    QDSDKActionModel::requestDidLoadFailed(request);
}
