// What the microblog sites were given to post, for walks that share to them.
#include <algorithm>
#include <cstdlib>

#include "Tools/LocalMarketplace/LocalMarketplace.h"
#include "Tools/LocalMarketplace/MarketplaceStore.h"
#include "Tools/LocalMarketplace/MarketplaceSupport.h"

// Collects the site's posts from the store's "post" records whose id begins with the site and ":",
// ordered by the number after that prefix; with no store it returns an empty list.
std::vector<LocalMarketplace::MicroblogPost> LocalMarketplace::microblogPosts(const std::string& site) const {
    std::vector<std::pair<int64_t, MicroblogPost>> numbered;
    if (!store_) return {};
    const std::string prefix = site + ":";
    for (const auto& record : store_->records("post")) {
        if (record.id.rfind(prefix, 0) != 0) continue;
        MicroblogPost post;
        post.userId = record.owner;
        post.text = MarketplaceSupport::textOf(record.body["text"]);
        Value picture = record.body["picture"];
        if (picture.isDictionary()) {
            post.pictureType = MarketplaceSupport::textOf(picture["type"]);
            // A negative byte count becomes 0 before the size_t cast.
            post.pictureBytes = size_t(std::max<int64_t>(0, MarketplaceSupport::integerOf(picture["bytes"])));
        }
        // For site "x", id "x:12" sorts as 12; a tail that isn't a number sorts as 0.
        numbered.emplace_back(std::atoll(record.id.c_str() + prefix.size()), std::move(post));
    }
    // std::sort is not stable, so posts with equal numbers may come out in any order.
    std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<MicroblogPost> posts;
    for (auto& [number, post] : numbered) posts.push_back(std::move(post));
    return posts;
}
