/*
 * A new cell starts with the empty box; selectQDFlightPassgenerCell records the tick state, swaps
 * the image to match and requests layout so the image view reflects it.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightPassgenerCell.h"

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDFlightPassgenerCell)

QDFlightPassgenerCell::QDFlightPassgenerCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    imageView()->setImage(UIImage::imageNamed("no_choice.png"));
}

void QDFlightPassgenerCell::selectQDFlightPassgenerCell(bool ticked) {
    ticked_ = ticked;
    imageView()->setImage(UIImage::imageNamed(ticked ? "choice.png" : "no_choice.png"));
    setNeedsLayout();
}
