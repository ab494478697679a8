// One request to the page navigator (QDTripInnerNaviController): the page to show
// (its identity, or the class to make it of), the page it starts from (needed to come
// back) and the transitions going forward and back, named by class (empty: none).
// The request stays with the page it opened, under that page's "navi" metadata, and
// is the key to coming back.
//
//   auto info = std::make_shared<QDTripNavigationInfo>();
//   info->FromControllerID = uuid();
//   info->ToClassName = "QDFlightSelectController";
//   info->GoAnimeClass = "FlipR2LAnime";
//   info->BackAnimeClass = "FlipL2RAnime";
//   innerNaviController()->goToPageWith(info, data);
#pragma once

#include <string>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIGeometry.h"

class QDTripNavigationInfo : public NSObject {
    QD_CLASS(QDTripNavigationInfo, NSObject)
public:
    // The 16 "uuid" bytes of the page to show; the navigator fills it when empty.
    Bytes ToControllerID;
    // The flight screen class to make when ToControllerID names no page yet.
    std::string ToClassName;
    // The page the request starts from, and its class (informative).
    Bytes FromControllerID;
    std::string FromClassName;
    // Transition classes (BaseNaviAnime) going forward and coming back.
    std::string GoAnimeClass;
    std::string BackAnimeClass;
    // Not used by the navigator.
    CGRect Frame{};
};
