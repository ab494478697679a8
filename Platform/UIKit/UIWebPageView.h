// The page a web view shows, inside its scroll view: the laid-out HTML drawn (texts,
// list markers, rules, pictures or their placeholder boxes), the controls of the page's
// forms as real subviews (text fields, text views for text areas, buttons, check boxes
// and radio buttons, selects), and links that a tap follows.
//
// Pictures are fetched through the web view's page loader (http and https, relative
// addresses resolved against the page's); each one that arrives lays the page out
// again, one that fails keeps its placeholder box. A tap on a link's text or
// picture follows it through the web view (clickLink: the delegate is asked first).
// A tap on a submit button sends its form through submitForm with the form's fields
// in page order (hidden inputs, the text fields' and text areas' current texts, with
// a text area's line breaks sent as CR LF, the check boxes and radio buttons that are
// checked, their value or "on", each select's chosen option's value, and the tapped
// button's own name and value), the form's method and action. The return key in a
// single-line field of a form with a submit button sends the form as a tap on its
// first submit button does (nothing when that one is disabled).
//
// Radio buttons are grouped by name within their form: a tap on one turns the others
// of its group off; of several marked checked in the page the last one is on.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIWebPageLayout.h"

class NSURL;
class UIImage;
class UIWebView;

class UIWebPageView : public UIView {
    QD_CLASS(UIWebPageView, UIView)
public:
    static constexpr size_t kMaximumPictures = 100;

    explicit UIWebPageView(UIWebView* webView = nullptr);

    // A new page: read, its controls made, its pictures asked for.
    void showPage(const std::string& html, const std::shared_ptr<NSURL>& pageURL);
    // Lays the page out at the width and sizes the view; answers the height.
    double layOutAtWidth(double width);
    double laidOutWidth() const { return layout_.width; }

    const UIWebPageDocument& document() const { return document_; }
    const UIWebPageLayout& layout() const { return layout_; }
    // The page's controls of a kind (UITextField, UITextView, UIButton,
    // UIWebPageCheckBox, UIWebPageSelect), in page order.
    template <class Control>
    std::vector<std::shared_ptr<Control>> controls() const {
        std::vector<std::shared_ptr<Control>> out;
        for (auto& [node, view] : controls_)
            if (auto control = std::dynamic_pointer_cast<Control>(view)) out.push_back(control);
        return out;
    }
    std::vector<std::shared_ptr<UITextField>> textFields() const { return controls<UITextField>(); }
    std::vector<std::shared_ptr<UIButton>> buttons() const { return controls<UIButton>(); }

    void drawRect(const CGRect& rect) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    void fetchPictures();
    void pictureArrived(const std::string& url, std::shared_ptr<UIImage> image, uint64_t generation);
    void submitFormOf(size_t buttonNode);
    // A radio button turned on turns the others of its group off.
    void radioTurnedOn(size_t node);
    void makeToggle(size_t node, bool radio, bool checked);
    std::shared_ptr<UIImage> pictureOf(size_t node) const;

    WeakRef<UIWebView> webView_;
    UIWebPageDocument document_;
    UIWebPageLayout layout_;
    std::shared_ptr<NSURL> pageURL_;
    uint64_t generation_ = 0;
    std::map<size_t, std::string> pictureURLs_;  // picture node -> absolute address
    std::map<std::string, std::shared_ptr<UIImage>> pictures_;  // arrived (null: failed)
    std::map<size_t, std::shared_ptr<UIView>> controls_;       // input or button node -> view
    CGPoint touchStart_{0, 0};
};
