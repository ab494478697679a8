/*
 * Both constructors run one setup. It creates a white activity indicator, centres it in the
 * content view, keeps it centred through flexible margins, and starts it turning before adding it.
 */
#include "Libraries/QDHollo/MessageCell/QDMessageViewLoadingCell.h"

#include "Platform/UIKit/UIActivityIndicatorView.h"

QD_IMPLEMENT_CLASS(QDMessageViewLoadingCell)

QDMessageViewLoadingCell::QDMessageViewLoadingCell() : UITableViewCell() { setUpLoadingCell(); }

QDMessageViewLoadingCell::QDMessageViewLoadingCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    setUpLoadingCell();
}

void QDMessageViewLoadingCell::setUpLoadingCell() {
    activityView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleWhite);
    const CGRect bounds = contentView()->bounds();
    activityView_->setCenter(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)));
    // With all four margins flexible, the spinner's centre stays at the middle when the content
    // view resizes after setup.
    activityView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                       UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    activityView_->startAnimating();
    contentView()->addSubview(activityView_);
}
