/*
 * Holds only the class-implementation macro; the response hooks are declared in the header.
 */
#include "Platform/TableFramework/Network/URLResponse.h"

QD_IMPLEMENT_CLASS(URLResponse)
