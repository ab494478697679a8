// The panel above the category album page: it loads the album document of the main web
// host, shows one button per album of its category (seven a line from x 16, y 50) under
// the heading "分类" and the three sort segments at the top right, marks and reports the
// first album after every load, and reports the album a tap chooses.
//
// A touch on a sort segment asks the page for the sort it leads to ("价 格" alternates "8"
// and "7" from "8") when that differs from the page's current one; the segments then show
// the page's current sort. A document without albums of the category leaves the heading
// and the segments, 90 points high; a failed or unreadable one changes nothing. Either
// is told to the delegate (albumTagsFailed) and forgotten, so the next load asks again.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDPageKit/QDTagPanel.h"
#include "Platform/Packages/SegmentedControl/SegmentedControl.h"
#include "Platform/TableFramework/Network/URLRequestDelegate.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDAlbum;
class UIButton;
class URLRequest;

class QDAlbumTagViewDelegate {
public:
    virtual ~QDAlbumTagViewDelegate() = default;
    virtual void didSelectAlbum(const std::shared_ptr<QDAlbum>& album) = 0;
    virtual std::string currentAlbumSortType() = 0;
    virtual void changeToSortType(const std::string& sortType) = 0;
    // The album document failed, was unreadable or had no album of the category.
    virtual void albumTagsFailed() {}
};

class QDAlbumTagView : public UIView, public URLRequestDelegate, public SegmentedControlDelegate {
    QD_CLASS(QDAlbumTagView, UIView)
public:
    static constexpr int kAlbumsPerLine = 7;
    static constexpr double kEmptyHeight = 90;
    static constexpr double kSortSwitchRight = 736;

    QDAlbumTagView(const CGRect& frame, std::string categoryId);

    const std::string& categoryId() const { return categoryId_; }
    const std::string& pageSize() const { return pageSize_; }
    const std::vector<std::shared_ptr<QDAlbum>>& alumData() const { return alumData_; }
    const std::vector<std::shared_ptr<UIButton>>& alumButtonArray() const { return alumButtonArray_; }
    static const Array& sortButtonsInfo();
    // Made once.
    const std::shared_ptr<SegmentedControl>& sortTypeSegmentedControl();
    const std::shared_ptr<URLRequest>& alumRequest();
    const std::optional<Date>& loadedTime() const { return load_.loadedTime(); }
    QDAlbumTagViewDelegate* albumDelegate() const { return albumDelegate_.get(); }
    void setAlbumDelegate(WeakDelegate<QDAlbumTagViewDelegate> delegate) { albumDelegate_ = std::move(delegate); }

    static std::string albumDocumentURL();

    void getAlbumTags();
    void reloadIfNeeded();
    bool isLoading() const { return load_.isLoading(); }
    bool isLoaded() const { return load_.isLoaded(); }
    bool isOutdated() const { return load_.isOutdated(); }

    void addAlumTags();
    void selectAlbumTag(int index);
    void tagClicked(const std::shared_ptr<NSObject>& sender);
    void updateSortButtonsStatus();

    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;
    void requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request, const std::shared_ptr<NSError>& error) override;
    std::shared_ptr<UIButton> buttonForAtIndex(SegmentedControl* segmentedControl, int index) override;
    void touchDownAtSegmentIndex(int index) override;

private:
    std::string currentSortType() const;
    // Forgets the document and tells the delegate.
    void albumsFailed();

    std::string categoryId_, pageSize_;
    std::vector<std::shared_ptr<QDAlbum>> alumData_;
    std::vector<std::shared_ptr<UIButton>> alumButtonArray_;
    std::shared_ptr<SegmentedControl> sortTypeSegmentedControl_;
    QDTagPanel::TagDocumentLoad load_;
    WeakDelegate<QDAlbumTagViewDelegate> albumDelegate_;
};
