/*
 * Runs the buyers' rates screen: a lazily made rate model and data source, plus a rate-type bar
 * built once after the first loaded answer for a non-mall shop. The bar sits behind the title bar;
 * a transparent button over the title slides it in and out, moving the table with it. Choosing a
 * rate type moves an animated marker, switches the model's current type, and either reuses that
 * type's loaded list or reloads. viewDidUnload drops the bar so that a later load can rebuild it.
 */
#include "QDXShopRateViewController.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"

QD_REGISTER_CLASS(QDXShopRateViewController, b) {
    b.initializer("initWithSellerId:", &QDXShopRateViewController::initWithSellerId);
    b.selector("titleButtonClicked:", &QDXShopRateViewController::titleButtonClicked);
}

QDXShopRateViewController::QDXShopRateViewController(std::optional<std::string> sellerId)
    : QDXTitleViewController(UITableViewStylePlain), sellerId_(std::move(sellerId)) {}

const std::shared_ptr<QDShopRateModel>& QDXShopRateViewController::rateModel() {
    if (!rateModel_) {
        rateModel_ = std::make_shared<QDShopRateModel>(sellerId_);
        // Starts on kRateTypes[0], the "2" entry paired with "全 部".
        rateModel_->setCurrentRateType(kRateTypes[0]);
    }
    return rateModel_;
}

const std::shared_ptr<QDXShopRateDataSource>& QDXShopRateViewController::rateDataSource() {
    if (!rateDataSource_) {
        rateDataSource_ = std::make_shared<QDXShopRateDataSource>();
        rateDataSource_->setModel(rateModel());
    }
    return rateDataSource_;
}

int QDXShopRateViewController::vozMarginForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    // Only the no-records reply moves the message overlay down; every other error keeps a margin
    // of 0.
    return response && response->msg() == std::optional<std::string>(QDXShopRateDataSource::kNoRecordsMessage)
               ? kOverlayVozMargin
               : 0;
}

void QDXShopRateViewController::createModel() { setModel(rateModel()); }

void QDXShopRateViewController::viewDidLoad() {
    QDXTitleViewController::viewDidLoad();
    setTitle(kPanelTitle);
    setVariableHeightRows(true);
}

void QDXShopRateViewController::viewDidUnload() {
    QDXTitleViewController::viewDidUnload();
    rateTypeBar_.reset();
    rateTypeButtons_.reset();
    arrowView_.reset();
    markerView_.reset();
    titleButton_.reset();
    lastChosenButton_.reset();
}

void QDXShopRateViewController::viewWillAppear(bool animated) {
    QDXTitleViewController::viewWillAppear(animated);
    setDataSource(rateDataSource());
}

void QDXShopRateViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDXTitleViewController::modelDidFinishLoad(model);
    // Built once: later loads find rateTypeBar_ set, mall shops never get it, and with the view
    // unloaded it waits for a load after the view is back.
    if (!rateModel()->isMall() && !rateTypeBar_ && isViewLoaded()) buildRateTypeBar();
}

void QDXShopRateViewController::buildRateTypeBar() {
    auto title = titleView();
    // Without a title view there is nowhere to attach the bar, so nothing is built.
    if (!title) return;
    const CGRect titleBounds = title->bounds();
    titleButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    titleButton_->setFrame(titleBounds);
    titleButton_->setBackgroundColor(UIColor::clearColor());
    titleButton_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    titleButton_->addActionForControlEvents(
        [weak = weakSelf<QDXShopRateViewController>()](UIControl*, UIEvent*) {
            if (auto self = weak.lock()) self->titleButtonClicked(nullptr);
        },
        UIControlEventTouchUpInside);
    title->addSubview(titleButton_);

    arrowView_ = std::make_shared<UIImageView>(CGRectMake(kArrowFrame.origin.x, 0, kArrowFrame.size.width, titleBounds.size.height));
    arrowView_->setImage(URLImageResponse::cachedImageForURL(kArrowUpURL));
    arrowView_->setContentMode(UIViewContentModeCenter);
    arrowView_->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    title->addSubview(arrowView_);

    rateTypeBar_ = std::make_shared<UIView>(CGRectMake(0, 0, titleBounds.size.width, kBarHeight));
    rateTypeBar_->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(57.0 / 255, 59.0 / 255, 60.0 / 255, 1));
    rateTypeBar_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // The bar starts at y 0 under the title view, so it stays hidden until titleButtonClicked
    // slides it down.
    view()->insertSubviewBelowSubview(rateTypeBar_, title);

    rateTypeButtons_ = SegmentedControl::controlWithSegmentCountSegmentsizeDividerImageTagDelegate(
        kRateTypeCount, kRateButtonSize, nullptr, 0, this);
    rateTypeBar_->addSubview(rateTypeButtons_);

    std::vector<std::shared_ptr<UIImage>> frames;
    for (int i = 1; i <= kMarkerFrameCount; ++i)
        frames.push_back(URLImageResponse::cachedImageForURL("bundle://shop_rate_type_selected_" + std::to_string(i) + ".png"));
    markerView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, kMarkerSize.width, kMarkerSize.height));
    markerView_->setImage(frames.back());
    markerView_->setAnimationImages(std::move(frames));
    markerView_->setAnimationDuration(kMarkerDuration);
    markerView_->setAnimationRepeatCount(1);
    const auto& first = rateTypeButtons_->buttons().front();
    // The marker starts centred on the first button, converted into the bar's coordinates, and
    // sits below the buttons so their titles draw over it.
    markerView_->setCenter(rateTypeButtons_->convertPointToView(first->center(), rateTypeBar_.get()));
    rateTypeBar_->insertSubviewBelowSubview(markerView_, rateTypeButtons_);
}

std::shared_ptr<UIButton> QDXShopRateViewController::buttonForAtIndex(SegmentedControl*, int index) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, kRateButtonSize.width, kRateButtonSize.height));
    // Index i pairs kRateTypeNames[i] with kRateTypes[i]; for example, 1 gives "好 评" for type "1".
    button->setTitleForState(kRateTypeNames[index], UIControlStateNormal);
    button->titleLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
    button->setTitleColorForState(UIColor::colorWithWhiteAlpha(kGreyTitleWhite, 1), UIControlStateNormal);
    button->setTitleColorForState(UIColor::whiteColor(), UIControlStateSelected);
    // Button 0 starts selected, to match the model's starting type.
    if (index == 0) button->setSelected(true);
    return button;
}

void QDXShopRateViewController::titleButtonClicked(const std::shared_ptr<NSObject>&) {
    auto title = titleView();
    if (!rateTypeBar_ || !title) return;
    // The bar counts as out whenever it sits below y 0.
    const bool shown = rateTypeBar_->frame().origin.y > 0;
    arrowView_->setImage(URLImageResponse::cachedImageForURL(shown ? kArrowUpURL : kArrowDownURL));
    UIView::animateWithDurationAnimations(0.3, [this, shown, title] {
        CGRect bar = rateTypeBar_->frame();
        // Example with a title height of H: a hidden bar moves to y H and the table starts at H +
        // 70. Tapping again returns the bar to 0 and the table to the title's bottom edge.
        bar.origin.y = shown ? 0 : title->frame().size.height;
        rateTypeBar_->setFrame(bar);
        const double top = shown ? title->frame().origin.y + title->frame().size.height : bar.origin.y + bar.size.height;
        const CGRect bounds = view()->bounds();
        tableView()->setFrame(CGRectMake(0, top, bounds.size.width, bounds.size.height - top));
    });
}

void QDXShopRateViewController::touchUpInsideSegmentIndex(int index) {
    // Ignored until the bar is built or when the index is out of range; choosing the current type
    // changes nothing.
    if (index < 0 || index >= kRateTypeCount || !rateTypeButtons_) return;
    auto model = rateModel();
    const std::string type = kRateTypes[index];
    if (type == model->currentRateType()) return;
    const auto& buttons = rateTypeButtons_->buttons();
    // The previous choice goes back to grey; it is held weakly, so a released button is simply
    // skipped.
    if (auto last = lastChosenButton_.lock())
        last->setTitleColorForState(UIColor::colorWithWhiteAlpha(kGreyTitleWhite, 1), UIControlStateNormal);
    buttons[size_t(index)]->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    lastChosenButton_ = buttons[size_t(index)];
    markerView_->setCenter(rateTypeButtons_->convertPointToView(buttons[size_t(index)]->center(), rateTypeBar_.get()));
    markerView_->startAnimating();
    model->setCurrentRateType(type);
    rateDataSource()->reArrangeData();
    // A list for this type that loaded before is shown at once as a finished load; otherwise
    // reload() asks for its first page.
    if (model->currentRateList()) {
        modelDidFinishLoad(model);
        tableView()->reloadData();
    } else {
        reload();
    }
    // Each switch returns the list to the top.
    tableView()->setContentOffsetAnimated(CGPointMake(0, 0), true);
}
