// Exchanges the local marketplace's tests share: a plain request to one of its web hosts, and a
// flight action sent through the client's flight module.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "Libraries/QDTrip/Common/API/QDFlightModule.h"
#include "Libraries/QDTrip/Common/API/QDTripCore.h"
#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Network/HTTPRequest.h"
#include "Platform/RunLoop/NSRunLoop.h"

namespace marketplace_test {

// A GET of the address, or a POST of the URL-encoded form when there is one; answered.
inline std::shared_ptr<HTTPRequest> exchange(const std::string& url, const std::string& form = "") {
    auto request = HTTPRequest::requestWithURL(NSURL::URLWithString(url));
    if (!form.empty()) {
        request->setRequestMethod("POST");
        request->addRequestHeaderValue("Content-Type", "application/x-www-form-urlencoded");
        request->setPostBody(Bytes(form.begin(), form.end()));
    }
    request->startSynchronous();
    return request;
}

// A flight action through the flight module: how it ended ("finish", "failed" or "" when it did
// not) and its table.
inline std::pair<std::string, Value> flightAction(uint32_t id, const Value& parameters) {
    QDTripCore::getInstance();
    auto action = std::make_shared<EasyAction>(QDFlightModule::kModuleID, id);
    action->copyToMetaTableFrom(parameters);
    std::string event;
    Value table;
    EasyCore::getInstace()->pushEasyActionAsyncFinishFailed(
        action, [&](const std::shared_ptr<EasyAction>& a) { event = "finish", table = a->metaTable().copy(); },
        [&](const std::shared_ptr<EasyAction>& a) { event = "failed", table = a->metaTable().copy(); });
    EXPECT_TRUE(NSRunLoop::mainRunLoop()->runUntil([&] { return !event.empty(); }, 10)) << "no answer to " << id;
    return {event, table};
}

}  // namespace marketplace_test
