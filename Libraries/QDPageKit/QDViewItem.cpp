/*
 * Builds a view item's view from its class name and JSON attributes, measures it to size the item
 * inside its margins, and turns a tap into a URL action. sizeToFit uses the declared _width and
 * _height, and otherwise asks measuredSizeOfView. That method avoids building views by reusing the
 * item's last measurement, or one a same-shaped item left in the pass's QDShapeMeasures table.
 * setViewAttributes throws away the view and the measurement when the attributes change, and tells
 * the enclosing layouts to fit again.
 */
#include "Libraries/QDPageKit/QDViewItem.h"

#include <cfloat>
#include <charconv>

#include "Libraries/QDPageKit/NSDictionary+PageView.h"
#include "Libraries/QDPageKit/NSObject+PageView.h"
#include "Libraries/QDPageKit/QDLayout.h"
#include "Libraries/QDPageKit/QDPageKitHelper.h"
#include "Libraries/QDPageKit/QDPageUtil.h"
#include "Libraries/QDPageKit/QDScreenSize.h"
#include "Libraries/QDPageKit/QDShapeMeasures.h"
#include "Libraries/QDPageKit/QDViewItemAttributeSetter.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDURLAction.h"
#include "Platform/TableFramework/Style/Style.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/TableFramework/Views/StyledButton.h"
#include "Platform/TableFramework/Views/StyledView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_REGISTER_CLASS(QDViewItem, b) {
    using T = QDViewItem;
    QDPageVersionGates::registerVersionGateProperties(b);
    QDLayoutElement::registerLayoutElementProperties(b);
    QDPageLinkFields::registerPageLinkProperties(b);
    b.property("viewClass", &T::viewClass, &T::setViewClass);
    b.property("viewAttributes", &T::viewAttributes, &T::setViewAttributes);
    b.property("needResize", &T::needResize, &T::setNeedResize);
    b.selector("onClick:", &T::onClick);
    b.selector("navigateWithPageItem:", &T::navigateWithPageItem);
}

namespace {

// The control state a member name of "buttonStyles", "buttonImages" or "buttonTitles" gives.
std::optional<unsigned> viewItemButtonState(std::string_view name) {
    unsigned state = 0;
    // The whole name must be digits: "1" gives state 1, while "1a", "-1", an empty name or a
    // number past unsigned's range give nullopt, and that member is skipped.
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), state);
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return state;
}

// Calls apply(state, value) for each member of a per-state attribute that names a state.
template <class Apply>
void forEachViewItemButtonState(const Value& perState, Apply apply) {
    auto& members = perState.dictionaryPtr();
    if (!members) return;
    for (const auto& [name, value] : members->entries())
        if (auto state = viewItemButtonState(name)) apply(*state, value);
}

void setUpViewItemStyledButton(StyledButton& button, const Dictionary& attributes) {
    // Each state's style must be an object that toObject turns into a Style; members that do not
    // convert are skipped.
    forEachViewItemButtonState(attributes.get("buttonStyles"), [&](unsigned state, const Value& value) {
        if (auto& object = value.dictionaryPtr())
            if (auto style = std::dynamic_pointer_cast<Style>(NSDictionaryPageView::toObject(*object)))
                button.setStyleForState(std::move(style), state);
    });
    forEachViewItemButtonState(attributes.get("buttonImages"), [&](unsigned state, const Value& value) {
        // Only string values set images, while titles take any value asString accepts.
        if (value.isString()) button.setImageForState(value.stringValue(), state);
    });
    forEachViewItemButtonState(attributes.get("buttonTitles"), [&](unsigned state, const Value& value) {
        if (auto title = value.asString()) button.setTitleForState(*title, state);
    });
}

std::shared_ptr<UIImage> viewItemImageForKey(const UIButton& button, const Dictionary& attributes, std::string_view key) {
    // The raw attribute is normalized for the key by the page-view rules; a result that is not an
    // image gives nil.
    auto image = NSObjectPageView::normalizeValueForKey(button, attributes.get(std::string(key)), key);
    return image ? image->objectAs<UIImage>() : nullptr;
}

}  // namespace

QDViewItem::QDViewItem() {
    // The item starts with the screen width and an unlimited height as its room, so its content
    // can grow downward.
    setContextSize(CGSizeMake(QDScreenWidth(), FLT_MAX));
}

QDViewItem::~QDViewItem() = default;

void QDViewItem::setViewAttributes(const Value& attributes) {
    // A value that is neither a JSON object nor nil is ignored and leaves the old attributes in
    // place.
    if (!QDPageUtil::isJSONObjectOrNil(attributes)) return;
    const bool same = QDPageUtil::isSameJSONObject(attributes, viewAttributes_);
    viewAttributes_ = attributes;
    // Equal attributes keep the built view and the measurement. Only a change throws both away and
    // makes the parent layouts fit again.
    if (!same) {
        view_ = nullptr;
        measuredContent_.reset();
        measuringChanged();
    }
}

void QDViewItem::measuringChanged() { QDLayout::forgetFittedSizesUpFrom(parentItem()); }

namespace {
unsigned viewItemProvisionalMeasures = 0;
unsigned viewItemMadeViews = 0;
}  // namespace

unsigned QDViewItem::provisionalMeasureCount() { return viewItemProvisionalMeasures; }
unsigned QDViewItem::madeViewCount() { return viewItemMadeViews; }

std::shared_ptr<UIView> QDViewItem::view() {
    if (!view_) {
        // With no class name, or a name that does not make a UIView, nothing is kept and nullptr
        // is returned, so the next call tries again.
        if (!viewClass_) return nullptr;
        auto made = std::dynamic_pointer_cast<UIView>(NSObjectCreateByName(*viewClass_, UIView::staticClass()));
        if (!made) return nullptr;
        ++viewItemMadeViews;
        setUpMadeView(made);
        view_ = std::move(made);
        needResize_ = true;
    }
    if (needResize_) {
        needResize_ = false;
        view_->setFrame(frameInsideMargins(size()));
    }
    return view_;
}

void QDViewItem::setUpMadeView(const std::shared_ptr<UIView>& made) {
    const Value attributes = viewAttributes();
    // The JSON attributes are applied first, so the type-specific steps below run on a view that
    // is already set up and can override those values.
    NSObjectPageView::initialWithJSON(*made, attributes);
    static const Dictionary kNoViewItemAttributes;
    // A nil or non-object attribute value reads as an empty dictionary, so the lookups below find
    // nothing.
    const Dictionary& members = attributes.dictionaryPtr() ? *attributes.dictionaryPtr() : kNoViewItemAttributes;
    if (auto* button = dynamic_cast<UIButton*>(made.get())) {
        button->setBackgroundImageForState(viewItemImageForKey(*button, members, "backgroundImage"), UIControlStateNormal);
        button->setImageForState(viewItemImageForKey(*button, members, "image"), UIControlStateNormal);
    } else if (auto* remote = dynamic_cast<RemoteImageView*>(made.get())) {
        remote->setBackgroundColor(UIColor::clearColor());
    } else if (auto* styled = dynamic_cast<StyledButton*>(made.get())) {
        setUpViewItemStyledButton(*styled, members);
    }
    // Only controls whose item has a non-empty URL get the tap action; a button with no URL does
    // nothing when tapped.
    if (auto* control = dynamic_cast<UIControl*>(made.get()); control && url() && !url()->empty())
        control->addTargetActionForControlEvents(this, "onClick:", UIControlEventTouchUpInside);
    for (auto& setter : QDViewItemAttributeSetter::attributeSetterChain()) setter->setViewAttributeViewItem(made, *this);
}

Value QDViewItem::measuringShape() const { return viewAttributes(); }

CGSize QDViewItem::measuredSizeOfView(CGSize room) {
    // A view let go since it was measured in this room is not built again only to be measured.
    if (!view_ && measuredContent_ && measuredContent_->room == room) return measuredContent_->content;
    // Nor is one whose shape an item measured before in this room (host setters may change
    // a view by its item: with any, every item measures its own).
    std::string shapeKey;
    auto* shapes = QDShapeMeasures::current();
    if (shapes && !view_ && viewClass_ && QDViewItemAttributeSetter::attributeSetterChain().empty()) {
        shapeKey = QDShapeMeasures::keyOf(*viewClass_, measuringShape(), room);
        if (auto content = shapes->find(shapeKey)) {
            // A hit also fills this item's own cache, so a later call with the same room skips the
            // table.
            measuredContent_ = MeasuredContent{room, *content};
            return *content;
        }
    }
    auto measured = view();
    if (!measured) return CGSizeZero;
    CGSize content;
    // Only a plain UILabel, not a subclass, is measured by its text; subclasses use sizeThatFits.
    if (auto* label = dynamic_cast<UILabel*>(measured.get()); label && measured->isMemberOfClass(UILabel::staticClass())) {
        CGSize box = label->bounds().size;
        if (label->numberOfLines() != 0) {
            const auto& font = *label->font();
            // With a line limit the box is the room's width and limit × (ascender − descender + 1)
            // tall. Example: ascender 12, descender −3 and 2 lines give 32.
            box = CGSizeMake(room.width, (font.ascender() - font.descender() + 1) * label->numberOfLines());
        } else if (!(box.height > 0 && box.height <= QDScreenHeight())) {
            // Lines without a limit are wrapped only as far as a screen can show them.
            box.height = QDScreenHeight();
        }
        content = sizeWithFontConstrainedToSizeLineBreakMode(label->text(), *label->font(), box, label->lineBreakMode());
    } else {
        content = measured->sizeThatFits(room);
    }
    // A picture still on its way measures again once it is there.
    auto* remote = dynamic_cast<RemoteImageView*>(measured.get());
    // A remote image whose URL has not loaded yet is measured but not stored, so the next call
    // measures again. One with no URL counts as final.
    if (!remote || remote->isLoaded() || remote->urlPath().empty()) {
        measuredContent_ = MeasuredContent{room, content};
        if (!shapeKey.empty()) shapes->keep(std::move(shapeKey), content);
    } else {
        measuredContent_.reset();
        ++viewItemProvisionalMeasures;
    }
    return content;
}

void QDViewItem::sizeToFit() {
    const CGSize remembered = size();
    const Value attributes = viewAttributes();
    // Each side's length comes from "_width" or "_height" and is resolved against the context size
    // by declaredLength.
    const Value declaredWidth = attributes.isDictionary() ? attributes.dictionaryPtr()->get("_width") : Value();
    const Value declaredHeight = attributes.isDictionary() ? attributes.dictionaryPtr()->get("_height") : Value();
    const CGSize context = contextSize();
    const double w = QDPageUtil::declaredLength(declaredWidth, context.width);
    const double h = QDPageUtil::declaredLength(declaredHeight, context.height);
    // When both sides are declared non-zero, the item takes that size and its view is never
    // measured.
    if (w != 0 && h != 0) {
        setSize(CGSizeMake(w, h));
    } else {
        const double outerWidth = w > 0 ? w : context.width;
        const double outerHeight = h > 0 ? h : context.height;
        // Example: context 320 wide, no declared width, marginLeft and marginRight 10 each gives a
        // room 300 wide. Content of 280 × 40, with marginVoz and marginBottom 5 each, then gives
        // the size 300 × 50.
        CGSize content = measuredSizeOfView(CGSizeMake(outerWidth - marginLeft() - marginRight(),
                                                       outerHeight - marginVoz() - marginBottom()));
        // A declared side overrides the measured one, so the measurement only fills in the
        // undeclared side.
        if (w > 0) content.width = w - marginLeft() - marginRight();
        if (h > 0) content.height = h - marginVoz() - marginBottom();
        setSize(CGSizeMake(marginLeft() + content.width + marginRight(), marginVoz() + content.height + marginBottom()));
    }
    // Only a real size change marks the view for a new frame on the next view() call.
    if (size() != remembered) needResize_ = true;
}

void QDViewItem::destroyView() {
    // measuredContent_ is left as it is, so measuring again in the same room needs no new view.
    setSize(CGSizeZero);
    view_ = nullptr;
}

void QDViewItem::onClick(const std::shared_ptr<NSObject>&) {
    auto me = self<QDViewItem>();
    // When login is needed, the helper gets this item as both its target and its page item;
    // otherwise the item navigates at once.
    if (isNeedLogin()) QDPageKitHelper::defaultHelper()->loginWithTargetPageItem(me, me);
    else navigateWithPageItem(me);
}

void QDViewItem::navigateWithPageItem(const std::shared_ptr<NSObject>& pageItem) {
    auto item = std::dynamic_pointer_cast<QDViewItem>(pageItem);
    if (!item) return;
    auto helper = QDPageKitHelper::defaultHelper();
    // The item is tracked before the action is built. The action and its extra info take the
    // item's own view as their source, which is nil if that view was never built or was destroyed.
    helper->trackPageItem(item);
    auto action = QDURLAction::actionWithURLPathTargetTransitionStyleSourceView(item->url(), item->target(),
                                                                               item->transitionStyle(), item->view_);
    action->setExtraInfo(helper->extraInfoForPageItemSourceView(item, item->view_));
    QDUINavigator::navigator()->openURLAction(action);
}

void QDViewItem::setPageTrackCodeOfViewItems(const std::optional<std::string>& code) { setPageTrackCode(code); }
