// The base of every list screen of the app. On top of the table framework's table
// screen it:
//
// - builds its error and empty views in one of two styles from the data source's texts
//   and the hooks below: 0 the centred QDErrorView (only when there is a title, a
//   subtitle or an image; the logistics quick view's data source, exactly the class
//   registered as "QDAllTraceDataSource", gives its button the trace backgrounds),
//   1 the compact QDLeftImageErrorView; any other style gives no view. Either way the
//   table loses its data source while the view shows;
// - keeps the rows of a loaded model on a failed reload (or a failed next page) and tells of
//   the failure in a passing notice (kRefusedReloadNotice), once per error, unless the screen
//   says the error makes those rows untrue (keepsRowsOnError);
// - has the error button rules of the table screens (see actionButtonTitleForError),
//   logs in again through the login gate (gotoLogin) and performs the selectors of
//   extra action models (QDActionModel), as QDModelViewController does;
// - never reloads a model of the service requests (QDSDKRequestModel) by itself when
//   it comes back on screen; reload clears the old error before loading;
// - resizes the table around the keyboard while a first responder lies in its view
//   (with autoresizesForKeyboard on);
// - hides the platform navigation bar while it is shown when defaultHideNavigationBar.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDUI/Controllers/QDModelScreenSupport.h"
#include "Platform/TableFramework/Controllers/TableViewController.h"

class UIColor;
class UIFont;
class UIImage;

class QDTableViewController : public TableViewController {
    QD_CLASS(QDTableViewController, TableViewController)
public:
    // View styles of the error and empty views.
    static constexpr int kCentredViewStyle = 0;
    static constexpr int kLeftImageViewStyle = 1;
    // The passing notice of a load that failed over rows that stay, and how long it stands.
    static constexpr const char* kRefusedReloadNotice = QDModelScreenSupport::kRefusedReloadNotice;
    static constexpr double kRefusedReloadNoticeSeconds = QDModelScreenSupport::kRefusedReloadNoticeSeconds;

    explicit QDTableViewController(UITableViewStyle style = UITableViewStylePlain) : TableViewController(style) {}

    bool defaultHideNavigationBar() const { return defaultHideNavigationBar_; }
    void setDefaultHideNavigationBar(bool hide) { defaultHideNavigationBar_ = hide; }

    // Registered as "gotoLogin" (the error view's button for errors that need a new login).
    virtual void gotoLogin();

    // ----- error and empty views
    virtual std::shared_ptr<UIView> createErrorViewForStyle(int style);
    virtual std::shared_ptr<UIView> createEmptyViewForStyle(int style);

    // ----- hooks: button
    // None: the empty view has no button.
    virtual std::string selectorForEmpty() { return {}; }
    virtual std::string actionButtonTitleForEmpty();
    // "gotoLogin" when the user must log in again, else "reload".
    virtual std::string selectorForError(const std::shared_ptr<NSError>& error);
    // "重新加载" for an error that is not a service error; "重新刷新" for an invalid
    // session, "重新登录" when the user must log in again, "重新加载" for a transport
    // failure; else the error's sub_msg when it has one, or "重新加载".
    virtual std::string actionButtonTitleForError(const std::shared_ptr<NSError>& error);

    // ----- hooks: look (header and footer for style 0, title font, colour and voz
    // margin for style 1; the subtitle hooks are read by neither)
    virtual std::shared_ptr<UIView> headerViewForEmpty() { return nullptr; }
    virtual std::shared_ptr<UIView> footerViewForEmpty() { return nullptr; }
    virtual int styleForEmpty() { return kCentredViewStyle; }
    virtual std::shared_ptr<UIColor> titleColorForEmpty();
    virtual std::shared_ptr<UIColor> subtitleColorForEmpty();
    virtual std::shared_ptr<UIFont> titleFontForEmpty();
    virtual std::shared_ptr<UIFont> subtitleFontForEmpty();
    virtual int vozMarginForEmpty() { return 0; }
    virtual std::shared_ptr<UIView> headerViewForError(const std::shared_ptr<NSError>& error) { return nullptr; }
    virtual std::shared_ptr<UIView> footerViewForError(const std::shared_ptr<NSError>& error) { return nullptr; }
    virtual int styleForError(const std::shared_ptr<NSError>& error) { return kCentredViewStyle; }
    // Whether the rows of the loaded model stay over a failed reload with this error (YES); NO
    // when the error tells that what they show no longer holds, so the error view replaces them.
    virtual bool keepsRowsOnError(const std::shared_ptr<NSError>& error) { return true; }
    virtual std::shared_ptr<UIColor> titleColorForError(const std::shared_ptr<NSError>& error);
    virtual std::shared_ptr<UIColor> subtitleColorForError(const std::shared_ptr<NSError>& error);
    virtual std::shared_ptr<UIFont> titleFontForError(const std::shared_ptr<NSError>& error);
    virtual std::shared_ptr<UIFont> subtitleFontForError(const std::shared_ptr<NSError>& error);
    virtual int vozMarginForError(const std::shared_ptr<NSError>& error) { return 0; }

    // ----- table screen
    void viewWillAppear(bool animated) override;
    bool shouldReload() override;
    void reload() override;
    void showError(bool show) override;
    void showEmpty(bool show) override;
    void modelDidStartLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void modelDidCancelLoad(const std::shared_ptr<Model>& model) override;

    // ----- keyboard (only while the key window's first responder lies in the view)
    // The table shrinks so that the keyboard does not cover it, and shows its first responder.
    void keyboardWillAppearWithBounds(bool animated, const CGRect& bounds) override;
    // Nothing.
    void keyboardDidAppearWithBounds(bool animated, const CGRect& bounds) override {}
    // The table grows back, unless it would then be taller than the view, and its rows are
    // scrolled no further than their end. When the input
    // has already let go of the keyboard (it hides because the input resigned), the table
    // gets back what it gave up for the keyboard.
    void keyboardWillDisappearWithBounds(bool animated, const CGRect& bounds) override;
    void keyboardDidDisappearWithBounds(bool animated, const CGRect& bounds) override;

private:
    // The texts, image and hooks of an error or an empty view.
    struct OverlayContent;
    std::shared_ptr<UIView> createOverlayView(int style, const OverlayContent& content);
    bool hasFirstResponderInView();
    // The largest y of the screen's bounds in the coordinates of the table's superview.
    double screenBottomInTableSuperview();
    // The table's content offset brought back within its rows (after the table grew).
    static void keepContentWithinTable(UITableView& table);

    bool defaultHideNavigationBar_ = false;
    // The last error told in a passing notice over rows that stayed (each is told once).
    std::weak_ptr<NSError> toldError_;
    // How much height the table gave up for the keyboard that is up.
    double keyboardShrink_ = 0;
};
