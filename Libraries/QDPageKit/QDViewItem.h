// The leaf of a page: one view made from a class name (viewClass) and view attributes,
// with its margins, its outer size and an optional URL that a tap opens.
//
// Document keys: "_" + a field name sets the field ("_url", "_marginLeft", "_viewClass");
// the whole attribute object becomes viewAttributes, whose plain keys are applied to the
// view when it is made. viewAttributes' "_width" and "_height" declare the outer size:
// "fill_parent" takes the context width or height, a number is the size itself, 0 or
// none means measured.
//
// The view (view) is made on first use: an instance of viewClass (a registered view
// class; anything else makes no view), the attributes applied, per kind of view:
// - a UIButton takes "backgroundImage" and "image" (URLs of images held in memory or
//   in the application's files) for the normal state;
// - a RemoteImageView gets a clear background;
// - a StyledButton takes "buttonStyles" (state → style class object), "buttonImages"
//   (state → image URL) and "buttonTitles" (state → title), states as decimal texts
//   (0 normal, 1 highlighted, 2 disabled, 4 selected);
// then, for a control with a url, a tap (touch up inside) calls onClick:, and the
// QDViewItemAttributeSetter chain post-processes the view. Its frame is the outer size
// less the margins, set again whenever the size changed (needResize).
//
// Measuring (sizeToFit): a declared width and height are the size; otherwise the view is
// measured inside the declared or context size less the margins (a UILabel by its text in
// a box of its lines, line height = ascender - descender + 1; any other view by
// sizeThatFits) and the margins are added around it. The measured content is kept, with the
// room it was measured in, over destroyView: measuring again in the same room without a view
// (a table asks every row's height on each reload) builds none. Other attributes, another
// view class or another room measure again, and so does a remote picture that had not arrived.
// Within one layout's measuring pass, items of the same shape (view class, measuringShape,
// room) share what the first of them measured (QDShapeMeasures): a grid of alike items builds
// one view to measure them.
//
// A tap (onClick:) goes to the host hooks' login gate when isNeedLogin, else opens the
// item (navigateWithPageItem:): the hooks track it and give the extra information of a
// URL action made of url, target, transitionStyle and the view, which the navigator opens.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDPageKit/QDLayoutElement.h"
#include "Libraries/QDPageKit/QDNeedSetDashAttributesProtocol.h"
#include "Libraries/QDPageKit/QDPageLinkFields.h"
#include "Libraries/QDPageKit/QDPageVersionGates.h"
#include "Platform/Runtime/NSObject.h"

class UIView;

class QDViewItem : public NSObject,
                   public QDNeedSetDashAttributesProtocol,
                   public QDPageVersionGates,
                   public QDPageLinkFields,
                   public QDLayoutElement {
    QD_CLASS(QDViewItem, NSObject)
public:
    // Context size: the screen width and the largest finite float.
    QDViewItem();
    ~QDViewItem() override;


    const std::optional<std::string>& viewClass() const { return viewClass_; }
    void setViewClass(std::optional<std::string> name) {
        if (name == viewClass_) return;
        measuredContent_.reset();
        viewClass_ = std::move(name);
        measuringChanged();
    }
    // The attributes of the item's view: a JSON object, or nil (another kind changes
    // nothing). Other attributes (not the same object) drop the view.
    virtual const Value& viewAttributes() const { return viewAttributes_; }
    virtual void setViewAttributes(const Value& attributes);

    bool needResize() const { return needResize_; }
    void setNeedResize(bool need) { needResize_ = need; }

    std::shared_ptr<UIView> view() override;
    // The view when it has been made, without making it.
    const std::shared_ptr<UIView>& loadedView() const { return view_; }
    void sizeToFit() override;
    void destroyView() override;

    // The view's tap: the login gate first when isNeedLogin, else navigateWithPageItem:.
    void onClick(const std::shared_ptr<NSObject>& sender);
    // Opens the URL action of the item when it is a view item.
    void navigateWithPageItem(const std::shared_ptr<NSObject>& item);

    // Sets the item's own pageTrackCode.
    void setPageTrackCodeOfViewItems(const std::optional<std::string>& code) override;

    // How many measurements were of a picture still on its way (they are made again once it
    // is there), counted on the main thread.
    static unsigned provisionalMeasureCount();
    // How many views items have made (to show or to measure them), counted on the main thread.
    static unsigned madeViewCount();

protected:
    void measuringChanged() override;
    // What decides the measured size besides the view class and the room: the view
    // attributes; a subclass leaves out those that do not (so that alike items share one
    // measurement).
    virtual Value measuringShape() const;
    // Stores attributes derived by a subclass's viewAttributes without dropping the view.
    void keepDerivedViewAttributes(Value attributes) const { viewAttributes_ = std::move(attributes); }

private:
    void setUpMadeView(const std::shared_ptr<UIView>& view);
    CGSize measuredSizeOfView(CGSize room);

    std::optional<std::string> viewClass_;
    mutable Value viewAttributes_;
    bool needResize_ = false;
    std::shared_ptr<UIView> view_;
    struct MeasuredContent {
        CGSize room;
        CGSize content;
    };
    std::optional<MeasuredContent> measuredContent_;
};
