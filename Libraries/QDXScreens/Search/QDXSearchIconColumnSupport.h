// The way back of the search split screens' icon columns: a stack of more than one
// screen pops its top screen (style 4); at its root the main toolbar shows again the
// content it showed before the search was opened (style 2), when the main screen and
// that content are there.
#pragma once

#include <memory>

class UIViewController;

namespace QDXSearchIconColumnSupport {

void goBack(const UIViewController& column, const std::shared_ptr<UIViewController>& preContentViewController);

}  // namespace QDXSearchIconColumnSupport
