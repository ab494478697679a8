/*
 * Runs the brand map page. The brand tag panel reports a chosen tag with its brand list URL; that
 * URL is wrapped as initial data into the brand page definition's address, which becomes the page
 * URL, and the table is placed below the panel. The panel is made lazily, added to the view before
 * each appearance, asked for its tags after each appearance, and dropped when the view unloads.
 */
#include "Libraries/QDPageKit/QDXGlobalBrandMapViewController.h"

#include "Libraries/QDPageKit/QDTagPanel.h"
#include "Libraries/QDSDK/Classes/Models/QDGlobalBrand.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UITableView.h"

QD_REGISTER_CLASS(QDXGlobalBrandMapViewController, b) {
    using T = QDXGlobalBrandMapViewController;
    b.readonlyProperty("currentSelectedBrandTag", &T::currentSelectedBrandTag);
}

namespace {

constexpr const char* kBrandPagePath = "/go/rgn/quenda4ipad/brand_v210.php";

}  // namespace

QDXGlobalBrandMapViewController::QDXGlobalBrandMapViewController() { initializePageFields(""); }

const std::shared_ptr<QDBrandTagView>& QDXGlobalBrandMapViewController::brandTagView() {
    if (!brandTagView_) {
        brandTagView_ = std::make_shared<QDBrandTagView>(CGRectMake(0, 0, kBrandTagViewWidth, 0));
        brandTagView_->setBrandDelegate(this);
    }
    return brandTagView_;
}

std::string QDXGlobalBrandMapViewController::brandPageURLForBrandListURL(const std::string& brandListURL) {
    // The list URL goes into a one-key JSON object and is percent-escaped with URL-reserved
    // characters included, so its ":", "/", "?", "&" and "=" cannot split the outer query; the
    // base comes from the configuration key "hosts.mainWebBaseURL".
    Dictionary initialData;
    initialData.set("dataURL", brandListURL);
    const std::string encoded =
        NSString::stringByAddingPercentEscapes(JSON::write(Value(initialData)), NSUTF8StringEncoding, NSString::kURLReservedCharacters);
    return Configuration::stringForKeyPath("hosts.mainWebBaseURL") + kBrandPagePath + "?_initialData=" + encoded;
}

void QDXGlobalBrandMapViewController::didSelectBrandTagBrandTagURL(const std::shared_ptr<QDGlobalBrand>& tag,
                                                                   const std::string& url) {
    // The page URL changes before the tag is stored and the click recorded, so tracking sees the
    // new tag.
    changePageURL(brandPageURLForBrandListURL(url));
    currentSelectedBrandTag_ = tag;
    QDUserTrack::trackPageControlClicked(Value(self()), kTagClickName);
    layoutPageTableView();
}

void QDXGlobalBrandMapViewController::layoutPageTableView() {
    auto& table = loadedTableView();
    // Needs both the table and the loaded view; otherwise a later appearance, selection or
    // rotation places the table.
    if (table && isViewLoaded()) QDTagPanel::placeTableBelowPanel(*table, *view(), *brandTagView());
}

void QDXGlobalBrandMapViewController::showLoading(bool show) {
    QDXPageTableViewController::showLoading(show);
    // The panel is raised after the base class has shown or hidden its loading view, so it stays
    // in front of it.
    if (brandTagView_ && isViewLoaded()) QDTagPanel::bringPanelToFront(*view(), brandTagView_);
}

Value QDXGlobalBrandMapViewController::dataForUserTrack() const {
    Value base = QDXPageTableViewController::dataForUserTrack();
    Dictionary data = base.isDictionary() ? *base.dictionaryPtr() : Dictionary();
    // Only a non-empty Chinese tag name is added as "tagName"; the other keys come from the base
    // data.
    if (currentSelectedBrandTag_ && !QDDataItem::isEmpty(currentSelectedBrandTag_->tagChineseName))
        data.set("tagName", *currentSelectedBrandTag_->tagChineseName);
    return Value(std::move(data));
}

void QDXGlobalBrandMapViewController::viewWillAppear(bool animated) {
    QDXPageTableViewController::viewWillAppear(animated);
    auto& panel = brandTagView();
    // The panel is added only when it is not already a subview of this view, so repeated
    // appearances do not add it again.
    if (panel->superview() != view()) view()->addSubview(panel);
}

void QDXGlobalBrandMapViewController::viewDidAppear(bool animated) {
    QDXPageTableViewController::viewDidAppear(animated);
    // The panel is asked for its tags after every appearance.
    brandTagView()->getBrandTags();
}

void QDXGlobalBrandMapViewController::viewDidUnload() {
    QDXPageTableViewController::viewDidUnload();
    // Dropped with the view; the next brandTagView call makes a new one with this controller as
    // delegate.
    brandTagView_ = nullptr;
}

void QDXGlobalBrandMapViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    QDXPageTableViewController::didRotateFromInterfaceOrientation(fromOrientation);
    layoutPageTableView();
}
