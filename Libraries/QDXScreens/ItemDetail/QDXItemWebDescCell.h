// A self-contained description row: it loads the item's description with a model of its
// own, renders it in a web view inside the cell and measures it. 0.33 s after the page
// finished the cell reads the page's width and height and scales the web view to the
// cell's width (a page reporting width 0 keeps the 80-point height); the delegate hears
// when the page is in place. A failure shows "详情信息加载失败" with "重新加载".
//
//   auto cell = QDXItemWebDescCell::initWithItemId("42");
//   cell->setDelegate(self);
//   cell->loadWebData();
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Model/ModelDelegate.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIWebView.h"
#include "Platform/UIKit/WeakDelegate.h"

class ActivityLabel;
class QDErrorView;
class QDItemDetailWebDescModel;
class QDXItemWebDescCell;

class QDXItemWebDescCellDelegate {
public:
    virtual ~QDXItemWebDescCellDelegate() = default;
    virtual void itemWebDescCellDidFinishLoadWebView(QDXItemWebDescCell* cell, UIWebView* webView) {}
};

class QDXItemWebDescCell : public UITableViewCell, public ModelDelegate, public UIWebViewDelegate {
    QD_CLASS(QDXItemWebDescCell, UITableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "WebDescCell";
    static constexpr double kDefaultWidth = 200;
    static constexpr double kDefaultHeight = 80;
    static constexpr double kMeasureDelay = 0.33;
    static constexpr const char* kLoadingText = "正在加载详情";
    static constexpr const char* kFailureText = "详情信息加载失败";
    static constexpr const char* kRetryTitle = "重新加载";

    QDXItemWebDescCell();
    ~QDXItemWebDescCell() override;
    static std::shared_ptr<QDXItemWebDescCell> initWithItemId(const std::string& itemId);

    const std::shared_ptr<QDItemDetailWebDescModel>& webDescModel() const { return webDescModel_; }
    double cellHeight() const { return cellHeight_; }
    void setCellHeight(double height) { cellHeight_ = height; }
    const std::shared_ptr<UIWebView>& webView() const { return webView_; }
    const std::shared_ptr<QDErrorView>& errorView() const { return errorView_; }
    const std::shared_ptr<ActivityLabel>& webLoadingActityLabel() const { return webLoadingActityLabel_; }
    bool isDataLoaded() const { return isDataLoaded_; }
    void setIsDataLoaded(bool loaded) { isDataLoaded_ = loaded; }
    bool isWebViewLoaded() const { return isWebViewLoaded_; }
    void setIsWebViewLoaded(bool loaded) { isWebViewLoaded_ = loaded; }
    QDXItemWebDescCellDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDXItemWebDescCellDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadWebData();
    void resetData();
    void resetWebView();
    void resetWithWidth(double width);
    void configWebView();

    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void webViewDidFinishLoad(UIWebView* webView) override;

private:
    void showWebDescLoadingIndicator();
    void showWebDescError(const std::string& title, const std::string& buttonTitle, const std::string& action);
    void dropWebView();

    std::shared_ptr<QDItemDetailWebDescModel> webDescModel_;
    double cellHeight_ = kDefaultHeight;
    std::shared_ptr<UIWebView> webView_;
    std::shared_ptr<QDErrorView> errorView_;
    std::shared_ptr<ActivityLabel> webLoadingActityLabel_;
    bool isDataLoaded_ = false;
    bool isWebViewLoaded_ = false;
    WeakDelegate<QDXItemWebDescCellDelegate> delegate_;
};
