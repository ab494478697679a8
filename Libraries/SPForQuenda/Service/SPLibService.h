// The payment kit's only entry: the host hands over the orders to pay, its
// gateway session id (empty when there is none) and itself as delegate. Nothing
// is returned; everything the host learns comes through the delegate.
#pragma once

#include <string>

#include "Libraries/SPForQuenda/Service/SPForQuendaLibDelegate.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/WeakDelegate.h"

class SPLibService : public NSObject {
    QD_CLASS(SPLibService, NSObject)
public:
    static void initialSPServiceWithOrderWithSessionIDDelegate(SPOrderList orders, std::string sessionId,
                                                               WeakDelegate<SPForQuendaLibDelegate> delegate);
};
