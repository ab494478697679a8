// The flight API ("/api/ticket/..."): digests, searches, fares, passengers and orders.
#include <algorithm>
#include <set>

#include "Platform/Foundation/FoldedText.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Security/Digest.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceMethods.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;

namespace {

constexpr const char* kPrefix = "/api/ticket/";

TestHTTPResponse flightAnswer(Value results) {
    return jsonAnswer(Value::dictionary({{"status", Value("ok")}, {"results", std::move(results)}}));
}

TestHTTPResponse flightRefusal(const char* status, const char* code = "") {
    return jsonAnswer(Value::dictionary({{"status", Value(status)}, {"error_code", Value(code)}, {"results", Value::dictionary()}}));
}

// Prices travel as numbers: the list sorts them by value.
Value flightPrice(int64_t yuan) { return Value(yuan); }

// A cabin of a flight: its class code (0 first, 1 business, 2 economy), name and price factor.
struct FlightCabin {
    const char* id;
    int64_t cls;
    const char* name;
    double factor;
};
constexpr FlightCabin kFlightCabins[] = {{"Y1", 2, "经济舱", 1.0}, {"F1", 0, "头等舱", 2.5}};
constexpr const char* kFlightFees = "50";
constexpr const char* kFlightTaxes = "110";
constexpr const char* kFlightChildFees = "0";
constexpr const char* kFlightChildTaxes = "60";

// A child's fare: half the cabin's.
int64_t flightChildFare(int64_t cabinFare) { return cabinFare / 2; }

// The cabin a request names by "cabin_id" (the economy cabin when it names none).
const FlightCabin& flightCabinOf(const std::string& id) {
    for (const auto& cabin : kFlightCabins)
        if (id == cabin.id) return cabin;
    return kFlightCabins[0];
}

// The cabin's fare of the flight, in yuan.
int64_t flightCabinFare(const Value& flight, const FlightCabin& cabin) {
    return int64_t(double(integerOf(flight["price"])) * cabin.factor);
}

// "yyyy-MM-dd" with a valid month and day, else "".
std::string dateOf(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return "";
    int64_t month = integerOf(Value(text.substr(5, 2)), 0), day = integerOf(Value(text.substr(8, 2)), 0);
    if (integerOf(Value(text.substr(0, 4)), 0) < 1970 || month < 1 || month > 12 || day < 1 || day > 31) return "";
    return text;
}

// Noon (the marketplace's local time) of the "yyyy-MM-dd" day, days later, in seconds since 1970.
double flightNoonOf(const std::string& date, int64_t days = 0) {
    std::tm parts{};
    parts.tm_year = int(integerOf(Value(date.substr(0, 4)))) - 1900;
    parts.tm_mon = int(integerOf(Value(date.substr(5, 2)))) - 1;
    parts.tm_mday = int(integerOf(Value(date.substr(8, 2))) + days);
    parts.tm_hour = 12;
    double noon = double(timegm(&parts));
    return noon - NSTimeZone::defaultTimeZone()->secondsFromGMTForDate(Date{noon});
}

// When a flight of the "yyyy-MM-dd" day leaves at "HH:mm" (the marketplace's local time), in
// seconds since 1970.
double flightDepartureOf(const std::string& date, const std::string& time) {
    const int64_t minutes = integerOf(Value(time.substr(0, 2)), 0) * 60 + integerOf(Value(time.substr(3, 2)), 0);
    return flightNoonOf(date) + double(minutes - 12 * 60) * 60.0;
}

// Whether a flight of the day has left: it is no longer sold, ordered or paid.
bool flightHasLeft(const std::string& date, const std::string& time) {
    return !dateOf(date).empty() && flightDepartureOf(date, time) <= now();
}

// Whether a kept order's flight ("depart_time" "yyyy-MM-dd HH:mm") has left.
bool orderedFlightHasLeft(const Value& order) {
    const std::string departs = textOf(order["flight"]["depart_time"]);
    return departs.size() >= 16 && flightHasLeft(departs.substr(0, 10), departs.substr(11, 5));
}

// "HH:mm" plus minutes, with the day it falls on: {date text, "HH:mm"}.
std::pair<std::string, std::string> addMinutes(const std::string& date, const std::string& time, int64_t minutes) {
    int64_t total = integerOf(Value(time.substr(0, 2)), 0) * 60 + integerOf(Value(time.substr(3, 2)), 0) + minutes;
    int64_t days = total / (24 * 60);
    total %= 24 * 60;
    char hm[8];
    snprintf(hm, sizeof hm, "%02d:%02d", int(total / 60), int(total % 60));
    if (days == 0) return {date, hm};
    return {localTime(flightNoonOf(date, days), 10), hm};
}

// The passengers of an order's passenger text: the passengers separated by ",", each its
// fields (name, certificate type, certificate number, birthday, type), every one but the type
// followed by ";". A stored passenger starts with its id (all six fields, or a number first), a
// new one with its name. A field a passenger lacks is "".
struct FlightPassenger {
    std::string name, certificateType, certificateNumber, birthday;
};
std::vector<FlightPassenger> flightPassengers(const std::string& list) {
    std::vector<FlightPassenger> passengers;
    for (const std::string& entry : splitList(list, ",")) {
        const std::vector<std::string> fields = NSString::componentsSeparatedByString(entry, ";");
        const bool numberFirst = !fields[0].empty() && std::all_of(fields[0].begin(), fields[0].end(),
                                                                    [](char c) { return c >= '0' && c <= '9'; });
        const size_t first = fields.size() >= 6 || (fields.size() > 1 && numberFirst) ? 1 : 0;
        auto field = [&](size_t n) { return first + n < fields.size() ? fields[first + n] : std::string(); };
        passengers.push_back({field(0), field(1), field(2), field(3)});
    }
    return passengers;
}

std::vector<std::string> flightPassengerNames(const std::string& list) {
    std::vector<std::string> names;
    for (const FlightPassenger& passenger : flightPassengers(list)) names.push_back(passenger.name);
    return names;
}

// A certificate text as the check reads it, as the client folds it: full-width characters as
// their ASCII ones, no blank, joiner or other unseen character and no hyphen anywhere, letters
// in capitals.
std::string foldedCertificateText(const std::string& text) { return FoldedText::identifierText(text); }

// One certificate, however it is typed (its type and number folded): one traveller; "" for none.
std::string flightCertificateKey(const std::string& type, const std::string& number) {
    const std::string folded = foldedCertificateText(number);
    return folded.empty() ? std::string() : foldedCertificateText(type) + "/" + folded;
}

// Whether two passengers of the text hold one certificate: one traveller, who flies on one ticket.
bool namesACertificateTwice(const std::string& list) {
    std::set<std::string> seen;
    for (const FlightPassenger& passenger : flightPassengers(list)) {
        const std::string key = flightCertificateKey(passenger.certificateType, passenger.certificateNumber);
        if (!key.empty() && !seen.insert(key).second) return true;
    }
    return false;
}

// The passengers of a flight of the day by their age on it (by the birthday; one without a
// readable birthday flies as an adult): a child is 2 to 12 years old, younger an infant.
struct FlightTravellers {
    int64_t adults = 0, children = 0, infants = 0;
};
FlightTravellers flightTravellersOn(const std::vector<FlightPassenger>& passengers, const std::string& date) {
    constexpr double kYear = 365 * 86400.0;
    FlightTravellers travellers;
    for (const FlightPassenger& passenger : passengers) {
        const std::string birthday = dateOf(passenger.birthday);
        const double age = birthday.empty() ? 100 * kYear : flightNoonOf(date) - flightNoonOf(birthday);
        ++(age > 12 * kYear ? travellers.adults : age > 2 * kYear ? travellers.children : travellers.infants);
    }
    return travellers;
}

}  // namespace

TestHTTPResponse LocalMarketplace::respondFlight(const TestHTTPRequest& request) {
    if (request.path.rfind(kPrefix, 0) != 0) return TestHTTPResponse::text("not found", 404);
    const std::string call = request.path.substr(std::string(kPrefix).size());
    auto parameters = parametersOf(request);
    auto get = [&](const char* key) { return parameters.count(key) ? parameters[key] : std::string(); };

    // The digest: the secret, every name and raw value in code-unit order, the secret.
    const std::string secret = textOf(baseConfiguration_["secrets"]["flightAppSecret"]);
    std::string text = secret;
    for (auto& [name, value] : parameters)
        if (name != "digest") text += name + value;
    text += secret;
    if (get("app_key") != textOf(baseConfiguration_["keys"]["flightAppKey"]) || Digest::md5Hex(text, true) != get("digest"))
        return flightRefusal("invalid_sign");

    static const std::vector<std::string> open = {"search", "search/agent", "onsale/flights_by_city", "detail",
                                                  "onsale/price_calendar", "tuigaiqian", "flight_info", "cabin/check"};
    Value user = sessionUser("sid", get("token"));
    // A call of the user's own without a valid token (none, or a session that lapsed) is refused
    // in the flight API's own terms, status "unauthorized": the one status no action's entry of
    // the client's error table overrides, so every flight screen asks for a login.
    if (std::find(open.begin(), open.end(), call) == open.end() && user.isNil())
        return flightRefusal("unauthorized", get("token").empty() ? "USER_NOT_LOGIN" : "INVALID_TOKEN");
    const std::string owner = textOf(user["userId"]);

    std::map<std::string, std::string> airports;  // city code -> city name
    if (auto table = AtomicFile::read(ApplicationEnvironment::resourcesDirectory() + "/ticket_city.json", 1 << 20)) {
        if (auto cities = JSON::parse(table.value()))
            for (const Value& city : listOf(cities.value())) airports[textOf(city["city_code"])] = textOf(city["city_name"]);
    }
    // A kept order as the order list reads it: its pay status as the list's number (1 waiting,
    // 3 paid, 2 closed), the route, the passengers by name, the contact and the flight as its
    // first segment.
    auto listedOrder = [&](const Value& kept) {
        const Value& flight = kept["flight"];
        const std::string state = textOf(kept["status"]);
        Value passengers = Value::array();
        for (const std::string& name : flightPassengerNames(textOf(kept["passengers"])))
            passengers.addObject(Value::dictionary({{"passenger_name", Value(name)}}));
        std::string airline = textOf(flight["airline_code"]);
        if (auto table = AtomicFile::read(ApplicationEnvironment::resourcesDirectory() + "/ticket_airline.json", 1 << 20))
            if (auto airlines = JSON::parse(table.value()))
                for (const Value& entry : listOf(airlines.value()))
                    if (textOf(entry["airline_code"]) == airline) airline = textOf(entry["airline_short"]);
        return Value::dictionary(
            {{"id", kept["id"]},
             {"price", kept["total_price"]},
             {"status", Value(state == "WAIT_PAY" && !orderedFlightHasLeft(kept) ? 1 : state == "PAID" ? 3 : 2)},
             {"depart_city_name", Value(airports[textOf(flight["depart_city_code"])])},
             {"arrive_city_name", Value(airports[textOf(flight["arrive_city_code"])])},
             {"passengers", passengers},
             {"relation_name", kept["contact_name"]},
             {"relation_phone", kept["contact_phone"]},
             {"created", kept["created"]},
             {"flight", Value::array({Value::dictionary({{"airline_name", Value(airline)},
                                                         {"flight_name", flight["flight_name"]},
                                                         {"depart_date", flight["depart_time"]},
                                                         {"arrive_date", flight["arrive_time"]},
                                                         {"depart_airport_name", flight["depart_airport_name"]},
                                                         {"arrive_airport_name", flight["arrive_airport_name"]},
                                                         {"seller_nick", Value("奎达旅行")}})})}});
    };
    // Most flights take children at the child fare; a few (the catalogue's "children" false) do not.
    auto takesChildren = [](const Value& f) { return !f["children"].isBool() || f["children"].boolValue(); };
    auto flightsBetween = [&](const std::string& from, const std::string& to) {
        std::vector<Value> out;
        for (const Value& f : listOf(catalogue_["flights"]))
            if ((from.empty() || textOf(f["departCity"]) == from) && (to.empty() || textOf(f["arriveCity"]) == to))
                out.push_back(f);
        return out;
    };
    auto flightEntry = [&](const Value& f, const std::string& date) {
        std::string depart = textOf(f["departTime"]);
        auto [arriveDate, arriveTime] = addMinutes(date, depart, integerOf(f["durationMinutes"], 120));
        std::string from = textOf(f["departCity"]), to = textOf(f["arriveCity"]);
        return Value::dictionary({{"flight_id", Value(textOf(f["flightName"]) + "-" + date)},
                                  {"flight_name", f["flightName"]},
                                  {"airline_code", f["airlineCode"]},
                                  {"depart_city_code", Value(from)},
                                  {"arrive_city_code", Value(to)},
                                  {"depart_airport_name", Value(airports[from] + "机场")},
                                  {"depart_airport_terminal", Value("T1")},
                                  {"arrive_airport_name", Value(airports[to] + "机场")},
                                  {"arrive_airport_terminal", Value("T2")},
                                  {"depart_time", Value(date + " " + depart)},
                                  {"arrive_time", Value(arriveDate + " " + arriveTime)},
                                  {"discount", f["discount"]},
                                  {"price", flightPrice(integerOf(f["price"]))},
                                  {"left_number", Value(textOf(f["leftNumber"]))},
                                  {"flight_type", Value("A320")},
                                  {"flight_size", Value("中")},
                                  {"is_stop", Value("0")},
                                  {"share", Value("0")},
                                  {"support_children", Value(takesChildren(f) ? 1 : 0)}});
    };
    auto findFlight = [&](const std::string& id) -> Value {
        auto dash = id.find('-');
        std::string name = id.substr(0, dash);
        for (const Value& f : listOf(catalogue_["flights"]))
            if (textOf(f["flightName"]) == name) return f;
        return Value();
    };

    if (call == "search") {
        std::string date = dateOf(get("depart_dates").substr(0, 10));
        if (date.empty() || get("depart_city_code").empty() || get("arrive_city_code").empty())
            return flightRefusal("fail", "PARAM_ERROR");
        // A flight that has left is not offered.
        Value flights = Value::array();
        for (auto& f : flightsBetween(get("depart_city_code"), get("arrive_city_code")))
            if (!flightHasLeft(date, textOf(f["departTime"]))) flights.addObject(flightEntry(f, date));
        return flightAnswer(Value::dictionary({{"flights", flights}}));
    }
    if (call == "search/agent") {
        Value f = findFlight(get("flight_name"));
        if (f.isNil()) return flightRefusal("fail", "PARAM_ERROR");
        if (flightHasLeft(dateOf(get("depart_dates").substr(0, 10)), textOf(f["departTime"])))
            return flightRefusal("fail", "FLIGHT_DEPARTED");
        Value cabins = Value::array();
        for (const auto& cabin : kFlightCabins)
            cabins.addObject(Value::dictionary({{"cabin_class", Value(cabin.cls)},
                                                {"cabin_class_name", Value(cabin.name)},
                                                {"cabin_id", Value(cabin.id)},
                                                {"cabin_type", Value("1")},
                                                {"discount", f["discount"]},
                                                {"left_number", Value(textOf(f["leftNumber"]))},
                                                {"nick", Value("奎达旅行")},
                                                {"seller_id", Value("990001")},
                                                {"pay_type_description", Value("在线支付")},
                                                {"price", flightPrice(flightCabinFare(f, cabin))},
                                                {"fees", Value(kFlightFees)},
                                                {"taxes", Value(kFlightTaxes)},
                                                {"flight_id", Value(get("flight_name") + "-" + dateOf(get("depart_dates").substr(0, 10)))},
                                                {"qijian", Value("0")},
                                                {"isSupport_child", Value(takesChildren(f) ? 1 : 0)}}));
        return flightAnswer(Value::dictionary({{"cabins", cabins}}));
    }
    // Every flight runs every day: a day's lowest fare between two cities is their cheapest
    // flight's, the one the list shows first by price.
    auto cheapestBetween = [&](const std::string& from, const std::string& to) -> Value {
        Value cheapest;
        for (const Value& f : flightsBetween(from, to))
            if (cheapest.isNil() || integerOf(f["price"]) < integerOf(cheapest["price"])) cheapest = f;
        return cheapest;
    };
    if (call == "onsale/flights_by_city") {
        std::map<std::string, Value> pairs;
        // One offer a day from tomorrow for each flight of a pair, each the pair's lowest fare.
        for (auto& f : flightsBetween(get("depart_city_code"), "")) {
            std::string to = textOf(f["arriveCity"]);
            if (!pairs.count(to))
                pairs[to] = Value::dictionary({{"depart_city_code", f["departCity"]},
                                               {"arrive_city_code", Value(to)},
                                               {"onSale_price", Value::array()}});
            const Value cheapest = cheapestBetween(textOf(f["departCity"]), to);
            pairs[to]["onSale_price"].addObject(Value::dictionary({{"depart_date", Value(localTime(now() + 86400.0 * double(1 + pairs[to]["onSale_price"].count()), 10))},
                                                                   {"discount", cheapest["discount"]},
                                                                   {"price", flightPrice(integerOf(cheapest["price"]))}}));
        }
        Value list = Value::array();
        for (auto& [to, entry] : pairs) list.addObject(entry);
        return flightAnswer(Value::dictionary({{"onSale_flights", list}}));
    }
    if (call == "detail") {
        Value f = findFlight(get("flight_id"));
        if (f.isNil()) return flightRefusal("fail", "PARAM_ERROR");
        // The chosen cabin's fare; a child pays half of it.
        int64_t price = flightCabinFare(f, flightCabinOf(get("cabin_id")));
        return flightAnswer(Value::dictionary(
            {{"ticket_prices", Value::array({Value::dictionary({{"type", Value(0)}, {"price", Value(std::to_string(price))}, {"fees", Value(kFlightFees)}, {"taxes", Value(kFlightTaxes)}}),
                                             Value::dictionary({{"type", Value(1)}, {"price", Value(std::to_string(flightChildFare(price)))}, {"fees", Value(kFlightChildFees)}, {"taxes", Value(kFlightChildTaxes)}})})}}));
    }
    if (call == "onsale/price_calendar") {
        Value days = Value::array();
        auto flights = flightsBetween(get("depart_city_code"), get("arrive_city_code"));
        int64_t count = std::clamp<int64_t>(integerOf(Value(get("day_number")), 30), 1, 180);
        // From the day the client names ("begin_date"), else from today.
        const std::string begin = dateOf(get("begin_date"));
        const double first = begin.empty() ? now() : flightNoonOf(begin);
        // A day whose flights have all left (today's, late) is not offered; a day's price is its
        // cheapest flight still to leave.
        for (int64_t d = 0; !flights.empty() && d < count; ++d) {
            const std::string day = localTime(first + 86400.0 * double(d), 10);
            Value cheapest;
            for (const Value& f : flights)
                if (!flightHasLeft(day, textOf(f["departTime"])) &&
                    (cheapest.isNil() || integerOf(f["price"]) < integerOf(cheapest["price"])))
                    cheapest = f;
            if (cheapest.isNil()) continue;
            days.addObject(Value::dictionary({{"depart_date", Value(day)}, {"price", flightPrice(integerOf(cheapest["price"]))}}));
        }
        return flightAnswer(Value::dictionary({{"thirty_day_flights", days}}));
    }
    if (call == "tuigaiqian")
        return flightAnswer(Value::dictionary({{"tuigaiqian", Value("起飞前2小时以外退票收取10%手续费；同等舱位改期免费。")}}));
    if (call == "flight_info" || call == "cabin/check") {
        Value f = findFlight(get("flight_id"));
        return flightAnswer(Value::dictionary({{"flight_info", f.isNil() ? Value::dictionary() : flightEntry(f, localTime(now(), 10))}}));
    }
    if (call == "order/submit") {
        Value f = findFlight(get("depart_flight_id"));
        std::string date = dateOf(get("depart_date").substr(0, 10));
        // Every passenger has a name, whichever form he comes in.
        const std::vector<std::string> names = flightPassengerNames(get("depart_passengers"));
        const bool named = !names.empty() && std::none_of(names.begin(), names.end(), [](auto& n) { return n.empty(); });
        if (f.isNil() || date.empty() || !named || get("depart_contact_name").empty())
            return flightRefusal("fail", "PARAM_ERROR");
        if (flightHasLeft(date, textOf(f["departTime"]))) return flightRefusal("fail", "FLIGHT_DEPARTED");
        if (namesACertificateTwice(get("depart_passengers"))) return flightRefusal("fail", "PASSENGER_REPEATED");
        // A child flies with an adult, on a flight that takes children; an infant is not booked here.
        const FlightTravellers travellers = flightTravellersOn(flightPassengers(get("depart_passengers")), date);
        if (travellers.infants > 0) return flightRefusal("fail", "PASSENGER_INVALID");
        if (travellers.children > 0 && !takesChildren(f)) return flightRefusal("fail", "CHILD_NOT_SUPPORTED");
        if (travellers.children > 0 && travellers.adults == 0) return flightRefusal("fail", "CHILD_ONLY");
        std::string id = std::to_string(7000000 + store_->nextNumber("flightOrder"));
        // An adult pays the chosen cabin's fare with the fees and taxes, a child the child fare
        // the fares answer names.
        const int64_t cabinFare = flightCabinFare(f, flightCabinOf(get("depart_cabin_id")));
        const int64_t total =
            (cabinFare + integerOf(Value(kFlightFees)) + integerOf(Value(kFlightTaxes))) * travellers.adults +
            (flightChildFare(cabinFare) + integerOf(Value(kFlightChildFees)) + integerOf(Value(kFlightChildTaxes))) *
                travellers.children;
        Value order = Value::dictionary({{"id", Value(integerOf(Value(id)))},
                                         {"flight", flightEntry(f, date)},
                                         {"passengers", Value(get("depart_passengers"))},
                                         {"contact_name", Value(get("depart_contact_name"))},
                                         {"contact_phone", Value(get("depart_contact_phone"))},
                                         {"total_price", Value(std::to_string(total))},
                                         {"pay_status", Value(0)},
                                         {"status", Value("WAIT_PAY")},
                                         {"created", Value(localTime(now()))},
                                         {"coinwell_ids", Value("F" + id)}});
        if (!store_->put("flightOrder", id, owner, order)) return flightRefusal("fail", "SYSTEM_BUSY");
        return flightAnswer(Value::dictionary({{"coinwell_ids", Value("F" + id)}, {"order_id", Value(id)}}));
    }
    if (call == "order/pay" || call == "order/cancel") {
        auto order = store_->record("flightOrder", get("order_id"));
        if (!order || order->owner != owner) return flightRefusal("fail", "PARAM_ERROR");
        Value body = order->body;
        // Only an order waiting for payment is paid (at the cashier, under its number) or cancelled.
        if (textOf(body["status"]) != "WAIT_PAY") return flightRefusal("fail", "ORDER_STATUS_ERROR");
        // An unpaid order whose flight has left is closed: nothing to pay.
        if (call == "order/pay" && orderedFlightHasLeft(body)) return flightRefusal("fail", "FLIGHT_DEPARTED");
        if (call == "order/pay") return flightAnswer(Value::dictionary({{"coinwell_ids", body["coinwell_ids"]}}));
        body.setObjectForKey(Value("CLOSED"), "status");
        (void)store_->put("flightOrder", order->id, owner, body);
        return jsonAnswer(Value::dictionary({{"status", Value("ok")}}));
    }
    if (call == "orders") {
        auto records = store_->records("flightOrder", owner);
        std::reverse(records.begin(), records.end());
        int64_t rows = std::clamp<int64_t>(integerOf(Value(get("rows_per_number")), 5), 1, 50);
        // Pages count from 1, as the order list asks them (a page below 1 is the first).
        int64_t page = std::max<int64_t>(1, integerOf(Value(get("page_number")), 1));
        Value orders = Value::array();
        for (size_t i = size_t((page - 1) * rows); i < records.size() && orders.count() < size_t(rows); ++i)
            orders.addObject(listedOrder(records[i].body));
        bool more = size_t(page * rows) < records.size();
        return flightAnswer(Value::dictionary({{"orders", orders}, {"next_page", Value(more)}}));
    }
    if (call == "passengers" || call == "relations/list" || call == "airlines") {
        Value list = Value::array();
        for (auto& p : store_->records("passenger", owner)) list.addObject(p.body);
        if (call == "relations/list") {
            // The contact persons of the user's flight orders, newest first, each name and phone once.
            Value relations = Value::array();
            std::set<std::pair<std::string, std::string>> seen;
            auto orders = store_->records("flightOrder", owner);
            for (auto it = orders.rbegin(); it != orders.rend(); ++it) {
                std::string name = textOf(it->body["contact_name"]), phone = textOf(it->body["contact_phone"]);
                if ((name.empty() && phone.empty()) || !seen.insert({name, phone}).second) continue;
                relations.addObject(
                    Value::dictionary({{"relation_name", Value(name)}, {"relation_phone", Value(phone)}}));
            }
            return flightAnswer(Value::dictionary({{"relations", relations}}));
        }
        if (call == "airlines") return flightAnswer(Value::dictionary({{"airlines", Value::array()}}));
        return flightAnswer(Value::dictionary({{"passengers", list}}));
    }
    if (call == "passenger/add") {
        if (get("name").empty() || get("certificate_id").empty()) return flightRefusal("fail", "PARAM_ERROR");
        Value fields = Value::dictionary();
        for (const char* key : {"name", "certificate_type", "certificate_id", "birthday", "type"})
            fields.setObjectForKey(Value(get(key)), key);
        Value passenger = storePassenger(owner, fields);
        if (passenger.isNil()) return flightRefusal("fail", "SYSTEM_BUSY");
        return flightAnswer(passenger);
    }
    if (call == "delete_passenger") {
        (void)store_->remove("passenger", owner + ":" + get("id"));
        return flightAnswer(Value::dictionary());
    }
    if (call == "airline/create" || call == "airline/remove") return flightAnswer(Value::dictionary());
    return TestHTTPResponse::text("not found", 404);
}

Value LocalMarketplace::storePassenger(const std::string& owner, const Value& fields) {
    // One certificate is one kept traveller: kept again (however it is typed), it is the one
    // kept before, under his id, with what was given now.
    std::string id;
    const std::string key = flightCertificateKey(textOf(fields["certificate_type"]), textOf(fields["certificate_id"]));
    for (const auto& kept : store_->records("passenger", owner))
        if (!key.empty() &&
            flightCertificateKey(textOf(kept.body["certificate_type"]), textOf(kept.body["certificate_id"])) == key)
            id = textOf(kept.body["id"]);
    if (id.empty()) id = std::to_string(store_->nextNumber("passenger"));
    Value passenger = Value::dictionary({{"id", Value(id)}});
    for (const char* key : {"name", "certificate_type", "certificate_id", "birthday", "type"})
        passenger.setObjectForKey(Value(textOf(fields[key])), key);
    if (!store_->put("passenger", owner + ":" + id, owner, passenger)) return Value();
    return passenger;
}

Result<std::string> LocalMarketplace::keepPassenger(const std::string& nick, const std::string& name,
                                                    const std::string& residentId, const std::string& birthday) {
    if (Status prepared = prepare(); !prepared) return prepared.error();
    Value user = MarketplaceLogin::userNamed(*this, nick);
    if (user.isNil()) return NSError::make("LocalMarketplace", 20, "no user " + nick);
    Value passenger = storePassenger(textOf(user["userId"]),
                                     Value::dictionary({{"name", Value(name)},
                                                        {"certificate_type", Value("0")},
                                                        {"certificate_id", Value(residentId)},
                                                        {"birthday", Value(birthday)},
                                                        {"type", Value("0")}}));
    if (passenger.isNil()) return NSError::make("LocalMarketplace", 21, "cannot keep the passenger");
    return textOf(passenger["id"]);
}

namespace {

// The buyer's flight order waiting for payment under its cashier number ("F" and the order's id).
std::optional<MarketplaceStore::Record> waitingFlightOrderOf(const MarketplaceStore& store, const std::string& number,
                                                            const std::string& owner) {
    if (number.rfind('F', 0) != 0) return std::nullopt;
    auto order = store.record("flightOrder", number.substr(1));
    if (!order || order->owner != owner || textOf(order->body["status"]) != "WAIT_PAY") return std::nullopt;
    if (orderedFlightHasLeft(order->body)) return std::nullopt;  // closed with its flight
    return order;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> LocalMarketplace::flightOrderAtCashier(const std::string& number,
                                                                                         const std::string& owner) const {
    auto order = waitingFlightOrderOf(*store_, number, owner);
    if (!order) return std::nullopt;
    const Value& flight = order->body["flight"];
    return std::make_pair("机票 " + textOf(flight["flight_name"]) + " " + textOf(flight["depart_time"]),
                          textOf(order->body["total_price"]));
}

bool LocalMarketplace::payFlightOrderAtCashier(const std::string& number, const std::string& owner) {
    auto order = waitingFlightOrderOf(*store_, number, owner);
    if (!order) return false;
    Value body = order->body;
    body.setObjectForKey(Value(1), "pay_status");
    body.setObjectForKey(Value("PAID"), "status");
    return bool(store_->put("flightOrder", order->id, owner, body));
}
