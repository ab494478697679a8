// Who runs a search chosen in the lists under the search field (the main screen): the
// keyword and the search type (0 items, 1 shops).
#pragma once

#include <string>

class QDSearchDelegate {
public:
    virtual ~QDSearchDelegate() = default;
    virtual void gotoSearchForType(const std::string& keyword, int type) = 0;
};
