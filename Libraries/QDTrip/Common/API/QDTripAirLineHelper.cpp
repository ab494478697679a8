/*
 * Gives the airline short name for a code from a process-wide table. getAirLineNameByCode first
 * calls initAirlineData. That fills codeToNameDic_ under std::call_once, so concurrent first
 * callers wait for a single build, and later calls only read the map.
 */
#include "Libraries/QDTrip/Common/API/QDTripAirLineHelper.h"

#include "Libraries/QDTrip/Common/API/QDTripJSONResource.h"

QD_IMPLEMENT_CLASS(QDTripAirLineHelper)

std::shared_ptr<QDTripAirLineHelper> QDTripAirLineHelper::getInstance() {
    // Never destroyed: the flight core's threads may reach it while the program ends.
    static const auto* instance = new std::shared_ptr<QDTripAirLineHelper>(std::make_shared<QDTripAirLineHelper>());
    return *instance;
}

// A given list replaces the resource file for this instance.
QDTripAirLineHelper::QDTripAirLineHelper(Value airlines) : source_(std::move(airlines)) {}

void QDTripAirLineHelper::initAirlineData() {
    std::call_once(loaded_, [this] {
        const Value airlines = source_ ? source_ : QDTripJSONResource::load("ticket_airline");
        // A list that is not an array leaves the map empty. The flag still counts as done, so the
        // file is never read again.
        if (!airlines.isArray()) return;
        for (const Value& airline : *airlines.arrayPtr()) {
            auto code = airline["airline_code"].asString();
            auto name = airline["airline_short"].asString();
            // Entries without both strings are skipped. For a repeated code, the later entry wins.
            if (code && name) codeToNameDic_[*code] = *name;
        }
    });
}

std::optional<std::string> QDTripAirLineHelper::getAirLineNameByCode(const std::string& code) {
    initAirlineData();
    auto it = codeToNameDic_.find(code);
    if (it == codeToNameDic_.end()) return std::nullopt;
    return it->second;
}
