/*
 * Supplies the status page address as the host; the request address is that address alone.
 */
#include "XQMessengerKit/DataService/WebService/GetHolloOnlineStatus.h"

#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"

QD_IMPLEMENT_CLASS(GetHolloOnlineStatus)

std::string GetHolloOnlineStatus::getRequestHost() const { return WebServiceAddresses::statusPageURL(); }
