/*
 * Hands the host's orders, session id and delegate to the process-wide payment controller, which
 * drops any earlier session and starts the new one.
 */
#include "SPLibService.h"

#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"

QD_IMPLEMENT_CLASS(SPLibService)

void SPLibService::initialSPServiceWithOrderWithSessionIDDelegate(SPOrderList orders, std::string sessionId,
                                                                  WeakDelegate<SPForQuendaLibDelegate> delegate) {
    SPForQuendaLib::shareLib()->initialWithOrderWithSessionIDDelegate(std::move(orders), std::move(sessionId),
                                                                      std::move(delegate));
}
