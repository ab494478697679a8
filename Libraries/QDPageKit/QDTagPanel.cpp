/*
 * Holds the helpers both tag panels use. TagDocumentLoad owns one cached request for the tag
 * document and records when its answer came, so wantsLoad can choose between keeping that answer
 * and loading again. A panel calls request, then finish when the answer arrives, and forget when
 * the answer shows nothing. The remaining functions style headings and tag buttons and lay out the
 * page's table under the panel.
 */
#include "Libraries/QDPageKit/QDTagPanel.h"

#include "Libraries/QDPageKit/QDPageParsing.h"
#include "Libraries/QDShell/QDUncachedJSONLoad.h"
#include "Libraries/QDShell/SystemHelper.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/RunLoop/Clock.h"
#include "Platform/TableFramework/Model/URLRequestCachePolicy.h"
#include "Platform/TableFramework/Network/URLDataResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"

namespace QDTagPanel {

TagDocumentLoad::~TagDocumentLoad() {
    if (!request_) return;
    request_->removeDelegate(delegate_);
    request_->cancel();
}

const std::shared_ptr<URLRequest>& TagDocumentLoad::request(const std::string& url,
                                                           const std::shared_ptr<URLRequestDelegate>& delegate) {
    // Later calls return the first request and ignore their url and delegate arguments.
    if (!request_) {
        request_ = URLRequest::requestWithURLDelegate(SystemHelper::tmsURL(url), delegate);
        request_->setCachePolicy(URLRequestCachePolicyDefault);
        request_->setCacheExpirationAge(kTagDocumentExpirationAge);
        request_->setResponse(URLDataResponse::response());
        // Only the raw pointer is kept, for the removeDelegate call in the destructor.
        delegate_ = delegate.get();
    }
    return request_;
}

bool TagDocumentLoad::isLoading() const { return request_ && request_->isLoading(); }

bool TagDocumentLoad::isOutdated() const {
    if (!loadedTime_) return false;
    if (!request_ || request_->cacheKey().empty()) return true;
    // With the 3600-second age, a document stamped at 1000 is still fresh at 4600 and outdated
    // from just after it.
    return Clock::currentTimeIntervalSince1970() - loadedTime_->timeIntervalSince1970 > kTagDocumentExpirationAge;
}

Value TagDocumentLoad::finish(const URLRequest& request) {
    // The request's own timestamp, not the clock now, starts the age, so an answer served from the
    // cache may already be close to outdated.
    loadedTime_ = request.timestamp();
    return QDUncachedJSONLoad::answerObject(request);
}

void TagDocumentLoad::forget() {
    loadedTime_.reset();
    // Drops the cache entry under the request's cache key; with no request, only the time is
    // cleared.
    if (request_) QDPageParsing::removeCachedURL(request_->cacheKey());
}

std::shared_ptr<UILabel> headingLabel(const std::string& text, const CGRect& frame) {
    auto label = std::make_shared<UILabel>(frame);
    label->setBackgroundColor(UIColor::clearColor());
    label->setFont(QDXStyleSheet::globalFont("smallSystemFont"));
    label->setTextColor(QDXStyleSheet::globalColor("light153GrayColor"));
    label->setText(text);
    return label;
}

void markButtons(const std::vector<std::shared_ptr<UIButton>>& buttons, size_t index, const std::string& selectedImage) {
    // The stretched normal background is built once per call and shared by all the buttons.
    auto plain = UIImage::imageNamed(UIButtonQDAdditions::kBrandTagImageName);
    auto stretched =
        plain ? UIImageResizable::qdResizableImageWithCapInsets(*plain, UIButtonQDAdditions::kBrandTagCapInsets) : nullptr;
    const auto grey = QDXStyleSheet::globalColor("light34GrayColor");
    for (const auto& button : buttons) {
        button->setBackgroundImageForState(stretched, UIControlStateNormal);
        button->setTitleColorForState(grey, UIControlStateNormal);
    }
    // Every button is reset first, so the previous choice loses its mark before the new one gets
    // it.
    if (index >= buttons.size()) return;
    buttons[index]->setBackgroundImageForState(UIImage::imageNamed(selectedImage), UIControlStateNormal);
    buttons[index]->setTitleColorForState(QDXStyleSheet::globalColor("whiteColor"), UIControlStateNormal);
}

void placeTableBelowPanel(UITableView& table, const UIView& pageView, const UIView& panel) {
    const double panelHeight = panel.frame().size.height;
    CGRect frame = table.frame();
    // Example: a 44-point panel on a 460-point page view gives the table y 44 and height 416.
    frame.origin.y = panelHeight;
    frame.size.height = pageView.bounds().size.height - panelHeight;
    table.setFrame(frame);
}

void bringPanelToFront(UIView& pageView, const std::shared_ptr<UIView>& panel) {
    // Removing first makes addSubview put the panel last, above any views added since.
    panel->removeFromSuperview();
    pageView.addSubview(panel);
}

}  // namespace QDTagPanel
