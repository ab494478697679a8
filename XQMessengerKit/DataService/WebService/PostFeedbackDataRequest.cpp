/*
 * Only the class implementation macro lives here; the request's URL and POST method are defined
 * inline in its header.
 */
#include "XQMessengerKit/DataService/WebService/PostFeedbackDataRequest.h"

QD_IMPLEMENT_CLASS(PostFeedbackDataRequest)
