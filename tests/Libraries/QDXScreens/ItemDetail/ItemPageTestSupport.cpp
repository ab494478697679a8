#include "ItemPageTestSupport.h"

#include "Platform/Runtime/ClassRegistryTesting.h"

namespace item_page_stand_ins {

// What the libraries registered under the two names, read before the stand-ins below
// register themselves (one file's statics start in order; the libraries' before them).
const Class kLibraryCartScreen = NSClassFromString("QDXCartViewController");
const Class kLibraryChatScreen = NSClassFromString("QDXChirpyChatViewController");

std::shared_ptr<QDCartHelper>& installedCartHelper() {
    static std::shared_ptr<QDCartHelper> helper;
    return helper;
}

// Stands in for the cart screen, under its name, with its class method.
class QDXCartViewController : public UIViewController {
    QD_CLASS(QDXCartViewController, UIViewController)
public:
    static std::shared_ptr<QDCartHelper> cartHelper() { return installedCartHelper(); }
};

QD_REGISTER_CLASS(QDXCartViewController, b) { b.classSelector("cartHelper", &QDXCartViewController::cartHelper); }

// Stands in for the chat screen, under its name, with its initialiser and the two
// properties the item page sets.
class QDXChirpyChatViewController : public UIViewController {
    QD_CLASS(QDXChirpyChatViewController, UIViewController)
public:
    size_t entry = 0;
    static std::shared_ptr<QDXChirpyChatViewController> initWithTargetHolloId(const std::optional<std::string>& id) {
        auto chat = std::make_shared<QDXChirpyChatViewController>();
        item_page_test::chatsOpened().push_back({id, std::nullopt, std::nullopt});
        chat->entry = item_page_test::chatsOpened().size() - 1;
        return chat;
    }
    std::optional<std::string> itemTitle() const { return item_page_test::chatsOpened().at(entry).title; }
    void setItemTitle(const std::optional<std::string>& title) { item_page_test::chatsOpened().at(entry).title = title; }
    std::optional<std::string> itemURLPath() const { return item_page_test::chatsOpened().at(entry).link; }
    void setItemURLPath(const std::optional<std::string>& link) { item_page_test::chatsOpened().at(entry).link = link; }
};

QD_REGISTER_CLASS(QDXChirpyChatViewController, b) {
    b.initializer("initWithTargetHolloId:", &QDXChirpyChatViewController::initWithTargetHolloId);
    b.property("itemTitle", &QDXChirpyChatViewController::itemTitle, &QDXChirpyChatViewController::setItemTitle);
    b.property("itemURLPath", &QDXChirpyChatViewController::itemURLPath, &QDXChirpyChatViewController::setItemURLPath);
}

}  // namespace item_page_stand_ins

namespace item_page_test {

void setCartHelper(std::shared_ptr<QDCartHelper> helper) { item_page_stand_ins::installedCartHelper() = std::move(helper); }

std::vector<ChatOpened>& chatsOpened() {
    static std::vector<ChatOpened> list;
    return list;
}

void registerItemPageStandIns() {
    ClassRegistry::add(item_page_stand_ins::QDXCartViewController::staticClass());
    ClassRegistry::add(item_page_stand_ins::QDXChirpyChatViewController::staticClass());
}

void restoreItemPageClasses() {
    const std::pair<const char*, Class> names[] = {{"QDXCartViewController", item_page_stand_ins::kLibraryCartScreen},
                                                   {"QDXChirpyChatViewController", item_page_stand_ins::kLibraryChatScreen}};
    for (const auto& [name, cls] : names) {
        if (cls) ClassRegistry::add(cls);
        else ClassRegistryTesting::removeClassNamed(name);
    }
}

bool isChatStandIn(const std::shared_ptr<UIViewController>& controller) {
    return std::dynamic_pointer_cast<item_page_stand_ins::QDXChirpyChatViewController>(controller) != nullptr;
}

// Outside the item page tests the names are the libraries' from the start.
[[maybe_unused]] const bool kItemPageNamesRestored = (restoreItemPageClasses(), true);

}  // namespace item_page_test
