/*
 * Holds one process-wide style sheet, built as a DefaultStyleSheet on first request, and turns
 * selector names into styles by asking the sheet, through the runtime's respondsToSelector and
 * perform calls, for a method of that name. A result that is not a Style comes back as null.
 */
#include "Platform/TableFramework/Style/StyleSheet.h"

#include "Platform/TableFramework/Style/DefaultStyleSheet.h"
#include "Platform/TableFramework/Style/Style.h"

QD_IMPLEMENT_CLASS(StyleSheet)

namespace {

std::shared_ptr<StyleSheet>& slot() {
    static std::shared_ptr<StyleSheet> sheet;
    return sheet;
}

std::shared_ptr<Style> asStyle(const Value& v) {
    return std::dynamic_pointer_cast<Style>(v.object());
}

}  // namespace

std::shared_ptr<StyleSheet> StyleSheet::globalStyleSheet() {
    auto& s = slot();
    if (!s) s = std::make_shared<DefaultStyleSheet>();
    return s;
}

void StyleSheet::setGlobalStyleSheet(std::shared_ptr<StyleSheet> sheet) { slot() = std::move(sheet); }

std::shared_ptr<Style> StyleSheet::styleWithSelector(const std::string& selector) {
    return styleWithSelectorForState(selector, 0);
}

std::shared_ptr<Style> StyleSheet::styleWithSelectorForState(const std::string& selector, unsigned state) {
    if (selector.empty()) return nullptr;
    // Example: "pageBackButton" and "pageBackButton:" both give the pair "pageBackButton:" and
    // "pageBackButton", and the form that takes the state is tried first.
    const std::string withState = selector.back() == ':' ? selector : selector + ":";
    const std::string plain = selector.back() == ':' ? selector.substr(0, selector.size() - 1) : selector;
    if (respondsToSelector(withState)) return asStyle(performSelectorWithObject(withState, Value(int64_t(state))));
    if (respondsToSelector(plain)) return asStyle(performSelector(plain));
    return nullptr;
}
