// The page kit's container of view items: it measures its children (view items and other
// layouts) in the room its parent offers, builds one view for itself, places the
// children's views in it, and keeps the tree's views alive or drops them on demand.
// The linear, image, frame and banner layouts derive from it.
//
// Sizes: size is the outer size with the margins; the view is that size less the margins.
// A zero size means "not measured yet": the first view measures (sizeToFit). The declared
// size of a definition is its "_width" and "_height": a number, or "fill_parent" for the
// context width or height (contextSize, the screen size after creation).
//
// Views (view): made on first use, from createView or else a StyledView, with the
// definition's plain attributes applied, the background item's view filling it behind the
// children, and the children's views added in order; layoutViewItems places them
// whenever needLayout is set.
//
// Data: a definition with a non-empty "_dataURL" is kept back (layoutContent) by the
// page notation. The first view sends the data request (with the page's cache policy and
// age, or none outside a page) and answers a placeholder (overlayView, fixedWidth ×
// fixedHeight) that shows an activity label while loading and an error view after a
// failure (kept for the layout's life). When the data has arrived, the definition is
// filled with it ("@view" placeholders), applied, and the layout's real view takes the
// placeholder's place; the parent layout is then marked needLayout, and a table view
// holding the view reloads its rows once at the next run-loop turn so that the row takes
// the loaded height. An answer that is no JSON is removed from the URL cache and the
// definition is applied without data.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDPageKit/QDLayoutElement.h"
#include "Libraries/QDPageKit/QDNeedSetDashAttributesProtocol.h"
#include "Libraries/QDPageKit/QDPageVersionGates.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/TableFramework/Network/URLRequestDelegate.h"

class QDPage;
class URLRequest;
class UIView;

class QDLayout : public NSObject,
                 public QDNeedSetDashAttributesProtocol,
                 public QDPageVersionGates,
                 public QDLayoutElement,
                 public URLRequestDelegate {
    QD_CLASS(QDLayout, NSObject)
public:
    // The placeholder texts.
    static constexpr const char* kLoadingText = "正在加载...";
    static constexpr const char* kLoadingFailedImageURL = "bundle://loadingFailed.png";
    static constexpr const char* kLoadingFailedTitle = "加载失败";
    static constexpr const char* kLoadingFailedSubtitle = "请检查您的网络是否连接, 下拉页面重新加载";
    // The location suffix of the placeholders a layout's data fills.
    static constexpr const char* kDataLocationSuffix = "@view";

    // Context size: the screen size; margins 0; size zero.
    QDLayout();
    // Cancels a running data request.
    ~QDLayout() override;

    // The first page up the parentItem chain, or nullptr.
    std::shared_ptr<QDPage> page() const;

    // The URL of the layout's data; an empty URL or the current one changes nothing.
    // Another one cancels a running request and, when the layout's view is shown in a
    // view, sends the new one at once.
    const std::optional<std::string>& dataURL() const { return dataURL_; }
    virtual void setDataURL(const std::optional<std::string>& url);
    // The raw definition, kept until the data is applied: a JSON object, or nil.
    const Value& layoutContent() const { return layoutContent_; }
    void setLayoutContent(const Value& content);
    // The parsed data, kept until it is applied.
    const Value& layoutData() const { return layoutData_; }
    void setLayoutData(const Value& data) { layoutData_ = data; }
    // The declared size of the raw definition: a number, "fill_parent" (the context
    // size), else 0; 0 without a raw definition.
    CGFloat fixedWidth() const;
    CGFloat fixedHeight() const;

    // The definition as applied: a JSON object, or nil (another kind changes nothing).
    // Other attributes (not the same object) drop the view.
    const Value& viewAttributes() const { return viewAttributes_; }
    virtual void setViewAttributes(const Value& attributes);

    // The children: view items and layouts (other objects are kept but neither measured nor shown).
    virtual const std::vector<std::shared_ptr<NSObject>>& viewItems() const { return viewItems_; }
    // Other children replace the views in the layout's view and ask for a new placement.
    virtual void setViewItems(std::vector<std::shared_ptr<NSObject>> items);
    // An item or layout whose view fills the layout's view behind the children.
    const std::shared_ptr<NSObject>& backgroundViewItem() const { return backgroundViewItem_; }
    void setBackgroundViewItem(std::shared_ptr<NSObject> item) { backgroundViewItem_ = std::move(item); }

    bool needLayout() const { return needLayout_; }
    void setNeedLayout(bool need) { needLayout_ = need; }

    // The layout's view (built on first use), or the placeholder while the data loads or
    // after it failed. Asking for it starts the data request.
    std::shared_ptr<UIView> view() override;
    bool isViewLoaded() const { return view_ != nullptr; }
    // The view as built, without building it (nullptr before).
    const std::shared_ptr<UIView>& loadedView() const { return view_; }
    // The placeholder, once made.
    const std::shared_ptr<UIView>& overlayView() const { return overlayView_; }

    // The request for dataURL, made once.
    const std::shared_ptr<URLRequest>& dataRequest();
    bool isDataLoading() const { return isDataLoading_; }
    bool isDataLoaded() const { return isDataLoaded_; }
    const std::shared_ptr<NSError>& dataError() const { return dataError_; }
    void setDataError(std::shared_ptr<NSError> error) { dataError_ = std::move(error); }

    // The size sizeToFit gives in the current context size, measured once and kept until the
    // layout or anything in it changes (a table asks every row's height at every relayout).
    // Not kept while a picture in it is still on its way. destroyView keeps it.
    CGSize fittedSize();
    // Something in the tree changed its measure: the layouts from this object up its
    // parentItem chain forget their fitted sizes.
    static void forgetFittedSizesUpFrom(NSObject* object);

    // Subclasses: the layout's own view (nullptr for a StyledView), measuring, placing.
    virtual std::shared_ptr<UIView> createView();
    void sizeToFit() override {}
    virtual void layoutViewItems() {}
    // Drops the definition, children, margins and background item, and the view.
    virtual void clearForDataReload();
    // Size zero and the view dropped, for the children and the background item too.
    void destroyView() override;

    // Shows the state of the data: loading, failed, or the layout built from its data.
    void invalidate();
    void showLoading();
    void showError();
    void show();

    // Passes the code to every child and to the background item.
    void setPageTrackCodeOfViewItems(const std::optional<std::string>& code) override;

    void requestDidStartLoad(const std::shared_ptr<URLRequest>& request) override;
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;
    void requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request,
                                     const std::shared_ptr<NSError>& error) override;
    void requestDidCancelLoad(const std::shared_ptr<URLRequest>& request) override;

protected:
    void measuringChanged() override { forgetFittedSizesUpFrom(this); }
    // The declared size of the applied definition ("_width"/"_height": "fill_parent" or a
    // number), falling back to fixedWidth/fixedHeight when 0.
    CGSize declaredSize() const;
    // The declared size where given, else the context size.
    CGSize workingSizeFor(CGSize declared) const;
    // Offers every child the same room (the working size less the margins), measures it
    // and answers the largest width and height and the sum of the widths.
    struct MeasuredChildren {
        CGFloat widest = 0, tallest = 0, totalWidth = 0;
    };
    MeasuredChildren measureChildrenInRoom(CGSize working);

private:
    CGFloat fixedLength(const char* key, CGFloat contextLength) const;
    const std::shared_ptr<UIView>& placeholder();
    bool isShownInView() const;
    void cancelDataRequest();

    std::optional<std::string> dataURL_;
    struct FittedSize {
        CGSize context, size;
    };
    std::optional<FittedSize> fitted_;
    Value layoutContent_, layoutData_, viewAttributes_;
    std::vector<std::shared_ptr<NSObject>> viewItems_;
    std::shared_ptr<NSObject> backgroundViewItem_;
    bool needLayout_ = false;
    std::shared_ptr<UIView> view_, overlayView_;
    std::shared_ptr<URLRequest> dataRequest_;
    bool isDataLoading_ = false, isDataLoaded_ = false;
    std::shared_ptr<NSError> dataError_;
};
