// The payment kit and hand-off as screen tests want them. Header only (include
// "Support/Payment/QuietPaymentKit.h"; the test links qdx_coinwell): the kit's gateway on
// the test's loopback server refuses the kit's session start quietly, so that the kit
// shows nothing of its own while the orders it was handed stay readable
// (SPForQuendaLib::shareLib()->oderlist()); and the end of a test leaves no payment
// running.
#pragma once

#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Platform/Network/HTTPEngine.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/Configuration.h"
#include "Tools/LoopbackServers/HTTPServer/TestHTTPServer.h"

inline void installQuietPaymentKit(TestHTTPServer& server) {
    server.route("/gateway.do", [](const TestHTTPRequest&) {
        return TestHTTPResponse::json(R"({"data":{"params":{"success":"false","status":"not_pop_type"}}})");
    });
    Configuration::setOverride("hosts.paymentGatewayBaseURL", Value(server.origin()));
    Configuration::setOverride("hosts.paymentCardBaseURL", Value(server.origin()));
    SPForQuendaLib::resetForTesting();
    QDXCoinwellUtility::resetForTesting();
}

// Forgets the hand-off's payment, lets held answers go, waits for the wire to be quiet
// and forgets the kit's session.
inline void endQuietPaymentKit(TestHTTPServer& server, NSRunLoop& main) {
    QDXCoinwellUtility::resetForTesting();
    server.releaseStalled();
    main.runUntil([] { return HTTPEngine::shared().activeTransferCount() == 0; }, 10);
    main.runUntilIdle();
    SPForQuendaLib::resetForTesting();
}
