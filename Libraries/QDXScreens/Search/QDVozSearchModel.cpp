/*
 * Builds the page URL from the configured host, and accepts a reply only when data.searchList is
 * an array.
 */
#include "QDVozSearchModel.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"

QD_REGISTER_CLASS(QDVozSearchModel, b) { b.readonlyProperty("hotKeyword", &QDVozSearchModel::hotKeyword); }

void QDVozSearchModel::loadMore(unsigned, bool) {
    if (isLoading() || isLoaded()) return;
    sendPlainRequest(NSString::stringWithFormat(kPageURLFormat, Configuration::stringForKeyPath(kHostKeyPath)));
}

bool QDVozSearchModel::readAnswer(const std::string& body) {
    auto page = JSON::parse(body);
    // A body that does not parse gives an empty Value, which fails the array check just like a
    // missing list.
    Value list = page ? (*page)["data"]["searchList"] : Value();
    if (!list.isArray()) return false;
    hotKeyword_ = list;
    return true;
}
