/*
 * Makes and fills the chat message cell, the item card and the bubble measures purely by class
 * name, through the runtime registry. When a class is absent it falls back to plain cells, plain
 * views or zero sizes. The names live in one static ClassNames that tests can replace. The band
 * heights above a message are plain constants summed in bandsHeight.
 */
#include "Libraries/QDHollo/Chat/ChatMessageCells.h"

#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIView.h"

namespace ChatMessageCells {

namespace {

// Heights of the bands drawn above a message, added up by bandsHeight.
constexpr double kChatBandTimeHeight = 41;
constexpr double kChatBandNoTimeHeight = 6;
constexpr double kChatBandLoadingHeight = 24;
constexpr double kChatBandNoMoreHistoryHeight = 35;
// Card width; the height is kItemCardHeight from the header.
constexpr double kItemCardWidth = 320;

// One process-wide set of names, read on every call, so a replacement takes effect at once.
ClassNames& chatCellClassNames() {
    static ClassNames names;
    return names;
}

// Looks the class up by name and calls the class selector with the text, or with a nil argument
// when it is absent. It unwraps the NSValue answer. A missing class, a missing selector or a
// non-NSValue answer gives a zero size.
CGSize chatBubbleClassSize(const std::string& className, const char* selector, const std::optional<std::string>& text) {
    Class cls = NSClassFromString(className);
    if (!cls || !respondsToClassSelector(cls, selector)) return CGSizeZero;
    Value args[] = {text ? Value(*text) : Value()};
    Value answer = performClassSelector(cls, selector, args);
    auto size = answer.objectAs<NSValue>();
    return size ? size->CGSizeValue() : CGSizeZero;
}

}  // namespace

const ClassNames& classNames() { return chatCellClassNames(); }

// Passing {} restores the application's names, because ClassNames' members default to them.
void setClassNamesForTesting(ClassNames names) { chatCellClassNames() = std::move(names); }

std::shared_ptr<UITableViewCell> makeCell(const std::string& reuseIdentifier) {
    const std::string& name = classNames().cell;
    if (Class cls = NSClassFromString(name)) {
        std::shared_ptr<NSObject> made;
        // Only a class that has the style-and-reuse-identifier initializer is built; otherwise
        // made stays empty and the plain cell below is returned.
        if (cls->initializer("initWithStyle:reuseIdentifier:")) {
            Value args[] = {Value(static_cast<long long>(UITableViewCellStyleDefault)), Value(reuseIdentifier)};
            made = NSObjectCreateByNameWithInitializer(name, "initWithStyle:reuseIdentifier:", args,
                                                       UITableViewCell::staticClass());
        }
        // An object that is not a UITableViewCell also falls back to the plain cell.
        if (auto cell = std::dynamic_pointer_cast<UITableViewCell>(made)) return cell;
    }
    return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, reuseIdentifier);
}

void configureCell(const std::shared_ptr<UITableViewCell>& cell, const std::shared_ptr<NSManagedObject>& message,
                   const Bands& bands, const std::shared_ptr<NSObject>& item, const std::shared_ptr<NSObject>& delegate) {
    if (!cell) return;
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    // A cell of exactly the plain class stops here with only its selection style; any other class,
    // subclasses included, gets the keys below.
    if (cell->getClass() == UITableViewCell::staticClass()) return;
    cell->setValueForKey(Value(delegate), "delegate");
    cell->setValueForKey(Value(std::static_pointer_cast<NSObject>(message)), "qvMessage");
    cell->setValueForKey(Value(bands.time), "shouldShowTime");
    cell->setValueForKey(Value(bands.loading), "shouldShowLoading");
    cell->setValueForKey(Value(bands.noMoreHistory), "shouldShowNoMoreHistory");
    cell->setValueForKey(Value(item), "currentItem");
}

std::shared_ptr<UIView> bubbleOfCell(const std::shared_ptr<UITableViewCell>& cell) {
    // The same exact-class rule as configureCell; a "messageBubble" value that is not a UIView
    // also gives nullptr.
    if (!cell || cell->getClass() == UITableViewCell::staticClass()) return nullptr;
    return cell->valueForKey("messageBubble").objectAs<UIView>();
}

std::shared_ptr<UIView> makeItemCard(const std::shared_ptr<NSObject>& item, const std::shared_ptr<NSObject>& delegate) {
    auto card = std::dynamic_pointer_cast<UIView>(NSObjectCreateByName(classNames().itemCard, UIView::staticClass()));
    if (!card) return std::make_shared<UIView>(CGRectMake(0, 0, kItemCardWidth, kItemCardHeight));
    // The frame is set here, whatever frame the card class chose for itself.
    card->setFrame(CGRectMake(0, 0, kItemCardWidth, kItemCardHeight));
    if (item) {
        const std::pair<const char*, const char*> fills[] = {{"pic_url", "setItemImageURLPath:"},
                                                              {"title", "setItemTitle:"},
                                                              {"price", "setItemPrice:"},
                                                              {"sold", "setItemSoldOut:"},
                                                              {"detail_url", "setDetailURLPath:"}};
        for (const auto& [key, setter] : fills) {
            const Value value = item->valueForKey(key);
            // A null value passes nil and text passes as it is; anything else, a number for
            // example, passes as its description text.
            Value args[] = {value.isNilOrNull() ? Value() : Value(value.isString() ? value.stringValue() : value.description())};
            // Setters the card class lacks are skipped, so a card may show only some of the
            // fields.
            if (card->respondsToSelector(setter)) card->performSelector(setter, args);
        }
    }
    // Set even when item is null.
    card->setValueForKey(Value(delegate), "delegate");
    return card;
}

CGSize textBubbleSize(const std::optional<std::string>& text) {
    return chatBubbleClassSize(classNames().textBubble, "bubbleSizeWithText:", text);
}

CGSize imageBubbleSize(const std::optional<std::string>& previewURL) {
    return chatBubbleClassSize(classNames().imageBubble, "bubbleSizeWithImagePreviewURLPath:", previewURL);
}

double bandsHeight(const Bands& bands) {
    // For example, time with loading gives 41 + 24 = 65; no time with no-more-history gives 6 + 35
    // = 41.
    double height = bands.time ? kChatBandTimeHeight : kChatBandNoTimeHeight;
    if (bands.loading) height += kChatBandLoadingHeight;
    if (bands.noMoreHistory) height += kChatBandNoMoreHistoryHeight;
    return height;
}

}  // namespace ChatMessageCells
