/*
 * Registers the class and gives the view a black background at construction.
 */
#include "Libraries/QDTrip/Page/Controller/QDPassengerView.h"

#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(QDPassengerView)

QDPassengerView::QDPassengerView(const CGRect& frame) : UIView(frame) { setBackgroundColor(UIColor::blackColor()); }
