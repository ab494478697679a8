/*
 * Loads the brand tag document from the global-shopping host through the shared tag-document
 * loader and reads its category and country groups. Each group becomes a grid of buttons, and
 * every choice is reported as the chosen tag plus a list URL. catId_ and countryId_ hold the
 * current filter; both go into each URL. A button's tag tells its group apart: categories use tags
 * from 0, countries use tags from kCountryTagBase. getBrandTags leads to requestDidFinishLoad and
 * then addBrandTags, which reports the first category; later taps arrive at tagClicked.
 */
#include "Libraries/QDPageKit/QDBrandTagView.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "Libraries/QDPageKit/QDTagPanel.h"
#include "Libraries/QDSDK/Classes/Models/QDGlobalBrand.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDBrandTagView, b) {
    using T = QDBrandTagView;
    b.readonlyProperty("catId", &T::catId);
    b.readonlyProperty("countryId", &T::countryId);
    b.selector("getBrandTags", &T::getBrandTags);
    b.selector("reloadIfNeeded", &T::reloadIfNeeded);
    // "tagClicked:" must match the selector string given to every tag button.
    b.selector("tagClicked:", &T::tagClicked);
}

namespace {

constexpr const char* kGlobalShoppingHostKey = "hosts.globalShoppingBaseURL";
constexpr const char* kBrandTagDocumentPath = "/mobile/brand_tag.htm?_input_charset=utf-8";
// "{$pageNo$}" and "{$pageSize$}" stay in the URL as template parts for later substitution; tid
// takes the country id and mid the category id, in that argument order.
constexpr const char* kBrandListDataFormat =
    "%s/mobile/brand_info.htm?p={$pageNo$}&n={$pageSize$}&tid=%d&mid=%d&_input_charset=utf-8";
constexpr double kBrandCategoryX = 16, kBrandCategoryStep = 104, kBrandCategoryWidth = 96;
// Country buttons start at x 448, 72 apart and 64 wide, again leaving an 8-point gap.
constexpr double kBrandCountryX = 448, kBrandCountryStep = 72, kBrandCountryWidth = 64;
constexpr double kBrandHeadingY = 8, kBrandHeadingWidth = 96, kBrandTagHeight = 32, kBrandFirstLineY = 40;

std::string globalShoppingBaseURL() { return Configuration::stringForKeyPath(kGlobalShoppingHostKey); }

// The tags of a group of the document.
std::vector<std::shared_ptr<QDGlobalBrand>> brandTagGroup(const Value& data, const char* key) {
    // When data is not a dictionary, an empty Value is passed in place of the group.
    return QDModel::modelArrayWithJSON<QDGlobalBrand>(data.isDictionary() ? data[key] : Value());
}

// A tag without an id counts as 0, the same value as "no filter".
int brandTagIdOf(const QDGlobalBrand& tag) { return tag.tagId ? int(tag.tagId->longLongValue()) : 0; }

}  // namespace

QDBrandTagView::QDBrandTagView(const CGRect& frame) : UIView(frame) { setBackgroundColor(UIColor::clearColor()); }

std::string QDBrandTagView::brandTagDocumentURL() { return globalShoppingBaseURL() + kBrandTagDocumentPath; }

std::string QDBrandTagView::brandListDataURL(int countryId, int catId) {
    const std::string base = globalShoppingBaseURL();
    // The 128 extra bytes hold the format's 81 fixed characters, two ints of at most 11 characters
    // each and the terminator.
    std::vector<char> text(base.size() + 128);
    std::snprintf(text.data(), text.size(), kBrandListDataFormat, base.c_str(), countryId, catId);
    return text.data();
}

const std::shared_ptr<URLRequest>& QDBrandTagView::brandTagRequest() {
    return load_.request(brandTagDocumentURL(), std::shared_ptr<URLRequestDelegate>(self<QDBrandTagView>(), this));
}

void QDBrandTagView::getBrandTags() {
    // load_.wantsLoad() decides whether a request goes out.
    if (load_.wantsLoad()) brandTagRequest()->send();
}

void QDBrandTagView::reloadIfNeeded() {
    // Only a view that has loaded once and is outdated reloads here.
    if (isLoaded() && isOutdated()) getBrandTags();
}

void QDBrandTagView::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    const Value document = load_.finish(*request);
    // A failed or unreadable document keeps the present groups and buttons, and no one is told.
    if (document.isNil()) return;
    const Value data = document["data"];
    catGroup_ = brandTagGroup(data, "cat_group");
    countryGroup_ = brandTagGroup(data, "country_group");
    addBrandTags();
}

void QDBrandTagView::addBrandTags() {
    // The loop runs over a copy of the subviews because each removal changes the live list.
    for (auto subviews = this->subviews(); auto& subview : subviews) subview->removeFromSuperview();
    addSubview(QDTagPanel::headingLabel("分类", CGRectMake(kBrandCategoryX, kBrandHeadingY, kBrandHeadingWidth, kBrandTagHeight)));
    addSubview(QDTagPanel::headingLabel("国家", CGRectMake(kBrandCountryX, kBrandHeadingY, kBrandHeadingWidth, kBrandTagHeight)));
    const auto makeButtons = [&](const std::vector<std::shared_ptr<QDGlobalBrand>>& group, double x0, double step,
                                 double width, int tagBase) {
        std::vector<std::shared_ptr<UIButton>> buttons;
        for (size_t i = 0; i < group.size(); ++i) {
            const size_t line = i / kTagsPerLine, column = i % kTagsPerLine;
            const CGRect frame =
                CGRectMake(x0 + step * double(column), kBrandFirstLineY + kTagLineHeight * double(line), width, kBrandTagHeight);
            auto button = UIButtonQDAdditions::initBrandButtonWithFrameTitleSelectorDelegateSelectedImage(
                frame, group[i]->tagChineseName.value_or(""), "tagClicked:", this, QDTagPanel::kSelectedBrandTagImageName);
            // tagBase + index lets tagClicked tell the group and the position from the tag alone.
            button->setTag(tagBase + int64_t(i));
            addSubview(button);
            buttons.push_back(std::move(button));
        }
        return buttons;
    };
    catButtonArray_ = makeButtons(catGroup_, kBrandCategoryX, kBrandCategoryStep, kBrandCategoryWidth, 0);
    countryButtonArray_ = makeButtons(countryGroup_, kBrandCountryX, kBrandCountryStep, kBrandCountryWidth, kCountryTagBase);

    const size_t longest = std::max(catGroup_.size(), countryGroup_.size());
    // The longer group sets the height, and there is at least one line, so empty groups still
    // leave room for both headings.
    const size_t lines = std::max<size_t>(1, (longest + kTagsPerLine - 1) / kTagsPerLine);
    CGRect frame = this->frame();
    frame.size.height = kTagLineHeight * double(lines) + kBrandFirstLineY;
    setFrame(frame);

    // Every build starts from the first category with both ids 0, so that marks and list agree.
    catId_ = countryId_ = 0;
    // With no categories, nothing is marked or reported.
    if (catGroup_.empty()) return;
    selectCatTag(0);
    if (auto* delegate = brandDelegate_.get())
        delegate->didSelectBrandTagBrandTagURL(catGroup_.front(), brandListDataURL(countryId_, catId_));
}

void QDBrandTagView::selectCatTag(int index) {
    // No bounds check: callers pass a checked index, or 0 when the group is not empty.
    QDTagPanel::markButtons(catButtonArray_, size_t(index), QDTagPanel::kSelectedBrandTagImageName);
}

void QDBrandTagView::selectCountryTag(int index) {
    // kNoCountryTag becomes SIZE_MAX, which no position in the array can equal.
    QDTagPanel::markButtons(countryButtonArray_, index == kNoCountryTag ? SIZE_MAX : size_t(index),
                            QDTagPanel::kSelectedBrandTagImageName);
}

void QDBrandTagView::tagClicked(const std::shared_ptr<NSObject>& sender) {
    auto button = std::dynamic_pointer_cast<UIButton>(sender);
    if (!button) return;
    const int64_t tag = button->tag();
    std::shared_ptr<QDGlobalBrand> chosen;
    // A category tap clears the country marks and resets the country id. A country tap keeps the
    // current category, so the two filters combine.
    if (tag >= 0 && tag < kCountryTagBase) {
        if (size_t(tag) >= catGroup_.size()) return;
        chosen = catGroup_[size_t(tag)];
        selectCatTag(int(tag));
        selectCountryTag(kNoCountryTag);
        catId_ = brandTagIdOf(*chosen);
        countryId_ = 0;
    } else {
        // Negative tags land here too and are rejected because the index comes out below 0.
        const int64_t index = tag - kCountryTagBase;
        if (index < 0 || size_t(index) >= countryGroup_.size()) return;
        chosen = countryGroup_[size_t(index)];
        selectCountryTag(int(index));
        countryId_ = brandTagIdOf(*chosen);
    }
    // The URL joins the current country and category ids, for example tid=0 with the chosen
    // category's id after a category tap.
    if (auto* delegate = brandDelegate_.get()) delegate->didSelectBrandTagBrandTagURL(chosen, brandListDataURL(countryId_, catId_));
}
