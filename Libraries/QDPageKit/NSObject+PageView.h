// Attributes of page documents applied to any object (page-kit objects, views, styles,
// data items).
//
// Keys: "*key" is raw (the value is set exactly as the JSON gives it); "_key" is a dash
// key that sets the property `key` on page-kit objects (QDNeedSetDashAttributesProtocol)
// only; any other key sets the property of its name on other objects only. A null
// member is skipped. A value that is not raw is normalised by its key (below), then a
// JSON object becomes the object it describes (NSDictionary+PageView.h) and an array its
// objects; page-kit objects among them learn the receiver as their parentItem. Only
// registered properties are reached: an unknown key is ignored, and a value that does
// not fit a property leaves it unchanged.
//
// A layout whose definition names a non-empty "_dataURL" and whose data is not loaded
// takes the whole definition as its layoutContent and the URL as its dataURL, and
// nothing else; view items and layouts keep the definition as their viewAttributes.
//
// Normalising by key (exact names; the first that matches decides):
//   "style"                                                → the style object it describes
//   "backgroundColor", "_backgroundColor", "color", "textColor", "highlightedColor",
//   "highlightedTextColor", "shadowColor", "deleteLineColor" → colour (QDPageUtil)
//   "voz", "left", "bottom", "right" on exactly a FourBorderStyle → colour
//   "font"                                                 → font (QDPageUtil)
//   "margin", "padding", "inset"                           → insets "{voz, left, bottom, right}"
//   "minSize", "shadowOffset", "size", "_size", "pointSize"→ size "{width, height}"
//   "backgroundImage", "image", "highlightedImage"         → the image the URL cache holds or
//                                                            reads without the network
//                                                            ("bundle://", "documents://")
// A colour, font, inset, size or image key takes texts only, and "style" objects only:
// another kind of value is not used (the member is skipped).
#pragma once

#include <optional>
#include <string_view>

#include "Platform/Runtime/NSObject.h"

namespace NSObjectPageView {

// Applies an attribute object (a dictionary; anything else applies nothing).
void initialWithJSON(NSObject& receiver, const Value& attributes);
// The value to set for the key (given with its "_" if it has one); nullopt when the
// value cannot be used for that key.
std::optional<Value> normalizeValueForKey(const NSObject& receiver, const Value& value, std::string_view key);

}  // namespace NSObjectPageView
