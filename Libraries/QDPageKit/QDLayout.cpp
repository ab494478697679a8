/*
 * Carries out the layout container declared in QDLayout.h: it registers its properties by name,
 * walks up the parentItem chain to find the page and to drop cached fitted sizes, gives subclasses
 * measuring helpers, and builds the view or its placeholder. Data flows view() →
 * dataRequest()->send() → the URLRequestDelegate callbacks, which set isDataLoading_,
 * isDataLoaded_ and dataError_ and call invalidate(). invalidate() then picks showLoading,
 * showError or show. show() rebuilds the layout from layoutContent_ filled with layoutData_, puts
 * the real view into the placeholder's superview, and queues one reload of the enclosing table
 * view on the main run loop.
 */
#include "Libraries/QDPageKit/QDLayout.h"

#include <algorithm>

#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/NSObject+PageView.h"
#include "Libraries/QDPageKit/QDPage.h"
#include "Libraries/QDPageKit/QDPageUtil.h"
#include "Libraries/QDPageKit/QDScreenSize.h"
#include "Libraries/QDPageKit/QDShapeMeasures.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/Network/URLCache.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/TableFramework/Network/URLRequestQueue.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/TableFramework/Views/StyledView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITableView.h"

// The version-gate and element properties are registered before the layout's own, so documents can
// set margins and sizes by the same names on every layout; the size and loading-state properties
// are read-only.
QD_REGISTER_CLASS(QDLayout, b) {
    using T = QDLayout;
    QDPageVersionGates::registerVersionGateProperties(b);
    QDLayoutElement::registerLayoutElementProperties(b);
    b.property("dataURL", &T::dataURL, &T::setDataURL);
    b.property("layoutContent", &T::layoutContent, &T::setLayoutContent);
    b.property("layoutData", &T::layoutData, &T::setLayoutData);
    b.readonlyProperty("fixedWidth", &T::fixedWidth);
    b.readonlyProperty("fixedHeight", &T::fixedHeight);
    b.property("viewAttributes", &T::viewAttributes, &T::setViewAttributes);
    b.property("viewItems", &T::viewItems, &T::setViewItems);
    b.property("backgroundViewItem", &T::backgroundViewItem, &T::setBackgroundViewItem);
    b.property("needLayout", &T::needLayout, &T::setNeedLayout);
    b.readonlyProperty("isViewLoaded", &T::isViewLoaded);
    b.readonlyProperty("isDataLoading", &T::isDataLoading);
    b.readonlyProperty("isDataLoaded", &T::isDataLoaded);
}

namespace {

// Tables that hold a layout whose data has just been shown: each reloads once, at the
// next turn of the main run loop.
std::vector<WeakRef<UITableView>>& layoutTablesToReload() {
    // One function-local list shared by all layouts. Weak references let lock() skip a table that
    // was freed before the run loop turned.
    static std::vector<WeakRef<UITableView>> tables;
    return tables;
}

void reloadLayoutTables() {
    // The list is moved out and then cleared, because a moved-from vector is only valid, not
    // surely empty. A table queued during these reloads therefore starts a new batch with a new
    // post.
    auto tables = std::move(layoutTablesToReload());
    layoutTablesToReload().clear();
    for (auto& table : tables)
        if (auto shown = table.lock()) shown->reloadData();
}

void reloadTableHoldingLayoutView(UIView* view) {
    // Only the nearest UITableView up the superview chain is queued; a view outside any table
    // queues nothing.
    for (UIView* up = view; up; up = up->superviewPointer()) {
        auto* table = dynamic_cast<UITableView*>(up);
        if (!table) continue;
        auto& tables = layoutTablesToReload();
        // Several layouts of one table that finish before the next turn cause a single reload.
        for (auto& pending : tables)
            if (pending == table) return;
        tables.emplace_back(table);
        // Only the first table queued posts the reload; later ones ride on that pending post,
        // since reloadLayoutTables empties the whole list.
        if (tables.size() == 1) NSRunLoop::mainRunLoop()->post(reloadLayoutTables);
        return;
    }
}

}  // namespace

// Until a holder offers room, "fill_parent" resolves to the screen width or height.
QDLayout::QDLayout() { setContextSize(CGSizeMake(QDScreenWidth(), QDScreenHeight())); }

// The request holds this layout as its delegate (requestWithURLDelegate), so it is detached and
// cancelled before the layout goes away.
QDLayout::~QDLayout() { cancelDataRequest(); }

std::shared_ptr<QDPage> QDLayout::page() const {
    // The walk goes through objects implementing QDNeedSetDashAttributesProtocol; any other object
    // ends it with nullptr. The const_cast only lets the walk start at this in a const method.
    for (NSObject* object = const_cast<QDLayout*>(this); object;) {
        if (auto* found = dynamic_cast<QDPage*>(object))
            return std::static_pointer_cast<QDPage>(found->weak_from_this().lock());
        auto* linked = dynamic_cast<QDNeedSetDashAttributesProtocol*>(object);
        object = linked ? linked->parentItem() : nullptr;
    }
    return nullptr;
}

void QDLayout::setDataURL(const std::optional<std::string>& url) {
    // A nullopt URL also returns here, so this setter cannot clear the URL.
    if (!url || url->empty() || url == dataURL_) return;
    dataURL_ = url;
    measuringChanged();
    // The old request is cancelled and then dropped, so dataRequest() builds one for the new URL.
    // The reset flags let the next view() send it.
    cancelDataRequest();
    isDataLoading_ = false;
    isDataLoaded_ = false;
    dataRequest_ = nullptr;
    // Shown means the built view or the placeholder has a superview; otherwise the request waits
    // for the next view().
    if (isShownInView())
        if (auto& request = dataRequest()) request->send();
}

void QDLayout::setLayoutContent(const Value& content) {
    // A value that is neither a JSON object nor nil is ignored, and the old content stays.
    if (!QDPageUtil::isJSONObjectOrNil(content)) return;
    layoutContent_ = content;
    measuringChanged();
}

CGSize QDLayout::fittedSize() {
    // The cache is reused only in the same context: a row measured in 320 × 568 and asked again in
    // 375 × 667 is measured again.
    if (fitted_ && fitted_->context == contextSize()) return fitted_->size;
    // If sizeToFit added to the provisional measure count anywhere in the tree, the size is not
    // cached and the next call measures again.
    const unsigned provisional = QDViewItem::provisionalMeasureCount();
    sizeToFit();
    if (QDViewItem::provisionalMeasureCount() == provisional) fitted_ = FittedSize{contextSize(), size()};
    else fitted_.reset();
    return size();
}

// Uses the same parentItem chain as page(). Objects that are not layouts pass the walk on but have
// nothing to reset.
void QDLayout::forgetFittedSizesUpFrom(NSObject* object) {
    while (object) {
        if (auto* layout = dynamic_cast<QDLayout*>(object)) layout->fitted_.reset();
        auto* linked = dynamic_cast<QDNeedSetDashAttributesProtocol*>(object);
        object = linked ? linked->parentItem() : nullptr;
    }
}

// Reads the raw definition rather than the applied attributes, so it sizes the placeholder before
// data arrives. A "_width" of 100 gives 100, "fill_parent" in a 320-wide context gives 320, and
// any other string gives 0.
CGFloat QDLayout::fixedLength(const char* key, CGFloat contextLength) const {
    auto& content = layoutContent_.dictionaryPtr();
    if (!content) return 0;
    const Value declared = content->get(key);
    if (declared.isNumber() || QDPageUtil::isFillParent(declared))
        return QDPageUtil::declaredLength(declared, contextLength);
    return 0;
}

CGFloat QDLayout::fixedWidth() const { return fixedLength("_width", contextSize().width); }

CGFloat QDLayout::fixedHeight() const { return fixedLength("_height", contextSize().height); }

CGSize QDLayout::declaredSize() const {
    auto& attributes = viewAttributes_.dictionaryPtr();
    const CGSize context = contextSize();
    CGSize declared{};
    if (attributes) {
        declared.width = QDPageUtil::declaredLength(attributes->get("_width"), context.width);
        declared.height = QDPageUtil::declaredLength(attributes->get("_height"), context.height);
    }
    // Each axis falls back on its own: "_width" 200 among the attributes and "_height" 80 only in
    // the raw content give 200 × 80.
    if (declared.width == 0) declared.width = fixedWidth();
    if (declared.height == 0) declared.height = fixedHeight();
    return declared;
}

CGSize QDLayout::workingSizeFor(CGSize declared) const {
    const CGSize context = contextSize();
    // A length that is not positive takes the whole context: 0 × 50 declared in 320 × 568 gives
    // 320 × 50.
    return CGSizeMake(declared.width > 0 ? declared.width : context.width,
                      declared.height > 0 ? declared.height : context.height);
}

QDLayout::MeasuredChildren QDLayout::measureChildrenInRoom(CGSize working) {
    // A working width of 320 with left and right margins of 10 leaves 300 for each child.
    const CGSize room =
        CGSizeMake(working.width - marginLeft() - marginRight(), working.height - marginVoz() - marginBottom());
    MeasuredChildren measured;
    QDShapeMeasures::Scope alikeItems;
    // Unlike the linear layout, every child gets the same room rather than what earlier children
    // left. Children that are not elements are skipped.
    for (auto& item : viewItems()) {
        auto* child = elementOf(item);
        if (!child) continue;
        child->setContextSize(room);
        child->sizeToFit();
        const CGSize size = child->size();
        measured.widest = std::max(measured.widest, size.width);
        measured.tallest = std::max(measured.tallest, size.height);
        measured.totalWidth += size.width;
    }
    return measured;
}

void QDLayout::setViewAttributes(const Value& attributes) {
    // A wrong kind and the same object both return early, so setting equal attributes again keeps
    // the built view.
    if (!QDPageUtil::isJSONObjectOrNil(attributes) || QDPageUtil::isSameJSONObject(attributes, viewAttributes_)) return;
    viewAttributes_ = attributes;
    measuringChanged();
    // The view was built from the old attributes. Dropping it also zeroes the size, so the next
    // view() measures again.
    destroyView();
}

void QDLayout::setViewItems(std::vector<std::shared_ptr<NSObject>> items) {
    // Equality compares the element pointers, so the same children in the same order change
    // nothing.
    if (items == viewItems_) return;
    viewItems_ = std::move(items);
    measuringChanged();
    if (view_) {
        // Every current subview is removed before the new children's views are added. needLayout_
        // below leaves their placement to the next view().
        for (auto subviews = view_->subviews(); auto& subview : subviews) subview->removeFromSuperview();
        for (auto& item : viewItems_)
            if (auto* element = elementOf(item))
                if (auto childView = element->view()) view_->addSubview(childView);
    }
    needLayout_ = true;
}

std::shared_ptr<UIView> QDLayout::view() {
    // A URL that is not yet loading, loaded or failed makes any view() call send the request.
    // After a cancel none of the three holds, so it is sent again.
    if (dataURL_ && !dataURL_->empty() && !isDataLoading_ && !isDataLoaded_ && !dataError_)
        if (auto request = dataRequest()) request->send();
    if (isDataLoading_ || dataError_) return placeholder();
    if (!view_) {
        // A size already set by a holder (for example a linear layout measuring this child) is
        // kept; only an unmeasured layout measures itself.
        if (size().width == 0 && size().height == 0) sizeToFit();
        std::shared_ptr<UIView> made = createView();
        // The fallback frame is the size less the margins, so the margins lie outside the view.
        if (!made) made = std::make_shared<StyledView>(frameInsideMargins(size()));
        NSObjectPageView::initialWithJSON(*made, viewAttributes_);
        if (auto* background = elementOf(backgroundViewItem_)) {
            // The background layout must place its own children when it is asked for its view just
            // below.
            if (auto* backgroundLayout = dynamic_cast<QDLayout*>(backgroundViewItem_.get()))
                backgroundLayout->setNeedLayout(true);
            if (auto backgroundView = background->view()) {
                backgroundView->setFrame(made->bounds());
                // It is added before any child, so it stays behind them.
                made->addSubview(backgroundView);
            }
        } else if (auto* styled = dynamic_cast<StyledView*>(made.get());
                   styled && !styled->style() && !styled->backgroundColor()) {
            // Clear unless the definition gave the view a background colour.
            styled->setBackgroundColor(UIColor::clearColor());
        }
        for (auto& item : viewItems())
            if (auto* element = elementOf(item))
                if (auto childView = element->view()) made->addSubview(childView);
        view_ = std::move(made);
        // A freshly built view always has its children placed in the step below.
        needLayout_ = true;
    }
    if (needLayout_) {
        // The flag is cleared before placing, so a request for layout made during placement
        // survives for the next call.
        needLayout_ = false;
        layoutViewItems();
    }
    return view_;
}

const std::shared_ptr<UIView>& QDLayout::placeholder() {
    if (!overlayView_) {
        // Sized from the raw definition, because the applied attributes do not exist yet; with no
        // declared size it is 0 × 0. The same placeholder serves the loading and error states.
        overlayView_ = std::make_shared<StyledView>(CGRectMake(0, 0, fixedWidth(), fixedHeight()));
        overlayView_->setBackgroundColor(UIColor::clearColor());
    }
    return overlayView_;
}

bool QDLayout::isShownInView() const {
    return (view_ && view_->superviewPointer()) || (overlayView_ && overlayView_->superviewPointer());
}

const std::shared_ptr<URLRequest>& QDLayout::dataRequest() {
    // A request is built only when none exists; setDataURL drops the old one so that a new URL
    // gets a new request.
    if (!dataRequest_ && dataURL_ && !dataURL_->empty()) {
        dataRequest_ = URLRequest::requestWithURLDelegate(*dataURL_, self<QDLayout>());
        auto shownIn = page();
        // Outside a page the request uses no caching and an age of 0.
        dataRequest_->setCachePolicy(shownIn ? shownIn->pageRequestCachePolicy() : URLRequestCachePolicyNone);
        dataRequest_->setCacheExpirationAge(shownIn ? shownIn->pageExpirationAge() : 0);
        // A data response lets requestDidFinishLoad read the body as data.
        dataRequest_->setResponse(URLDataResponse::response());
    }
    return dataRequest_;
}

void QDLayout::cancelDataRequest() {
    if (!dataRequest_) return;
    dataRequest_->removeDelegate(this);
    dataRequest_->cancel();
}

std::shared_ptr<UIView> QDLayout::createView() { return nullptr; }

void QDLayout::clearForDataReload() {
    // layoutContent_ and layoutData_ are left alone here, because show() still needs them.
    viewAttributes_ = Value();
    viewItems_.clear();
    clearMargins();
    backgroundViewItem_ = nullptr;
    measuringChanged();
    destroyView();
}

void QDLayout::destroyView() {
    // A zero size marks the layout unmeasured, so the next view() measures and builds again.
    setSize(CGSizeZero);
    view_ = nullptr;
    // The children as they are: a layout that builds its children on first use builds none here.
    for (auto& item : viewItems_)
        if (auto* element = elementOf(item)) element->destroyView();
    if (auto* background = elementOf(backgroundViewItem_)) background->destroyView();
}

void QDLayout::invalidate() {
    // Loading outranks an error, and an error outranks loaded data.
    if (isDataLoading_) showLoading();
    else if (dataError_) showError();
    // A load that was cancelled before any data arrived waits for the next view.
    else if (isDataLoaded_) show();
}

void QDLayout::showLoading() {
    if (!isDataLoading_) return;
    auto& overlay = placeholder();
    // The placeholder is emptied first, so repeated calls replace its content rather than stacking
    // labels or error views.
    for (auto subviews = overlay->subviews(); auto& subview : subviews) subview->removeFromSuperview();
    auto label = std::make_shared<ActivityLabel>(overlay->bounds(), ActivityLabelStyleGray, kLoadingText);
    // Flexible margins on all four sides keep the label at the same place relative to the middle
    // when the placeholder is resized.
    label->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                               UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    overlay->addSubview(label);
}

void QDLayout::showError() {
    if (isDataLoading_ || !dataError_) return;
    auto& overlay = placeholder();
    for (auto subviews = overlay->subviews(); auto& subview : subviews) subview->removeFromSuperview();
    auto errorView = QDErrorView::initWithImageTitleSubtitleActionButton(
        URLImageResponse::cachedImageForURL(kLoadingFailedImageURL), kLoadingFailedTitle, kLoadingFailedSubtitle, nullptr);
    errorView->setFrame(overlay->bounds());
    overlay->addSubview(errorView);
}

void QDLayout::show() {
    if (isDataLoading_ || dataError_) return;
    // The placeholder's superview is captured before the placeholder is removed below, because the
    // real view goes there.
    const std::shared_ptr<UIView> superview = overlayView_ ? overlayView_->superview() : nullptr;
    // These are copies, because layoutContent_ is replaced by the filled definition and both
    // members are emptied before the view is built.
    const Value content = layoutContent_;
    const Value data = layoutData_;
    clearForDataReload();
    if (auto& definition = content.dictionaryPtr())
        layoutContent_ = Value(NSDictionaryPageView::updateWithPageDataLocationSuffix(*definition, data, kDataLocationSuffix));
    NSObjectPageView::initialWithJSON(*this, layoutContent_);
    // From here fixedWidth and fixedHeight answer 0, and a later show() has nothing to apply
    // again.
    layoutContent_ = Value();
    layoutData_ = Value();
    if (overlayView_) overlayView_->removeFromSuperview();
    if (auto* parent = dynamic_cast<QDLayout*>(parentItem())) parent->setNeedLayout(true);
    // Not shown anywhere yet: the holder's next view() call builds the real view.
    if (!superview) return;
    if (auto shown = view()) {
        superview->addSubview(shown);
        // The table holding the view reloads, so the row can take the new view's height.
        reloadTableHoldingLayoutView(shown.get());
    }
}

void QDLayout::setPageTrackCodeOfViewItems(const std::optional<std::string>& code) {
    for (auto& item : viewItems_)
        if (auto* child = dynamic_cast<QDNeedSetDashAttributesProtocol*>(item.get())) child->setPageTrackCodeOfViewItems(code);
    if (auto* background = dynamic_cast<QDNeedSetDashAttributesProtocol*>(backgroundViewItem_.get()))
        background->setPageTrackCodeOfViewItems(code);
}

void QDLayout::requestDidStartLoad(const std::shared_ptr<URLRequest>&) {
    isDataLoading_ = true;
    invalidate();
}

void QDLayout::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    // A strong reference keeps the layout alive for the whole callback, in case rebuilding the
    // tree releases its other owners.
    auto keep = self<QDLayout>();
    Value parsed;
    if (auto response = std::dynamic_pointer_cast<URLDataResponse>(request->response()))
        if (auto result = JSON::parse(response->data()); result.ok()) parsed = result.value();
    // An unparsable body, a response that is not data, and a JSON null all end here. Removing the
    // cached copy makes the next load fetch again.
    if (parsed.isNil() || parsed.isNull()) {
        parsed = Value();
        if (auto cache = URLRequestQueue::mainQueue()->cache()) cache->removeURL(request->cacheKey(), true);
    }
    layoutData_ = parsed;
    isDataLoading_ = false;
    // With isDataLoaded_ set, view() no longer sends the request.
    isDataLoaded_ = true;
    invalidate();
}

void QDLayout::requestDidFailLoadWithError(const std::shared_ptr<URLRequest>&, const std::shared_ptr<NSError>& error) {
    isDataLoading_ = false;
    // A null error is replaced, because view() and invalidate() test dataError_ itself. Nothing
    // shown here clears it.
    dataError_ = error ? error : NSError::make("QDPageDataError", 0, "");
    invalidate();
}

void QDLayout::requestDidCancelLoad(const std::shared_ptr<URLRequest>&) {
    // With none of loading, loaded or failed set, invalidate() does nothing.
    isDataLoading_ = false;
    invalidate();
}
