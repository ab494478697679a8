/*
 * Extends the page table screen for the tablet. Every page URL passes through
 * SystemHelper::tmsURL, and the table is a QDXPageTableView. An outdated or failed page is
 * reloaded when the app returns to the foreground while the screen is visible. Page enter and
 * leave are recorded manually, once per appearance, and only after a page has been shown. A title
 * header is built and moved into the table's header layout when the screen is not the root of its
 * navigation stack. On material item list pages the sort order is rewritten into the data request
 * inside the page URL.
 */
#include "Libraries/QDPageKit/QDXPageTableViewController.h"

#include "Libraries/QDPageKit/QDLinerLayout.h"
#include "Libraries/QDPageKit/QDPageModel.h"
#include "Libraries/QDPageKit/QDPageParsing.h"
#include "Libraries/QDPageKit/QDPageTable.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Libraries/QDPageKit/QDXPageTableView.h"
#include "Libraries/QDPageKit/QDXPageTitleView.h"
#include "Libraries/QDSDK/Classes/NSString+QueryString.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDContainer.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDNavigationController.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/UIApplication.h"

QD_REGISTER_CLASS(QDXPageTableViewController, b) {
    using T = QDXPageTableViewController;
    b.initializer("initWithPageURL:", &T::initWithPageURL);
    b.readonlyProperty("userTrackManually", &T::userTrackManually);
    b.readonlyProperty("userTrackEnabled", &T::userTrackEnabled);
    b.readonlyProperty("userTrackEntered", &T::userTrackEntered);
    b.readonlyProperty("userTrackLeaved", &T::userTrackLeaved);
    b.property("defaultSubtitle", &T::defaultSubtitle, &T::setDefaultSubtitle);
    b.readonlyProperty("sortTypeForSUCAIItems", &T::sortTypeForSUCAIItems);
    b.selector("popViewController", &T::popViewController);
    b.selector("autoReloadPageFromBackgroundWhenAppearing", &T::autoReloadPageFromBackgroundWhenAppearing);
    b.selector("enterPage", &T::enterPage);
    b.selector("leavePage", &T::leavePage);
    b.selector("didChangeSUCAIAlbumURLWithSortType:", &T::didChangeSUCAIAlbumURLWithSortType);
}

namespace {

constexpr const char* kSUCAISearchItemsAPI = "com.quenda.wireless.sucai.searchitems";
constexpr const char* kSUCAIGetItemsAPI = "com.quenda.wireless.sucai.getitems";
// Each placeholder appears raw, escaped once (so a dataURL can be parsed as a URL) and escaped
// twice (after the dataURL is encoded again into the outer page query); changeAlbumURLWithSortType
// turns the twice-escaped form back into the once-escaped one.
constexpr const char* kPageSizePlaceholder = "{$pageSize$}";
constexpr const char* kPageNoPlaceholder = "{$pageNo$}";
constexpr const char* kPageSizeEscapedOnce = "%7B%24pageSize%24%7D";
constexpr const char* kPageNoEscapedOnce = "%7B%24pageNo%24%7D";
constexpr const char* kPageSizeEscapedTwice = "%257B%2524pageSize%2524%257D";
constexpr const char* kPageNoEscapedTwice = "%257B%2524pageNo%2524%257D";
constexpr const char* kSortClickPrefix = "Button-Sort";
constexpr int kPageURLDefaultPort = 80;

// A JSON object written as text, or nullopt.
std::optional<Dictionary> deviceTableJSONObject(const Value& text) {
    auto string = text.stringPtr();
    // A value that is not a string, or is empty, unparsable or not an object, gives nullopt.
    if (!string || string->empty()) return std::nullopt;
    auto parsed = JSON::parse(*string);
    if (!parsed.ok() || !parsed.value().isDictionary()) return std::nullopt;
    return *parsed.value().dictionaryPtr();
}

// The "dataURL" of a page URL's "_initialData", its placeholders escaped so that it reads
// as a URL; nullopt without one.
std::optional<std::string> deviceTableDataURL(const Dictionary& initialData) {
    const Value dataURL = initialData.get("dataURL");
    auto text = dataURL.stringPtr();
    if (!text || text->empty()) return std::nullopt;
    // Both placeholders are replaced by their once-escaped forms, so NSURL and the query parser
    // accept the dataURL.
    std::string escaped = NSString::stringByReplacingOccurrencesOfString(*text, kPageSizePlaceholder, kPageSizeEscapedOnce);
    return NSString::stringByReplacingOccurrencesOfString(escaped, kPageNoPlaceholder, kPageNoEscapedOnce);
}

}  // namespace

// Removes every observation of this object, including the foreground observation added by
// observeReturnToForeground.
QDXPageTableViewController::~QDXPageTableViewController() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

std::shared_ptr<QDXPageTableViewController> QDXPageTableViewController::initWithPageURL(const std::string& pageURL) {
    auto controller = std::make_shared<QDXPageTableViewController>();
    controller->initializeWithPageURL(pageURL);
    return controller;
}

void QDXPageTableViewController::initializeWithPageURL(const std::string& pageURL) {
    // initWithPageURL starts observing the foreground at once; subclasses that call only
    // initializePageFields (category, brand map) start observing in loadView.
    initializePageFields(pageURL);
    observeReturnToForeground();
}

void QDXPageTableViewController::initializePageFields(const std::string& pageURL) {
    QDPageTableViewController::initializeWithPageURL(SystemHelper::tmsURL(pageURL));
    // All three tracking flags start false; tracking is switched on only in didShowModel.
    userTrackEnabled_ = userTrackEntered_ = userTrackLeaved_ = false;
    sortTypeForSUCAIItems_ = kDefaultSortType;
}

void QDXPageTableViewController::observeReturnToForeground() {
    // The guard keeps a loadView after initWithPageURL from adding a second observer, which would
    // reload twice per return to the foreground.
    if (observesForeground_) return;
    observesForeground_ = true;
    NSNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        self(), "autoReloadPageFromBackgroundWhenAppearing", UIApplicationWillEnterForegroundNotification, Value());
}

void QDXPageTableViewController::loadView() {
    QDPageTableViewController::loadView();
    observeReturnToForeground();
}

void QDXPageTableViewController::changePageURL(const std::string& pageURL) {
    QDPageTableViewController::changePageURL(SystemHelper::tmsURL(pageURL));
}

std::shared_ptr<UITableView> QDXPageTableViewController::makeTableView(const CGRect& frame, UITableViewStyle style) {
    return std::make_shared<QDXPageTableView>(frame, style);
}

void QDXPageTableViewController::popViewController() {
    if (auto navigation = UIViewControllerQDNavigationController::qdNavigationController(*this))
        UIViewControllerQDContainer::removeSubcontroller(*navigation, self<UIViewController>());
}

void QDXPageTableViewController::autoReloadPageFromBackgroundWhenAppearing() {
    // Runs only while the view is loaded and in a window, and leaves a model that is still loading
    // alone; it reloads a loaded, outdated page or one whose last load failed.
    if (!isViewLoaded() || !view()->window()) return;
    auto& model = pageModel();
    if (!model || model->isLoading()) return;
    if ((model->isLoaded() && model->isOutdated()) || modelError()) reload();
}

// ----- tracking

void QDXPageTableViewController::enterPage() {
    // Enter is recorded at most once per appearance while tracking is enabled; viewDidDisappear
    // clears userTrackEntered_ and viewDidAppear clears userTrackLeaved_, so enter and leave
    // alternate.
    if (!userTrackEnabled_ || userTrackEntered_) return;
    QDXPage::enterManually(Value(self()));
    userTrackEntered_ = true;
}

void QDXPageTableViewController::leavePage() {
    if (!userTrackEnabled_ || userTrackLeaved_) return;
    QDXPage::leaveManually(Value(self()));
    userTrackLeaved_ = true;
}

void QDXPageTableViewController::viewDidAppear(bool animated) {
    QDPageTableViewController::viewDidAppear(animated);
    // Does nothing until a page has been shown; didShowModel enables tracking and calls enterPage
    // then.
    enterPage();
    userTrackLeaved_ = false;
}

void QDXPageTableViewController::viewDidDisappear(bool animated) {
    QDPageTableViewController::viewDidDisappear(animated);
    leavePage();
    userTrackEntered_ = false;
}

void QDXPageTableViewController::modelDidStartLoad(const std::shared_ptr<Model>& model) {
    QDPageTableViewController::modelDidStartLoad(model);
    // Tracking stays off while a page loads; didShowModel switches it on again and records the
    // enter.
    userTrackEnabled_ = false;
}

Value QDXPageTableViewController::dataForUserTrack() const {
    // The page screen's data reads the page model, which its getter may make.
    return Value(const_cast<QDXPageTableViewController*>(this)->QDPageTableViewController::dataForUserTrack());
}

// ----- the title header

void QDXPageTableViewController::addTitleHeaderItemIfNeeded(QDPage& page) {
    // A page that already has a title view item keeps it; moveTitleHeaderIntoTable leaves an empty
    // one, so the header is made only once per page.
    if (page.titleViewItem()) return;
    std::optional<size_t> index;
    if (auto navigation = UIViewControllerQDNavigationController::qdNavigationController(*this)) {
        const auto& stack = navigation->viewControllers();
        // Finds this controller's position in the navigation stack; it stays unset outside a
        // navigation controller.
        for (size_t i = 0; i < stack.size(); ++i)
            if (stack[i].get() == this) index = i;
    }
    std::string title = defaultTitle(), subtitle = defaultSubtitle_;
    if (page.navigationTitle() && !page.navigationTitle()->empty()) title = *page.navigationTitle();
    if (page.navigationSubtitle() && !page.navigationSubtitle()->empty()) subtitle = *page.navigationSubtitle();
    // No header for the root controller (index 0), outside a navigation stack, or when both title
    // and subtitle are empty; a non-empty navigation title or subtitle from the page replaces the
    // default.
    if (!index || *index == 0 || (title.empty() && subtitle.empty())) return;
    Dictionary attributes;
    attributes.set("_width", view()->bounds().size.width);
    attributes.set("_height", kTitleHeaderHeight);
    attributes.set("title", title);
    attributes.set("subtitle", subtitle);
    // The sort control is offered only on material item list pages, preselected with the current
    // sort.
    attributes.set("enableSUCAIItemsSorting", isSUCAIItemListPage());
    attributes.set("currentSUCAIItemsSortType", sortTypeForSUCAIItems_);
    auto item = std::make_shared<QDViewItem>();
    item->setViewClass(std::string(QDXPageTitleView::staticClass()->name));
    item->setViewAttributes(Value(attributes));
    page.setTitleViewItem(item);
}

void QDXPageTableViewController::moveTitleHeaderIntoTable(QDPage& page) {
    auto item = page.titleViewItem();
    // Only a title item whose class is QDXPageTitleView or a subclass, on a page that is a
    // QDPageTable, is moved. The header layout is the view's width by kTitleHeaderHeight.
    if (!item || !item->viewClass()) return;
    Class viewClass = NSClassFromString(*item->viewClass());
    if (!viewClass || !viewClass->isSubclassOfClass(QDXPageTitleView::staticClass())) return;
    auto* table = dynamic_cast<QDPageTable*>(&page);
    if (!table) return;
    Dictionary attributes;
    attributes.set("_width", view()->bounds().size.width);
    attributes.set("_height", kTitleHeaderHeight);
    auto layout = std::make_shared<QDLinerLayout>();
    layout->setViewAttributes(Value(attributes));
    layout->setViewItems({item});
    table->setHeaderLayout(layout);
    // The replacement empty item has no view class, so later calls stop at the check above, and
    // addTitleHeaderItemIfNeeded finds an item and adds no second header.
    page.setTitleViewItem(std::make_shared<QDViewItem>());
}

void QDXPageTableViewController::didShowModel(bool firstTime) {
    auto page = pageModel() ? pageModel()->page() : nullptr;
    // Both header steps run before the base didShowModel, so the base shows a page whose header
    // layout is already set.
    if (page && isViewLoaded()) {
        addTitleHeaderItemIfNeeded(*page);
        moveTitleHeaderIntoTable(*page);
    }
    QDPageTableViewController::didShowModel(firstTime);
    // Tracking is enabled only once a page exists; enterPage then records the enter unless it
    // already did so for this appearance.
    if (page) {
        userTrackEnabled_ = true;
        enterPage();
    }
}

// ----- material lists and their sort

bool QDXPageTableViewController::isSUCAIItemListPage() {
    // Returns false when "_obj_properties" sets "without_sucai_sorting" to true. Otherwise it
    // returns true only when the initial data has a dataURL whose "api" query value, lowercased,
    // is one of the two item list APIs.
    const Dictionary query = QDPageParsing::pageQueryDictionary(pageURL());
    if (auto properties = deviceTableJSONObject(query.get("_obj_properties")))
        if (properties->get("without_sucai_sorting").boolValue()) return false;
    auto initialData = deviceTableJSONObject(query.get("_initialData"));
    auto dataURL = initialData ? deviceTableDataURL(*initialData) : std::nullopt;
    if (!dataURL) return false;
    const Value api = QDPageParsing::pageQueryDictionary(*dataURL).get("api");
    auto name = api.stringPtr();
    if (!name) return false;
    const std::string lower = NSString::lowercaseString(*name);
    return lower == kSUCAISearchItemsAPI || lower == kSUCAIGetItemsAPI;
}

Value QDXPageTableViewController::setValueForKeyToParameters(const Value& value, const std::string& key,
                                                             const Value& parameters) {
    // Returns the parameters unchanged for a nil value, an empty key or non-dictionary parameters;
    // otherwise it returns a copy with the key set, leaving the argument untouched.
    if (value.isNil() || key.empty() || !parameters.isDictionary()) return parameters;
    Dictionary copy = *parameters.dictionaryPtr();
    copy.set(key, value);
    return Value(copy);
}

std::string QDXPageTableViewController::setQueryParametersForURL(const Dictionary& parameters, const std::string& url) {
    auto parsed = NSURL::URLWithString(url);
    if (!parsed || parsed->scheme().empty() || parsed->host().empty()) return {};
    std::string result = parsed->scheme() + "://" + parsed->host();
    if (parsed->port() && *parsed->port() != kPageURLDefaultPort) result += ":" + std::to_string(*parsed->port());
    result += parsed->percentEncodedPath();
    if (!parameters.empty())
        result += (result.find('?') == std::string::npos ? "?" : "&") + QueryString::queryStringFromParams(parameters);
    return result;
}

std::string QDXPageTableViewController::changeAlbumURLWithSortType(const std::string& pageURL, const std::string& sortType) {
    // The chain of steps: the page URL's "_initialData" JSON, then its dataURL, then that URL's
    // "data" query JSON, which gets "order" = sortType. That JSON is written back into the data
    // URL's query, the new dataURL goes back into the initial data, and the initial data becomes
    // the page URL's only query key. Any missing step returns the page URL unchanged.
    if (pageURL.empty() || sortType.empty()) return pageURL;
    auto initialData = deviceTableJSONObject(QDPageParsing::pageQueryDictionary(pageURL).get("_initialData"));
    auto dataURL = initialData ? deviceTableDataURL(*initialData) : std::nullopt;
    if (!dataURL) return pageURL;
    const Dictionary dataQuery = QDPageParsing::pageQueryDictionary(*dataURL);
    auto data = deviceTableJSONObject(dataQuery.get("data"));
    if (!data) return pageURL;

    const Value newData = setValueForKeyToParameters(Value(sortType), "order", Value(*data));
    const Value newDataQuery = setValueForKeyToParameters(Value(JSON::write(newData)), "data", Value(dataQuery));
    // newDataQuery is a dictionary here, since dataQuery was one and setValueForKeyToParameters
    // keeps that kind.
    const std::string newDataURL = setQueryParametersForURL(*newDataQuery.dictionaryPtr(), *dataURL);
    if (newDataURL.empty()) return pageURL;
    const Value newInitialData = setValueForKeyToParameters(Value(newDataURL), "dataURL", Value(*initialData));
    Dictionary pageQuery;
    pageQuery.set("_initialData", JSON::write(newInitialData));
    std::string result = setQueryParametersForURL(pageQuery, pageURL);
    if (result.empty()) return pageURL;
    // Writing the dataURL into the outer query escapes its placeholders a second time; they are
    // turned back into the once-escaped form that deviceTableDataURL produces.
    result = NSString::stringByReplacingOccurrencesOfString(result, kPageSizeEscapedTwice, kPageSizeEscapedOnce);
    return NSString::stringByReplacingOccurrencesOfString(result, kPageNoEscapedTwice, kPageNoEscapedOnce);
}

void QDXPageTableViewController::didChangeSUCAIAlbumURLWithSortType(const std::string& sortType) {
    QDXPage::ctrlClickedOnPage(kSortClickPrefix + sortType, Value(self()));
    // The sort is stored so that the next title header is built with it as its current sort type,
    // and then the page switches to the rewritten URL.
    sortTypeForSUCAIItems_ = sortType;
    changePageURL(changeAlbumURLWithSortType(pageURL(), sortType));
}
