/*
 * Builds the two states shared by the description rows: a loading label, and an error view with
 * one button. Each is shown by emptying a cell's content view and laying the new view over its
 * bounds. QDXItemWebDescLoadingCell and QDXItemWebDescCell both call these helpers, and each keeps
 * its own label and error view.
 */
#include "QDXItemWebDescLoadingCell.h"

#include "Libraries/QDUI/Views/QDErrorView.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"

QD_REGISTER_CLASS(QDXItemWebDescLoadingCell, b) {
    b.selector("showLoading", &QDXItemWebDescLoadingCell::showLoading);
}

namespace qdx_web_desc {

namespace {
void removeEveryContentSubview(UIView& contentView) {
    const auto subviews = contentView.subviews();
    // The loop walks a local copy of the subview list, so removing views does not disturb the
    // iteration; every subview goes, not only those these helpers added.
    for (const auto& view : subviews) view->removeFromSuperview();
}
}  // namespace

void showLoadingIn(UIView& contentView, std::shared_ptr<ActivityLabel>& label, const char* text) {
    removeEveryContentSubview(contentView);
    // The label is made on the first call and reused after that; its frame is reset to the current
    // bounds each time.
    if (!label) {
        label = std::make_shared<ActivityLabel>(CGRectZero, ActivityLabelStyleGray, text);
        label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    label->setFrame(contentView.bounds());
    contentView.addSubview(label);
}

void showErrorIn(UIView& contentView, std::shared_ptr<QDErrorView>& errorView, const std::string& title,
                 const std::string& buttonTitle, NSObject* target, const std::string& action) {
    removeEveryContentSubview(contentView);
    // A new error view is made on every call and replaces the one the caller held.
    errorView = QDErrorView::initWithImageTitleSubtitleActionButtonTitleTargetSelector(nullptr, "", title, buttonTitle,
                                                                                     target, action);
    errorView->setFrame(contentView.bounds());
    contentView.addSubview(errorView);
}

}  // namespace qdx_web_desc

QDXItemWebDescLoadingCell::QDXItemWebDescLoadingCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    // A freshly made cell starts in the loading state.
    showLoading();
}

void QDXItemWebDescLoadingCell::showLoading() {
    qdx_web_desc::showLoadingIn(*contentView(), webLoadingActityLabel_, kLoadingText);
}

void QDXItemWebDescLoadingCell::showErrorWithTitleButtonTitleButtonTargetButtonAction(const std::string& title,
                                                                                      const std::string& buttonTitle,
                                                                                      NSObject* target,
                                                                                      const std::string& action) {
    errorView_.reset();
    qdx_web_desc::showErrorIn(*contentView(), errorView_, title, buttonTitle, target, action);
}
