/*
 * Sends the cart query with its two text parameters and turns the answer into seller sections.
 * queryCartListResult reads "CartList" from responseJSON and models its "invalidList" and
 * "validList" entries as QDCartItems. It passes each list separately through
 * generateSectionedDataForList, which groups the lines by seller.
 */
#include "KAPIQueryCartListRequest.h"

#include <map>

#include "Libraries/QDSDK/Classes/QDModel.h"

QD_REGISTER_CLASS(KAPIQueryCartListRequest, b) {
    b.property("from", &KAPIQueryCartListRequest::from, &KAPIQueryCartListRequest::setFrom);
    b.property("cartType", &KAPIQueryCartListRequest::cartType, &KAPIQueryCartListRequest::setCartType);
}

KAPIQueryCartListRequest::KAPIQueryCartListRequest() : KAPIRequest(kMethod) {}

std::vector<std::string> KAPIQueryCartListRequest::requestParamNames() const { return {"from", "cartType"}; }

std::vector<std::shared_ptr<KAPIQueryCartListSection>> KAPIQueryCartListRequest::generateSectionedDataForList(
    const std::vector<std::shared_ptr<QDCartItem>>& lines) {
    std::vector<std::shared_ptr<KAPIQueryCartListSection>> sections;
    // Maps a seller id to the index of its section in sections, so a seller seen again appends to
    // its existing section without a search.
    std::map<std::string, size_t> sectionOfSeller;
    for (auto& line : lines) {
        // Null lines are dropped and create no section.
        if (!line) continue;
        std::string sellerId;
        // A line with no seller, or a seller without user_id, gets the empty id. All such lines
        // share one section, whose shopOwner is the first such line's seller.
        if (line->seller && line->seller->user_id) sellerId = line->seller->user_id->stringValue();
        // emplace leaves an existing key untouched. For example, sellers A, B, A get indexes 0 and
        // 1, and the third line goes to section 0.
        auto [it, isNew] = sectionOfSeller.emplace(sellerId, sections.size());
        if (isNew) {
            auto section = std::make_shared<KAPIQueryCartListSection>();
            section->shopOwner = line->seller;
            sections.push_back(std::move(section));
        }
        sections[it->second]->cartItems.push_back(line);
    }
    return sections;
}

std::shared_ptr<KAPIQueryCartListResult> KAPIQueryCartListRequest::queryCartListResult() const {
    auto result = std::make_shared<KAPIQueryCartListResult>();
    Value list = responseJSON()["CartList"];
    result->invalidItemSections = generateSectionedDataForList(QDModel::modelArrayWithJSON<QDCartItem>(list["invalidList"]));
    result->validItemSections = generateSectionedDataForList(QDModel::modelArrayWithJSON<QDCartItem>(list["validList"]));
    return result;
}
