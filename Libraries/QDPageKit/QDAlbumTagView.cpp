/*
 * Loads the album document through the shared tag-document loader, keeps the albums of this view's
 * category and rebuilds every subview from them. getAlbumTags or reloadIfNeeded sends the request,
 * and requestDidFinishLoad or requestDidFailLoadWithError answers it. Success rebuilds the panel
 * through addAlumTags, which also selects the first album; failure and an empty result both go
 * through albumsFailed. Button taps return through tagClicked to selectAlbumTag. alumData_ and
 * alumButtonArray_ share indices: the button with tag i stands for album i.
 */
#include "Libraries/QDPageKit/QDAlbumTagView.h"

#include "Libraries/QDPageKit/QDSortSegments.h"
#include "Libraries/QDPageKit/QDTagPanel.h"
#include "Libraries/QDSDK/Classes/Models/QDGlobalBrand.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

// "tagClicked:" must match the selector string given to each album button in addAlumTags, or taps
// reach nothing.
QD_REGISTER_CLASS(QDAlbumTagView, b) {
    using T = QDAlbumTagView;
    b.readonlyProperty("categoryId", &T::categoryId);
    b.selector("getAlbumTags", &T::getAlbumTags);
    b.selector("reloadIfNeeded", &T::reloadIfNeeded);
    b.selector("tagClicked:", &T::tagClicked);
}

namespace {

constexpr const char* kAlbumDocumentPath = "/go/rgn/quenda4ipad/caterogy-album.php";
constexpr double kAlbumX = 16, kAlbumStep = 104, kAlbumWidth = 96, kAlbumHeight = 32;
constexpr double kAlbumHeadingY = 8, kAlbumFirstLineY = 50, kAlbumLineHeight = 40, kAlbumSortSwitchY = 8;

}  // namespace

QDAlbumTagView::QDAlbumTagView(const CGRect& frame, std::string categoryId)
    : UIView(frame), categoryId_(std::move(categoryId)) {
    setBackgroundColor(UIColor::clearColor());
}

// Plain concatenation: the path brings its own leading "/".
std::string QDAlbumTagView::albumDocumentURL() {
    return Configuration::stringForKeyPath("hosts.mainWebBaseURL") + kAlbumDocumentPath;
}

const Array& QDAlbumTagView::sortButtonsInfo() { return QDSortSegments::sortButtonsInfo(); }

// Built once and kept, so every rebuild re-adds the same control after clearing the subviews.
const std::shared_ptr<SegmentedControl>& QDAlbumTagView::sortTypeSegmentedControl() {
    if (!sortTypeSegmentedControl_) sortTypeSegmentedControl_ = QDSortSegments::makeSegmentedControl(this);
    return sortTypeSegmentedControl_;
}

const std::shared_ptr<URLRequest>& QDAlbumTagView::alumRequest() {
    // The aliasing shared_ptr shares ownership with the view's own pointer but points at its
    // URLRequestDelegate part.
    return load_.request(albumDocumentURL(), std::shared_ptr<URLRequestDelegate>(self<QDAlbumTagView>(), this));
}

void QDAlbumTagView::getAlbumTags() {
    // load_.wantsLoad() decides whether a request goes out; calls it declines do nothing.
    if (load_.wantsLoad()) alumRequest()->send();
}

void QDAlbumTagView::reloadIfNeeded() {
    // A view that has never loaded is not started here; getAlbumTags must make the first load.
    if (isLoaded() && isOutdated()) getAlbumTags();
}

void QDAlbumTagView::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    const Value document = load_.finish(*request);
    // load_.finish gives nil for a failed or unreadable document; the panel is then left as it
    // was.
    if (document.isNil()) {
        albumsFailed();
        return;
    }
    pageSize_ = document["pageSize"].stringValue();
    alumData_.clear();
    // Albums without a catId or with another category are dropped; the list is cleared first, so
    // earlier loads never mix in.
    for (auto& album : QDModel::modelArrayWithJSON<QDAlbum>(document["album"]))
        if (album->catId && *album->catId == categoryId_) alumData_.push_back(album);
    // The panel is rebuilt even when no album is left, so it shrinks to heading and segments
    // before the failure is reported.
    addAlumTags();
    if (alumData_.empty()) albumsFailed();
}

void QDAlbumTagView::requestDidFailLoadWithError(const std::shared_ptr<URLRequest>&, const std::shared_ptr<NSError>&) {
    albumsFailed();
}

void QDAlbumTagView::albumsFailed() {
    // The load is forgotten before the delegate hears of it; with the weak delegate gone, nobody
    // is told.
    load_.forget();
    if (auto* delegate = albumDelegate_.get()) delegate->albumTagsFailed();
}

void QDAlbumTagView::addAlumTags() {
    // The loop runs over a copy of the subviews because each removal changes the live list; the
    // sort control is removed too and re-added below.
    for (auto subviews = this->subviews(); auto& subview : subviews) subview->removeFromSuperview();
    addSubview(QDTagPanel::headingLabel("分类", CGRectMake(kAlbumX, kAlbumHeadingY, kAlbumWidth, kAlbumHeight)));
    auto& control = sortTypeSegmentedControl();
    const CGSize size = control->sizeThatFits(CGSizeZero);
    // The control is right-aligned to x 736: at width 200 it starts at x 536.
    control->setFrame(CGRectMake(kSortSwitchRight - size.width, kAlbumSortSwitchY, size.width, size.height));
    addSubview(control);

    alumButtonArray_.clear();
    for (size_t i = 0; i < alumData_.size(); ++i) {
        const size_t line = i / kAlbumsPerLine, column = i % kAlbumsPerLine;
        auto button = UIButtonQDAdditions::initBrandButtonWithFrameTitleSelectorDelegateSelectedImage(
            CGRectMake(kAlbumX + kAlbumStep * double(column), kAlbumFirstLineY + kAlbumLineHeight * double(line),
                       kAlbumWidth, kAlbumHeight),
            alumData_[i]->catName.value_or(""), "tagClicked:", this, QDTagPanel::kSelectedAlbumTagImageName);
        // The tag is the album index that tagClicked reads back.
        button->setTag(int64_t(i));
        addSubview(button);
        alumButtonArray_.push_back(std::move(button));
    }
    // Rounds up: 8 albums make 2 lines, so the height is 50 + 2 × 40 = 130; none gives
    // kEmptyHeight.
    const size_t lines = (alumData_.size() + kAlbumsPerLine - 1) / kAlbumsPerLine;
    CGRect frame = this->frame();
    frame.size.height = lines == 0 ? kEmptyHeight : kAlbumFirstLineY + kAlbumLineHeight * double(lines);
    setFrame(frame);
    if (!alumData_.empty()) selectAlbumTag(0);
}

void QDAlbumTagView::selectAlbumTag(int index) {
    // The index comes from button tags, so it is checked against the current albums.
    if (index < 0 || size_t(index) >= alumData_.size()) return;
    QDTagPanel::markButtons(alumButtonArray_, size_t(index), QDTagPanel::kSelectedAlbumTagImageName);
    if (auto* delegate = albumDelegate_.get()) delegate->didSelectAlbum(alumData_[size_t(index)]);
}

void QDAlbumTagView::tagClicked(const std::shared_ptr<NSObject>& sender) {
    // Senders that are not buttons are ignored.
    if (auto button = std::dynamic_pointer_cast<UIButton>(sender)) selectAlbumTag(int(button->tag()));
}

std::string QDAlbumTagView::currentSortType() const {
    auto* delegate = albumDelegate_.get();
    // With no delegate the sort type is empty.
    return delegate ? delegate->currentAlbumSortType() : std::string();
}

void QDAlbumTagView::updateSortButtonsStatus() {
    QDSortSegments::updateSortButtonsStatus(*sortTypeSegmentedControl(), currentSortType());
}

std::shared_ptr<UIButton> QDAlbumTagView::buttonForAtIndex(SegmentedControl*, int index) {
    return QDSortSegments::buttonAtIndex(index);
}

void QDAlbumTagView::touchDownAtSegmentIndex(int index) {
    const std::string current = currentSortType();
    const std::string sortType = QDSortSegments::sortTypeForTouchAtSegment(index, current);
    // The delegate is asked only for a real change; the segments are then refreshed from whatever
    // sort the delegate reports now.
    if (sortType != current)
        if (auto* delegate = albumDelegate_.get()) delegate->changeToSortType(sortType);
    updateSortButtonsStatus();
}
