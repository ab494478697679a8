// What the tag panels above the brand map and the category album pages share: the
// request of their tag document (default cache policy, an hour's cache age, one request
// per panel), when a loaded document is outdated, the JSON object of an answer, their
// heading labels and how a group of tag buttons marks its chosen one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/Value.h"

class UIButton;
class UILabel;
class UITableView;
class UIView;
class URLRequest;
class URLRequestDelegate;
struct CGRect;

namespace QDTagPanel {

inline constexpr double kTagDocumentExpirationAge = 3600;
inline constexpr const char* kSelectedBrandTagImageName = "brand_tag_selected";
inline constexpr const char* kSelectedAlbumTagImageName = "album_tag_selected";

// The load of a panel's tag document: one request, made on first use (the address passed
// through the shell's URL hook), cancelled when the load is released.
class TagDocumentLoad {
public:
    TagDocumentLoad() = default;
    TagDocumentLoad(const TagDocumentLoad&) = delete;
    TagDocumentLoad& operator=(const TagDocumentLoad&) = delete;
    ~TagDocumentLoad();

    const std::shared_ptr<URLRequest>& request(const std::string& url, const std::shared_ptr<URLRequestDelegate>& delegate);
    const std::optional<Date>& loadedTime() const { return loadedTime_; }
    bool isLoading() const;
    bool isLoaded() const { return loadedTime_.has_value(); }
    // Loaded more than an hour ago, or loaded at all when the request has no cache key.
    bool isOutdated() const;
    // No load runs, and nothing is loaded yet or it is outdated.
    bool wantsLoad() const { return !isLoading() && (!isLoaded() || isOutdated()); }
    // Records the answer's time; the JSON object of its UTF-8 text, nil when it is none.
    Value finish(const URLRequest& request);
    // Forgets an answer that gave nothing to show: not loaded, and out of the URL cache, so
    // that the next load asks the network.
    void forget();

private:
    std::shared_ptr<URLRequest> request_;
    URLRequestDelegate* delegate_ = nullptr;
    std::optional<Date> loadedTime_;
};
// A heading in the style sheet's smallSystemFont and light153GrayColor.
std::shared_ptr<UILabel> headingLabel(const std::string& text, const CGRect& frame);
// Every button gets "brand_tag" (stretched) and light34GrayColor; the one at the index
// the selected image and whiteColor. An index outside the group marks none.
void markButtons(const std::vector<std::shared_ptr<UIButton>>& buttons, size_t index, const std::string& selectedImage);
// The page's table keeps its left edge and width and fills the page's view below the panel.
void placeTableBelowPanel(UITableView& table, const UIView& pageView, const UIView& panel);
// The panel taken out and added again, above everything the page shows (the loading overlay).
void bringPanelToFront(UIView& pageView, const std::shared_ptr<UIView>& panel);

}  // namespace QDTagPanel
