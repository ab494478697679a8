/*
 * Implements the item search result list. It drives a lazily created search model and its request
 * from keywords, query URLs, sort buttons and filter panels, and it shows hot-search words under
 * an empty result. Each change to the request goes through searchRequest(), which also pushes the
 * positiveSearch flag into the model. The sort bar is kept in step with the request through an
 * orderBy observer that is registered when the model is created and removed in the destructor. The
 * hot-word model is created on first need and is registered as a delegate, so modelDidFinishLoad
 * and modelDidFailLoadWithError see its loads as well as item loads.
 */
#include "QDXItemSearchViewController.h"

#include <cmath>

#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDExtraViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "QDXItemSearchCategoryViewController.h"
#include "QDXItemSearchDataSource.h"
#include "QDXItemSearchFilterViewController.h"
#include "QDXItemSearchLocationFilterViewController.h"

// Registers three selectors and two properties by name. The hot-word buttons reach
// hotKeywordButtonClicked through its registered selector.
QD_REGISTER_CLASS(QDXItemSearchViewController, b) {
    b.selector("hotKeywordButtonClicked:", &QDXItemSearchViewController::hotKeywordButtonClicked);
    b.selector("configureFromQueryUrl:", &QDXItemSearchViewController::configureFromQueryUrl);
    b.selector("setOrderSegmentStatus", &QDXItemSearchViewController::setOrderSegmentStatus);
    b.property("positiveSearch", &QDXItemSearchViewController::positiveSearch,
               &QDXItemSearchViewController::setPositiveSearch);
    b.property("searchType", &QDXItemSearchViewController::searchType, &QDXItemSearchViewController::setSearchType);
}

namespace {

// Sort code -> tracking control.
constexpr const char* kItemSearchOrderClicks[] = {
    "Page_SearchItemList_Button-Populate", "Page_SearchItemList_Button-Price-Asc",
    "Page_SearchItemList_Button-Price-Desc", "Page_SearchItemList_Button-Credit", "Page_SearchItemList_Button-Sale"};

// Ties a filter key to a request getter and setter (member pointers) and the click recorded when
// the value changes.
struct ItemSearchSwitchFilter {
    const char* key;
    bool (KAPISearchRequest::*get)() const;
    void (KAPISearchRequest::*set)(bool);
    const char* click;
};

// Ties a price filter key to a request getter and setter.
struct ItemSearchPriceFilter {
    const char* key;
    uint32_t (KAPISearchRequest::*get)() const;
    void (KAPISearchRequest::*set)(uint32_t);
};

constexpr const char* kItemSearchPriceClick = "Page_SearchItemList_Button-Price";

// The whole number a price text stands for: its leading number, cut to a whole
// number; nothing below 0 and nothing beyond the request's range.
uint32_t itemSearchPriceValue(double number) {
    // The negated test also sends NaN to 0. Examples: 12.9 gives 12, -3 gives 0, and 5e9 gives
    // UINT32_MAX.
    if (!(number > 0)) return 0;
    if (number >= 4294967295.0) return UINT32_MAX;
    return uint32_t(number);
}

// A search URL's query: pairs split at "&" and "=", both sides percent-decoded.
Value itemSearchQueryParameters(const std::string& url) {
    Dictionary parameters;
    const size_t mark = url.find('?');
    // A URL with no "?" gives an empty dictionary.
    if (mark == std::string::npos) return Value(std::move(parameters));
    std::string query = url.substr(mark + 1);
    if (const size_t fragment = query.find('#'); fragment != std::string::npos) query.resize(fragment);
    size_t start = 0;
    // The <= lets a trailing empty piece be visited. An empty query yields one empty pair, which
    // is skipped.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        const size_t equals = pair.find('=');
        // A pair is kept only if it has exactly one "=". For example, "a" and "a=b=c" are dropped,
        // while "a=" gives an empty value.
        if (equals != std::string::npos && pair.find('=', equals + 1) == std::string::npos) {
            auto name = NSString::stringByReplacingPercentEscapesUsingEncoding(pair.substr(0, equals), NSUTF8StringEncoding);
            auto value = NSString::stringByReplacingPercentEscapesUsingEncoding(pair.substr(equals + 1), NSUTF8StringEncoding);
            // A pair whose name or value fails to decode is dropped.
            if (name && value) parameters.set(*name, Value(*value));
        }
        start = end + 1;
    }
    return Value(std::move(parameters));
}

}  // namespace

QDXItemSearchViewController::QDXItemSearchViewController(UITableViewStyle style) : QDXItemListViewController(style) {
    // The list starts in grid mode.
    setViewMode(kGridViewMode);
}

QDXItemSearchViewController::~QDXItemSearchViewController() {
    // A token of 0 means no observer was registered, because the model was never created.
    if (searchModel_ && orderObserverToken_) searchModel_->searchRequest()->removeOrderByObserver(orderObserverToken_);
    if (hotSearchModel_) hotSearchModel_->removeDelegate(this);
}

std::string QDXItemSearchViewController::orderClickName(int32_t order) {
    // Codes 0 to 4 index the five tracking names. For example, 2 gives
    // "Page_SearchItemList_Button-Price-Desc".
    return order >= 0 && order < 5 ? kItemSearchOrderClicks[order] : "";
}

std::shared_ptr<QDSDKRequestModel> QDXItemSearchViewController::itemModel() {
    if (!searchModel_) {
        searchModel_ = std::make_shared<QDKAPIItemSearchModel>();
        // itemModel_ is set to the same object, so the base list controller loads the search
        // model.
        itemModel_ = searchModel_;
        orderObserverToken_ = searchModel_->searchRequest()->addOrderByObserver(
            [weak = WeakRef<QDXItemSearchViewController>(this)](int32_t, int32_t) {
                // The lambda holds only a weak reference and does nothing once the controller is
                // gone.
                if (auto self = weak.get()) self->setOrderSegmentStatus();
            });
    }
    return searchModel_;
}

std::shared_ptr<QDXItemListDataSource> QDXItemSearchViewController::newItemDataSource() {
    return std::make_shared<QDXItemSearchDataSource>();
}

std::shared_ptr<QDKAPIItemSearchModel> QDXItemSearchViewController::searchModel() {
    // itemModel() creates the model if needed. The flag is pushed on every call, so a change made
    // after creation still reaches the model.
    itemModel();
    searchModel_->setPositiveSearch(positiveSearch_);
    return searchModel_;
}

const std::shared_ptr<QDVozSearchModel>& QDXItemSearchViewController::hotSearchModel() {
    if (!hotSearchModel_) {
        hotSearchModel_ = std::make_shared<QDVozSearchModel>();
        // This registration is what routes hot-word loads into modelDidFinishLoad.
        hotSearchModel_->addDelegate(self<QDXItemSearchViewController>());
    }
    return hotSearchModel_;
}

void QDXItemSearchViewController::recordClick(const std::string& control) {
    auto split = UIViewControllerQDSplitViewController::qdSplitViewController(*this);
    // The click is recorded on the split screen, or with an empty value when the list is not
    // inside one.
    QDXPage::ctrlClickedOnPage(control, split ? Value(std::static_pointer_cast<NSObject>(split)) : Value());
}

void QDXItemSearchViewController::sortButtonTouchedAtIndex(int index) {
    auto request = searchRequest();
    const auto order = changeOrderToButton(*request, searchModel_->quickOrderTypes(), index);
    // When changeOrderToButton yields no order, nothing is recorded and nothing is reloaded.
    if (!order) return;
    recordClick(orderClickName(*order));
    // The reason is set before reload, so modelDidFinishLoad reports the sort reason for this
    // load.
    contentChangeReason_ = kSortReason;
    reload();
}

void QDXItemSearchViewController::setOrderSegmentStatus() {
    // Before the view loads there is no sort bar. viewDidLoad calls this method again once the bar
    // exists.
    if (!sortBar() || !searchModel_) return;
    showOrderOnSortBar(searchModel_->searchRequest()->orderBy(), searchModel_->quickOrderTypesForSetting());
}

void QDXItemSearchViewController::switchPositionSelected(int index) {
    QDXItemListViewController::switchPositionSelected(index);
    recordClick(index == 0 ? kListClick : kGridClick);
}

void QDXItemSearchViewController::setKeyword(const std::optional<std::string>& keyword) {
    if (keyword == keyword_) return;
    keyword_ = keyword;
    setTitle(keyword.value_or(""));
    auto request = searchRequest();
    // All filters and the order are reset before the new keyword is set, so a new search never
    // inherits the old ones.
    request->resetParams();
    request->setKeyword(keyword);
    if (isOnScreen()) {
        // On screen, the first sort button is applied and highlighted so the bar matches the reset
        // request.
        sortButtonTouchedAtIndex(0);
        if (auto bar = sortBar(); bar && !bar->buttons().empty()) bar->dimAllButtonsExcept(bar->buttons().front().get());
    }
    reload();
}

void QDXItemSearchViewController::configureFromQueryUrl(const std::string& url) {
    const Value parameters = itemSearchQueryParameters(url);
    auto request = searchRequest();
    request->configureWithDictionary(parameters);
    // A URL-configured search counts as initiative.
    searchType_ = kInitiativeSearch;
    const Value title = parameters["title"];
    // A string "title" in the query takes precedence. Otherwise the request's keyword is used, or
    // "" when it has none.
    setTitle(title.isString() ? title.stringValue() : request->keyword().value_or(""));
    reload();
}

void QDXItemSearchViewController::finishFilterWithFrom(const Value& filter, UIViewController* sender) {
    auto request = searchRequest();
    bool changed = false;
    // For text filters, a non-empty string sets the value unless it is already equal. A missing,
    // non-string or empty value clears the filter only if one is set. Only a real change sets
    // changed.
    auto applyText = [&](const char* key, const std::optional<std::string>& current, auto set) {
        const Value value = filter[key];
        const std::string text = value.isString() ? value.stringValue() : std::string();
        if (!text.empty()) {
            if (current == text) return;
            set(text);
        } else {
            if (!current) return;
            set(std::nullopt);
        }
        changed = true;
    };
    // isMemberOfClass matches the exact class only, so a subclass of a panel applies none of its
    // filters.
    if (sender && sender->isMemberOfClass(QDXItemSearchLocationFilterViewController::staticClass())) {
        applyText("location", request->location(), [&](std::optional<std::string> v) { request->setLocation(std::move(v)); });
    } else if (sender && sender->isMemberOfClass(QDXItemSearchCategoryViewController::staticClass())) {
        applyText("category", request->categoryId(),
                  [&](std::optional<std::string> v) { request->setCategoryId(std::move(v)); });
    } else if (sender && sender->isMemberOfClass(QDXItemSearchFilterViewController::staticClass())) {
        auto applySwitch = [&](const ItemSearchSwitchFilter& f) {
            const bool value = filter[f.key].boolValue();
            if (value == ((*request).*f.get)()) return;
            ((*request).*f.set)(value);
            recordClick(f.click);
            changed = true;
        };
        auto applyPrice = [&](const ItemSearchPriceFilter& f) {
            const double value = filter[f.key].doubleValue();
            // Both sides are compared as float. For example, a current price of 100 and a filter
            // value of 100.0 leave the request unchanged and record nothing.
            if (float(value) == float(((*request).*f.get)())) return;
            ((*request).*f.set)(itemSearchPriceValue(value));
            recordClick(kItemSearchPriceClick);
            changed = true;
        };
        // The calls run in a fixed order, so clicks are recorded in that order when several
        // switches change at once.
        applySwitch({"isMall", &KAPISearchRequest::isMall, &KAPISearchRequest::setIsMall, "Page_SearchItemList_Button-Regalo"});
        applySwitch({"isFreeShipping", &KAPISearchRequest::isFreeShipping, &KAPISearchRequest::setIsFreeShipping,
                     "Page_SearchItemList_Button-Freefreight"});
        applyPrice({"startPrice", &KAPISearchRequest::startPrice, &KAPISearchRequest::setStartPrice});
        applyPrice({"endPrice", &KAPISearchRequest::endPrice, &KAPISearchRequest::setEndPrice});
        applySwitch({"isMZK", &KAPISearchRequest::isMZK, &KAPISearchRequest::setIsMZK, "Page_SearchItemList_Button-ISMZK"});
        applySwitch({"isGlobal", &KAPISearchRequest::isGlobal, &KAPISearchRequest::setIsGlobal,
                     "Page_SearchItemList_Button-ISGlobal"});
        applySwitch({"isPrepay", &KAPISearchRequest::isPrepay, &KAPISearchRequest::setIsPrepay,
                     "Page_SearchItemList_Button-ISPrepay"});
    }
    // The panel is dismissed whether or not anything changed.
    if (auto container = UIViewControllerQDExtraViewController::qdExtraViewContainerController(*this))
        container->dismissExtraViewControllerAnimated(true);
    // All changes together cause at most one reload.
    if (changed) reload();
}

void QDXItemSearchViewController::viewDidLoad() {
    QDXItemListViewController::viewDidLoad();
    setOrderSegmentStatus();
}

void QDXItemSearchViewController::viewDidUnload() {
    QDXItemListViewController::viewDidUnload();
    // The hot-word views are dropped with the view, so footerViewForEmpty builds them again.
    hotKeywordView_.reset();
    hotLoadingView_.reset();
}

void QDXItemSearchViewController::didShowModel(bool firstTime) {
    // The count label is filled from the model before the base class shows the model.
    if (countLabel()) countLabel()->setText(NSString::stringWithFormat(kCountFormat, int64_t(searchModel_->totalCount())));
    QDXItemListViewController::didShowModel(firstTime);
}

void QDXItemSearchViewController::showEmpty(bool show) {
    // hotSearchModel() creates the model on first use. Hot words are requested only while none are
    // loaded.
    if (show && hotSearchModel()->hotKeyword().isNil()) {
        hotSearchModel_->loadMore(URLRequestCachePolicyDefault, false);
        showHotLoading(true);  // again, after a failed load
    }
    QDXItemListViewController::showEmpty(show);
}

void QDXItemSearchViewController::showHotLoading(bool show) {
    if (!show) {
        if (hotLoadingView_) hotLoadingView_->removeFromSuperview();
        hotLoadingView_.reset();
        return;
    }
    // No spinner is added until the hot-word view exists, and a second spinner is never added.
    // footerViewForEmpty shows it later in the first case.
    if (!hotKeywordView_ || hotLoadingView_) return;
    hotLoadingView_ = std::make_shared<ActivityLabel>(kHotLoadingFrame, ActivityLabelStyleGray, kHotLoadingText);
    hotKeywordView_->addSubview(hotLoadingView_);
}

std::shared_ptr<UIView> QDXItemSearchViewController::footerViewForEmpty() {
    // The footer is built once and reused until the view unloads.
    if (!hotKeywordView_) {
        hotKeywordView_ = std::make_shared<UIView>(CGRectMake(0, 0, kHotKeywordViewSize.width, kHotKeywordViewSize.height));
        hotKeywordView_->setBackgroundColor(UIColor::clearColor());
        auto line = URLImageResponse::cachedImageForURL(kHotLineImageURL);
        auto lineView = std::make_shared<UIImageView>(
            CGRectMake(0, kHotLineY, kHotKeywordViewSize.width, line ? line->size().height : 0));
        lineView->setImage(line);
        hotKeywordView_->addSubview(lineView);
        if (hotSearchModel()->hotKeyword().isNil()) {
            showHotLoading(true);  // the empty result has just asked for them
        } else {
            addHotKeywordButtons();
        }
    }
    return hotKeywordView_;
}

void QDXItemSearchViewController::addHotKeywordButtons() {
    if (!hotKeywordView_ || !hotSearchModel_) return;
    const Value& words = hotSearchModel_->hotKeyword();
    const size_t count = words.count();
    if (count == 0) return;
    // The words fill two columns top to bottom. Example: with 5 words there are 3 rows; words 0 to
    // 2 go in column 0 and words 3 and 4 in rows 0 and 1 of column 1.
    const size_t rows = (count + 1) / 2;
    const double width = hotKeywordView_->bounds().size.width;
    for (size_t i = 0; i < count; ++i) {
        const double column = double(i / rows), row = double(i % rows);
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        // The two columns are centred as a block. With a width of 520, x is 145 for column 0 and
        // 315 for column 1.
        button->setFrame(CGRectMake((width - kHotColumnsWidth) / 2 + column * kHotButtonSize.width,
                                    kHotButtonsY + row * kHotButtonSize.height, kHotButtonSize.width,
                                    kHotButtonSize.height));
        button->setBackgroundColor(UIColor::clearColor());
        // The tag is the word's index, which hotKeywordButtonClicked uses to find the word.
        button->setTag(int64_t(i));
        auto rank = std::make_shared<UIImageView>(CGRectMake(0, 0, kHotRankSize, kHotRankSize));
        rank->setContentMode(UIViewContentModeCenter);
        rank->setImage(URLImageResponse::cachedImageForURL(NSString::stringWithFormat(kHotRankImageFormat, int64_t(i + 1))));
        rank->setUserInteractionEnabled(false);
        button->addSubview(rank);
        auto label = std::make_shared<UILabel>(CGRectMake(kHotRankSize + kHotLabelGap, 0,
                                                          kHotButtonSize.width - kHotRankSize - kHotLabelGap,
                                                          kHotButtonSize.height));
        label->setBackgroundColor(UIColor::clearColor());
        label->setFont(QDXStyleSheet::globalFont("smallFont"));
        label->setTextColor(QDXStyleSheet::globalColor("light102GrayColor"));
        const Value word = words[i]["key"];
        // A non-string key is shown through its description.
        label->setText(word.isString() ? word.stringValue() : word.description());
        label->setUserInteractionEnabled(false);
        button->addSubview(label);
        button->addTargetActionForControlEvents(this, "hotKeywordButtonClicked:", UIControlEventTouchUpInside);
        hotKeywordView_->addSubview(button);
    }
}

void QDXItemSearchViewController::hotKeywordButtonClicked(const std::shared_ptr<NSObject>& sender) {
    auto button = std::dynamic_pointer_cast<UIView>(sender);
    if (!button || !hotSearchModel_) return;
    const Value& words = hotSearchModel_->hotKeyword();
    const int64_t tag = button->tag();
    // The tag is checked against the current words, which may have been reloaded since the buttons
    // were made.
    if (tag < 0 || size_t(tag) >= words.count()) return;
    const Value word = words[size_t(tag)]["key"];
    if (word.isString()) setKeyword(word.stringValue());
}

void QDXItemSearchViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDXItemListViewController::modelDidFinishLoad(model);
    // A reason set earlier, such as the sort reason, is kept. A load with none set reports the
    // list reason.
    if (!contentChangeReason_) contentChangeReason_ = kListReason;
    auto split = UIViewControllerQDSplitViewController::qdSplitViewController(*this);
    QDXPage::pageContentChangeReason(split ? Value(std::static_pointer_cast<NSObject>(split)) : Value(),
                                     *contentChangeReason_);
    // A finished hot-word load replaces the spinner with the buttons.
    if (model && model == hotSearchModel_) {
        showHotLoading(false);
        addHotKeywordButtons();
    }
}

void QDXItemSearchViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                            const std::shared_ptr<NSError>& error) {
    QDXItemListViewController::modelDidFailLoadWithError(model, error);
    if (model && model == hotSearchModel_) showHotLoading(false);
}
