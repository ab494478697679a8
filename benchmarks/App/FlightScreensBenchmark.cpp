// The flight screens that build many views at once, opened in the application's window
// beside the placeholder screen's frame (AppFrames.h):
// - the departure date picker: the panel of 13 month grids (about 400 day buttons) made
//   for the form's date, placed beside the form and drawn in one frame;
// - the result list of 200 flights: a search answered by a loopback server playing the
//   flight API, read, filtered, sorted and shown (one section a flight) and drawn in one
//   frame. It crosses the action framework's threads and the socket, so it is measured
//   in real time.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "AppFrames.h"
#include "PeerRatio.h"
#include "Libraries/QDTrip/Common/API/CommonUtility.h"
#include "Libraries/QDTrip/Common/API/QDTripCore.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSearchResultViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectDateView.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIViewController.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

namespace {

using namespace app_frames;

constexpr int kFlights = 200;
constexpr double kFlightWaitSeconds = 30;

// 200 flights of one day, 06:00 to 22:35, of five airlines, as the search answers them.
std::string flightSearchAnswer() {
    const char* airlines[] = {"CA", "MU", "CZ", "HU", "ZH"};
    std::string list;
    for (int i = 0; i < kFlights; ++i) {
        const char* airline = airlines[i % 5];
        char hour[8];
        std::snprintf(hour, sizeof hour, "%02d:%02d", 6 + i / 12, (i % 12) * 5);
        list += std::string(i ? "," : "") + R"({"flight_name": ")" + airline + std::to_string(1500 + i) +
                R"(", "airline_code": ")" + airline + R"(", "depart_time": "2013-05-01 )" + hour +
                R"(", "depart_hour": ")" + hour + R"(", "arrive_time": "2013-05-01 23:50", "price": )" +
                std::to_string(480 + (i * 37) % 900) +
                R"(, "discount": 7, "flight_size": "320", "depart_airport_name": "首都机场", "arrive_airport_name": "萧山机场", "left_number": "A", "is_stop": 0})";
    }
    return R"({"status": "ok", "results": {"flights": [)" + list + "]}}";
}

std::string flightCalendarAnswer() {
    std::string days;
    for (int d = 1; d <= 30; ++d) {
        char date[16];
        std::snprintf(date, sizeof date, "2013-05-%02d", d);
        days += std::string(d > 1 ? "," : "") + R"({"depart_date": ")" + date + R"(", "price": )" +
                std::to_string(500 + (d * 53) % 400) + "}";
    }
    return R"({"status": "ok", "results": {"thirty_day_flights": [)" + days + "]}}";
}

// The flight API on loopback, and the flight module pointed at it.
struct FlightAPI {
    TestHTTPServer server;
    FlightAPI() {
        server.setRecordsRequests(false);
        server.setFallback([search = flightSearchAnswer(), calendar = flightCalendarAnswer()](const TestHTTPRequest& r) {
            if (r.path == "/api/ticket/search") return TestHTTPResponse::json(search);
            if (r.path == "/api/ticket/onsale/price_calendar") return TestHTTPResponse::json(calendar);
            return TestHTTPResponse::text("no route", 404);
        });
        Configuration::setOverride("keys.flightAppKey", Value("12345678"));
        Configuration::setOverride("secrets.flightAppSecret", Value("Sec"));
        Configuration::setOverride("hosts.flightApi", Value("127.0.0.1:" + std::to_string(server.port())));
        QDTripCore::getInstance();
    }
};

void BM_FlightDatePickerOpen(benchmark::State& state) {
    show(placeholder());
    UIView& root = *placeholder()->view();
    const CGRect beside = CGRectMake(256, 0, 320, root.bounds().size.height);
    const std::string tomorrow = CommonUtility::dateToString(Date{NSDateNow().timeIntervalSince1970 + 86400});
    for (int warm = 0; warm < 3; ++warm) ScreenRenderer::renderFrame();
    std::shared_ptr<QDFlightSelectDateView> panel;
    for (auto _ : state) {
        if (panel) {
            state.PauseTiming();
            panel->removeFromSuperview();
            panel.reset();
            NSRunLoop::mainRunLoop()->runUntilIdle();
            state.ResumeTiming();
        }
        panel = std::make_shared<QDFlightSelectDateView>(beside);
        panel->setSelectDate(tomorrow);
        root.addSubview(panel);
        ScreenRenderer::renderFrameIfChanged();
    }
    savePicture("flight-date-picker");
    if (panel) panel->removeFromSuperview();
}
BENCHMARK(BM_FlightDatePickerOpen)->Unit(benchmark::kMillisecond);

void BM_FlightResultList200(benchmark::State& state) {
    static FlightAPI api;
    auto page = std::dynamic_pointer_cast<QDFlightSearchResultViewController>(
        NSObjectCreateByName("QDFlightSearchResultViewController", QDTripViewController::staticClass()));
    if (!page) return state.SkipWithError("no result page");
    page->setMetadataWithkey(
        Value::dictionary({{"depart_city_name", "北京"}, {"arrive_city_name", "杭州"}, {"depart_dates", "2013-05-01"}}),
        "enter");
    show(page);
    auto list = page->contentController();
    auto answered = [&] { return !list->isSearching() && !list->isLoadingPrices(); };
    if (!NSRunLoop::mainRunLoop()->runUntil(answered, kFlightWaitSeconds)) return state.SkipWithError("no answer");
    for (int warm = 0; warm < 3; ++warm) ScreenRenderer::renderFrame();
    for (auto _ : state) {
        // The same route and day searched again (as a picked day or a refresh does): the
        // list empties, asks, and shows the answer.
        list->updateSearchCondition(list->searchCondition());
        if (!NSRunLoop::mainRunLoop()->runUntil(answered, kFlightWaitSeconds)) return state.SkipWithError("no answer");
        ScreenRenderer::renderFrameIfChanged();
    }
    if (list->displayFlightInfoArray().count() != size_t(kFlights)) state.SkipWithError("the flights were not shown");
    savePicture("flight-results");
    show(placeholder());
}
BENCHMARK(BM_FlightResultList200)->UseRealTime()->Unit(benchmark::kMillisecond);

QD_PEER_RATIO("flight date picker opened and drawn", "BM_FlightDatePickerOpen", "placeholder screen",
              "BM_PlaceholderFrame", 80);
QD_PEER_RATIO("flight results (200) searched on loopback and drawn", "BM_FlightResultList200", "placeholder screen",
              "BM_PlaceholderFrame", 80);

}  // namespace
