/*
 * Holds only the class implementation macro for DeviceTokenDataRequest; its behaviour is in the
 * header.
 */
#include "XQMessengerKit/DataService/WebService/DeviceTokenDataRequest.h"

QD_IMPLEMENT_CLASS(DeviceTokenDataRequest)
