// Pictures and voices uploaded through the messaging web services, served back as sent,
// and the sellers' own voice answer.
#include "Platform/Foundation/Base64.h"
#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

using namespace MarketplaceSupport;

TestHTTPResponse LocalMarketplace::respondUploaded(const TestHTTPRequest& request) {
    std::string name = request.path.substr(std::string(kUploadDirectory).size());
    // A thumbnail's address is the file's with a size suffix ("_160x160.jpg").
    if (auto underscore = name.rfind('_'); underscore != std::string::npos && name.find('x', underscore) != std::string::npos)
        name = name.substr(0, underscore);
    if (name == kSellerVoiceName && !sellerVoice_.empty())
        return TestHTTPResponse::bytes(sellerVoice_, "audio/amr").withHeader("Cache-Control", "max-age=86400");
    auto kept = store_->record("upload", name);
    if (!kept) return TestHTTPResponse::text("not found", 404);
    Bytes bytes = Base64::decode(textOf(kept->body["data"]));
    const bool voice = textOf(kept->body["type"]) == "2";
    return TestHTTPResponse::bytes(std::string(bytes.begin(), bytes.end()), voice ? "audio/amr" : "image/jpeg")
        .withHeader("Cache-Control", "max-age=86400");
}
