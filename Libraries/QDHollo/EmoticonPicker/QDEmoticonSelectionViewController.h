// The emoticon picker: the emoticons in pages of rows x columns, side by side in a
// horizontally paging scroll view, with page dots near the bottom. A chosen
// emoticon goes to the delegate. Only scrolling changes the page shown (the dots
// follow it); appearing and rotating lay the pages out again on the same page.
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonGridView.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDColorPageControl;
class QDEmoticonSelectionViewController;

class QDEmoticonSelectionViewControllerDelegate {
public:
    virtual ~QDEmoticonSelectionViewControllerDelegate() = default;
    virtual void emoticonSelectionViewControllerDidSelectEmoticon(QDEmoticonSelectionViewController* controller,
                                                                  const std::shared_ptr<QDEmoticon>& emoticon) {}
};

class QDEmoticonSelectionViewController : public UIViewController,
                                          public UIScrollViewDelegate,
                                          public QDEmoticonGridViewDelegate {
    QD_CLASS(QDEmoticonSelectionViewController, UIViewController)
public:
    QDEmoticonSelectionViewController(QDEmoticonArray emoticons, int rowCount, int columnCount);

    const QDEmoticonArray& emoticons() const { return emoticons_; }
    int emoticonRowCount() const { return emoticonRowCount_; }
    int emoticonColumnCount() const { return emoticonColumnCount_; }
    // One per page, in order (empty until the view is loaded).
    const std::vector<std::shared_ptr<QDEmoticonGridView>>& emotionGridViews() const { return gridViews_; }
    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<QDColorPageControl>& pageControl() const { return pageControl_; }

    QDEmoticonSelectionViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDEmoticonSelectionViewControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Sizes the scroll content and the pages to the view and shows the current page.
    void layoutEmotionGridViews();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                           double duration) override;

    void scrollViewDidScroll(UIScrollView* scrollView) override;
    void emoticonGridViewDidSelectEmoticon(QDEmoticonGridView* gridView,
                                           const std::shared_ptr<QDEmoticon>& emoticon) override;

private:
    QDEmoticonArray emoticons_;
    int emoticonRowCount_, emoticonColumnCount_;
    std::vector<std::shared_ptr<QDEmoticonGridView>> gridViews_;
    std::shared_ptr<UIScrollView> scrollView_;
    std::shared_ptr<QDColorPageControl> pageControl_;
    WeakDelegate<QDEmoticonSelectionViewControllerDelegate> delegate_;
};
