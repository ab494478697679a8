// The business parameters the address models send: texts, a missing one as "".
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "Libraries/QDSDK/Classes/KAPIRequest.h"

namespace QDAddressRequestParams {

inline void add(KAPIRequest& request,
                std::initializer_list<std::pair<const char*, const std::optional<std::string>*>> params) {
    for (const auto& [key, value] : params) request.addParam(*value ? Value(**value) : Value(), key);
}

}  // namespace QDAddressRequestParams
