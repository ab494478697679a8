// One page of the emoticon picker: the emoticons in rows and columns inside a
// container inset by 8 points. A tap chooses the emoticon under the finger; a long
// press shows the magnified preview above the emoticon under the finger, follows
// it, hides over empty cells and chooses the emoticon it is lifted on.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Libraries/QDHollo/EmoticonPicker/QDEmoticon.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDEmoticonGridView;
class QDEmoticonPreviewView;
class QDEmoticonView;
class UILongPressGestureRecognizer;
class UITapGestureRecognizer;

class QDEmoticonGridViewDelegate {
public:
    virtual ~QDEmoticonGridViewDelegate() = default;
    virtual void emoticonGridViewDidSelectEmoticon(QDEmoticonGridView* gridView,
                                                   const std::shared_ptr<QDEmoticon>& emoticon) {}
};

class QDEmoticonGridView : public UIView {
    QD_CLASS(QDEmoticonGridView, UIView)
public:
    static constexpr int kDefaultRowCount = 3;
    static constexpr int kDefaultColumnCount = 7;
    static constexpr double kWidth = 320, kHeight = 180;
    static constexpr double kContainerInset = 8;

    explicit QDEmoticonGridView(QDEmoticonArray emoticons);
    QDEmoticonGridView(QDEmoticonArray emoticons, int rowCount, int columnCount);

    int rowCount() const { return rowCount_; }
    int columnCount() const { return columnCount_; }
    const QDEmoticonArray& emoticons() const { return emoticons_; }
    const std::vector<std::shared_ptr<QDEmoticonView>>& emoticonViews() const { return emoticonViews_; }
    const std::shared_ptr<UIView>& containerView() const { return containerView_; }
    const std::shared_ptr<UITapGestureRecognizer>& tapGestureRecognizer() const { return tapRecognizer_; }
    const std::shared_ptr<UILongPressGestureRecognizer>& longPressGestureRecognizer() const {
        return longPressRecognizer_;
    }
    // Null until the first long press.
    const std::shared_ptr<QDEmoticonPreviewView>& previewView() const { return previewView_; }

    QDEmoticonGridViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDEmoticonGridViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // The index of the emoticon under a point of the container; none over an empty
    // cell or outside the container.
    std::optional<size_t> emoticonIndexAtPoint(CGPoint containerPoint) const;

    void layoutSubviews() override;

    // Gesture actions.
    void handleTap(const std::shared_ptr<UITapGestureRecognizer>& recognizer);
    void handleLongPress(const std::shared_ptr<UILongPressGestureRecognizer>& recognizer);

private:
    CGSize cellSize() const;
    std::shared_ptr<QDEmoticon> emoticonUnderRecognizer(const UIGestureRecognizer& recognizer) const;
    void previewEmoticonAt(CGPoint containerPoint);
    void select(const std::shared_ptr<QDEmoticon>& emoticon);

    int rowCount_, columnCount_;
    QDEmoticonArray emoticons_;
    std::vector<std::shared_ptr<QDEmoticonView>> emoticonViews_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UITapGestureRecognizer> tapRecognizer_;
    std::shared_ptr<UILongPressGestureRecognizer> longPressRecognizer_;
    std::shared_ptr<QDEmoticonPreviewView> previewView_;
    WeakDelegate<QDEmoticonGridViewDelegate> delegate_;
};
