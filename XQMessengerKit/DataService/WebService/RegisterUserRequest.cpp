/*
 * Only the class implementation macro lives here; the POST registration request is defined inline
 * in its header.
 */
#include "XQMessengerKit/DataService/WebService/RegisterUserRequest.h"

QD_IMPLEMENT_CLASS(RegisterUserRequest)
