/*
 * Backs the messaging helper's shared instance and its login-error lookup with one state object
 * per launch. defaultHelper makes a plain helper on demand and setDefaultHelper swaps it.
 * loginErrorMessageForError reads the plist table lazily and looks it up by the error code written
 * as decimal text.
 */
#include "Libraries/QDHollo/Helper/QDHolloHelper.h"

#include "Platform/Runtime/NSError.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSPropertyListSerialization.h"
#include "Platform/UIKit/UINavigationController.h"
#include "XQMessengerKit/DataService/Utility/SharedPerLaunch.h"

// Exposes both class methods to the runtime under their selector names.
QD_REGISTER_CLASS(QDHolloHelper, b) {
    b.classSelector("defaultHelper", &QDHolloHelper::defaultHelper);
    b.classSelector("setDefaultHelper:", &QDHolloHelper::setDefaultHelper);
}

namespace {

// What the launch keeps: the installed helper and the login-error table once read.
struct HolloHelperLaunchState {
    std::shared_ptr<QDHolloHelper> helper;
    std::optional<Dictionary> loginErrorTable;
};

std::shared_ptr<HolloHelperLaunchState> holloHelperLaunchState() { return sharedPerLaunch<HolloHelperLaunchState>(); }

// The table, read on first use; a missing or unreadable file is looked for again next time.
const Dictionary* loginErrorTable() {
    auto state = holloHelperLaunchState();
    // Only a successful read is stored. A missing file, or one whose top level is no dictionary,
    // returns nullptr without caching, so the next call reads the file again.
    if (!state->loginErrorTable) {
        const std::string path = NSBundle::mainBundle()->resourcePath() + "/" + QDHolloHelper::kLoginErrorTableFile;
        auto plist = NSPropertyListSerialization::propertyListWithContentsOfFile(path);
        if (!plist.ok() || !plist.value().isDictionary()) return nullptr;
        state->loginErrorTable = *plist.value().dictionaryPtr();
    }
    return &*state->loginErrorTable;
}

}  // namespace

std::shared_ptr<QDHolloHelper> QDHolloHelper::defaultHelper() {
    auto state = holloHelperLaunchState();
    // A helper is also made lazily after setDefaultHelper(nullptr), so callers of defaultHelper
    // never get nullptr.
    if (!state->helper) state->helper = std::make_shared<QDHolloHelper>();
    return state->helper;
}

void QDHolloHelper::setDefaultHelper(std::shared_ptr<QDHolloHelper> helper) {
    holloHelperLaunchState()->helper = std::move(helper);
}

std::shared_ptr<UINavigationController> QDHolloHelper::createNavigationControllerWithRootViewController(
    const std::shared_ptr<UIViewController>&) {
    // The base makes no controller; a subclass has to supply one.
    return nullptr;
}

std::optional<std::string> QDHolloHelper::loginErrorMessageForError(const std::shared_ptr<NSError>& error) {
    if (!error) return std::nullopt;
    const Dictionary* table = loginErrorTable();
    if (!table) return std::nullopt;
    // Code -1003 looks up the key "-1003", after the code is narrowed to int. A missing key or a
    // value that is no string gives nothing.
    const Value* text = table->find(std::to_string(int(error->code())));
    if (!text || !text->isString()) return std::nullopt;
    return text->asString();
}
