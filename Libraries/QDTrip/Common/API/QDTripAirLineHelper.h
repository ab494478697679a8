// The airline table of the flight API ("ticket_airline.json" of the main bundle: a
// list of {"airline_code", "airline_short"}). Read once, on first use, by whichever
// thread comes first; never reloaded.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "Platform/Runtime/NSObject.h"

class QDTripAirLineHelper : public NSObject {
    QD_CLASS(QDTripAirLineHelper, NSObject)
public:
    static std::shared_ptr<QDTripAirLineHelper> getInstance();
    // A table over the resource file, read on first use.
    QDTripAirLineHelper() = default;
    // A table over the given list of airline objects instead.
    explicit QDTripAirLineHelper(Value airlines);

    // The airline's short name; nullopt for a code the table does not know.
    std::optional<std::string> getAirLineNameByCode(const std::string& code);

private:
    void initAirlineData();

    std::once_flag loaded_;
    Value source_;
    std::unordered_map<std::string, std::string> codeToNameDic_;
};
