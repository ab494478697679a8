// How the chat screens reach the message cell and the bubble measures: by name,
// through the class registry, so the screens need nothing of the cell's own
// headers. The cell is made with "initWithStyle:reuseIdentifier:" (or plainly by
// name) and filled by key: "qvMessage", "shouldShowTime", "shouldShowLoading",
// "shouldShowNoMoreHistory", "currentItem", "delegate"; its bubble is its
// "messageBubble". It tells the screen by the selector texts of the cell delegate
// ("messageViewCell:deleteQVMessage:" ...), which the screens register.
// Without a cell class of that name the rows are plain cells.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIGeometry.h"

class NSManagedObject;
class NSObject;
class UITableViewCell;
class UIView;

namespace ChatMessageCells {

struct ClassNames {
    std::string cell = "QDMessageViewCell";
    std::string textBubble = "QDMessageRichTextBubble";
    std::string imageBubble = "QDMessageImageBubble";
    std::string itemCard = "QDMessageCurrentItemView";
};

const ClassNames& classNames();
// Tests: stand-ins under names of their own; {} gives the application's names back.
void setClassNamesForTesting(ClassNames names);

std::shared_ptr<UITableViewCell> makeCell(const std::string& reuseIdentifier);

struct Bands {
    bool time = false;
    bool loading = false;
    bool noMoreHistory = false;
};
void configureCell(const std::shared_ptr<UITableViewCell>& cell, const std::shared_ptr<NSManagedObject>& message,
                   const Bands& bands, const std::shared_ptr<NSObject>& item, const std::shared_ptr<NSObject>& delegate);

// The cell's bubble, or nullptr.
std::shared_ptr<UIView> bubbleOfCell(const std::shared_ptr<UITableViewCell>& cell);

// The card of the item a chat is about (320 × 158), filled from the item's "pic_url",
// "title", "price", "sold" and "detail_url"; it tells the delegate by
// "itemView:itemLinkToSend:". A plain view of that size without the card class.
std::shared_ptr<UIView> makeItemCard(const std::shared_ptr<NSObject>& item, const std::shared_ptr<NSObject>& delegate);
inline constexpr double kItemCardHeight = 158;

// The measures the bubble classes answer; zero sizes without them.
CGSize textBubbleSize(const std::optional<std::string>& text);
CGSize imageBubbleSize(const std::optional<std::string>& previewURL);

// The part of a row's height that its bands take: 41 with the time, else 6; + 24
// with the loading line; + 35 with the no-more-history line.
double bandsHeight(const Bands& bands);

}  // namespace ChatMessageCells
