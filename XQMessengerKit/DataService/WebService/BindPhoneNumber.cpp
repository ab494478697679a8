/*
 * Holds only the class implementation macro for BindPhoneNumber; its behaviour is in the header.
 */
#include "XQMessengerKit/DataService/WebService/BindPhoneNumber.h"

QD_IMPLEMENT_CLASS(BindPhoneNumber)
