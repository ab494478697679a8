/*
 * Keeps each answer's bytes as they came, replacing earlier ones, and never fails.
 */
#include "Platform/TableFramework/Network/URLDataResponse.h"

QD_IMPLEMENT_CLASS(URLDataResponse)

std::shared_ptr<NSError> URLDataResponse::requestProcessResponseData(URLRequest&, const Bytes& data) {
    data_ = data;
    return nullptr;
}
