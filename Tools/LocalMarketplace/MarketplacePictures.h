// The picture host's drawings: every picture it serves drawn as what it stands for (an item
// as a shaded figure of its kind on a light ground, a module's symbol on its tile, a shop's
// round badge with the first character of its name, a person's silhouette), at the size
// asked. The same subject, view and size always give the same bytes.
#pragma once

#include <string>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

namespace MarketplacePictures {

enum class Figure {
    Artwork,  // a path it knows nothing of: bands and circles from the seed
    // items
    Dress, Cardigan, TrenchCoat, Skirt, Sneaker, LeatherShoe, Headphones, PowerBank, TabletCase, Cable, Phone,
    StorageBox, Mug, Cushion, Candle, GiftBox, Cookies, Tea, SnackPouch,
    // the home page's modules
    FlightModule, GroupBuyModule, BrandMapModule, AlbumModule, TopUpModule,
    // shops, people and the rows' icons
    ShopBadge, Avatar, InfoIcon, FeedbackIcon, Parcel,
};

// The figure of an item from the name of its category and the words of its title.
Figure itemFigure(const std::string& categoryName, const std::string& title);
// The module tile of a module's picture name ("flight", "swarm", "brands", "album", "topup");
// Artwork for another.
Figure moduleFigure(const std::string& name);

struct Subject {
    Figure figure = Figure::Artwork;
    // The colours come from its digest.
    std::string seed;
    // Another picture of the same subject: another tone, side, angle or ground.
    int view = 0;
    // A badge's character (the first of the text is drawn).
    std::string text;
};

// The subject drawn on a width x height bitmap, as PNG.
Result<Bytes> drawPNG(const Subject& subject, int width, int height);

}  // namespace MarketplacePictures
