// A button drawn by a style per control state, with a title, an image (by URL) and
// a font per state; a state without its own falls back to the normal state's. Text
// styles of the chain draw the title, image styles without an image the state's
// image. Images of "bundle://" and "documents://" URLs are read at once, other
// URLs load through URL requests and the button draws again when they arrive.
// isVertical tells subclasses that draw an image part to stack it above the title.
#pragma once

#include <map>
#include <string>

#include "Platform/TableFramework/Network/URLRequestDelegate.h"
#include "Platform/TableFramework/Style/Style.h"
#include "Platform/UIKit/UIControl.h"

class URLRequest;

class StyledButton : public UIControl, public StyleDelegate, public URLRequestDelegate {
    QD_CLASS(StyledButton, UIControl)
public:
    StyledButton();
    explicit StyledButton(const CGRect& frame);
    ~StyledButton() override;

    std::shared_ptr<Style> styleForState(unsigned state) const;
    void setStyleForState(std::shared_ptr<Style> style, unsigned state);
    std::string titleForState(unsigned state) const;
    void setTitleForState(std::string title, unsigned state);
    std::string imageForState(unsigned state) const;
    void setImageForState(std::string imageURL, unsigned state);
    std::shared_ptr<UIFont> fontForState(unsigned state) const;
    void setFontForState(std::shared_ptr<UIFont> font, unsigned state);

    bool isVertical() const { return isVertical_; }
    void setIsVertical(bool vertical) { isVertical_ = vertical; setNeedsDisplay(); }

    // For the current state (with the normal state's as fallback).
    std::shared_ptr<Style> currentStyle() const { return styleForState(state()); }
    std::string currentTitle() const { return titleForState(state()); }
    std::shared_ptr<UIFont> currentFont() const;
    // The picture of the current state's image URL, when it has arrived.
    std::shared_ptr<UIImage> currentImage();

    void drawRect(const CGRect& rect) override;
    CGSize sizeThatFits(CGSize size) const override;

    std::string textForLayerWithStyle(const Style& style) override { return currentTitle(); }
    std::shared_ptr<UIImage> imageForLayerWithStyle(const Style& style) override { return currentImage(); }
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;

protected:
    void stateDidChange() override;

private:
    template <class T>
    static T lookup(const std::map<unsigned, T>& m, unsigned state);
    std::shared_ptr<UIImage> imageForURL(const std::string& url);

    std::map<unsigned, std::shared_ptr<Style>> styles_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, std::string> images_;
    std::map<unsigned, std::shared_ptr<UIFont>> fonts_;
    std::map<std::string, std::shared_ptr<URLRequest>> imageRequests_;
    bool isVertical_ = false;
};
