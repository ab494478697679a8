/*
 * Only registers the class; the header holds all its behaviour.
 */
#include "XQMessengerKit/DataService/WebService/GetVerificationCodeRequest.h"

QD_IMPLEMENT_CLASS(GetVerificationCodeRequest)
