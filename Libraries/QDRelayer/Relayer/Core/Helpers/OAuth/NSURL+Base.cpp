#include "Libraries/QDRelayer/Relayer/Core/Helpers/OAuth/NSURL+Base.h"

#include "Platform/Foundation/NSURL.h"

namespace OABaseAdditions {

std::string URLStringWithoutQuery(const std::shared_ptr<NSURL>& url) {
    if (!url) return {};
    const std::string& text = url->absoluteString();
    return text.substr(0, text.find('?'));
}

}  // namespace OABaseAdditions
