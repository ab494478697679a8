/*
 * Registers the chat test doubles for calls made by name: the audio bubble's start and stop of
 * animating, the message cell's initializer and properties, the text and image bubbles'
 * class-level size selectors, and the item card's setters and delegate. A caller that uses names
 * reaches only what is bound here.
 */
#include "ChatScreenTestSupport.h"

namespace chat_screen_test {

QD_REGISTER_CLASS(ChatTestAudioBubble, b) {
    b.selector("startAnimating", &ChatTestAudioBubble::startAnimating);
    b.selector("stopAnimating", &ChatTestAudioBubble::stopAnimating);
}

QD_REGISTER_CLASS(ChatTestMessageCell, b) {
    b.initializer("initWithStyle:reuseIdentifier:", &ChatTestMessageCell::initWithStyleReuseIdentifier);
    b.property("qvMessage", &ChatTestMessageCell::message, &ChatTestMessageCell::setMessage);
    b.property("currentItem", &ChatTestMessageCell::currentItem);
    b.property("shouldShowTime", &ChatTestMessageCell::shouldShowTime);
    b.property("shouldShowLoading", &ChatTestMessageCell::shouldShowLoading);
    b.property("shouldShowNoMoreHistory", &ChatTestMessageCell::shouldShowNoMoreHistory);
    b.property("delegate", &ChatTestMessageCell::delegate, &ChatTestMessageCell::setDelegate);
    // readonlyProperty binds a getter only, so messageBubble cannot be set by name.
    b.readonlyProperty("messageBubble", &ChatTestMessageCell::messageBubble);
}

QD_REGISTER_CLASS(ChatTestTextBubble, b) {
    b.classSelector("bubbleSizeWithText:", &ChatTestTextBubble::bubbleSizeWithText);
}

QD_REGISTER_CLASS(ChatTestImageBubble, b) {
    b.classSelector("bubbleSizeWithImagePreviewURLPath:", &ChatTestImageBubble::bubbleSizeWithImagePreviewURLPath);
}

QD_REGISTER_CLASS(ChatTestItemCard, b) {
    b.selector("setItemTitle:", &ChatTestItemCard::setItemTitle);
    b.selector("setDetailURLPath:", &ChatTestItemCard::setDetailURLPath);
    b.property("delegate", &ChatTestItemCard::delegate, &ChatTestItemCard::setDelegate);
}

}  // namespace chat_screen_test
