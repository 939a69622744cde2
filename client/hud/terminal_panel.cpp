// The SUPPLY TERMINAL: the level's stock, one row an offer, bought with a click.
#include <cstdint>

#include "client/hud/action_bar.h"
#include "client/hud/item_tooltip.h"
#include "client/hud/panel_frame.h"
#include "game/content.h"
#include "game/terminal.h"
#include "render/font.h"
#include "render/icons.h"
#include "render/loot_look.h"

namespace {

// Rows shrink from 50 to 45 s once there are more than 10 offers; with s = 1, eleven offers give
// 11 × 45 = 495 points of rows.
float rowPitch(size_t offers, float s) { return (offers > 10 ? 45.0f : 50.0f) * s; }

// Icon, name, description and name colour of one offer.
struct OfferLook {
    std::string name;
    std::string description;
    Color nameColour = kUiText;
};

// Draws the offer's icon centred on c and returns its text; only gear and bags change the name
// colour, by quality and rarity. Any kind not listed gets the stat-up look.
OfferLook drawOfferIcon(const ShopOffer& offer, Vec2 c, float s, const vxm::OwnPlayer& own, Bag wornBag) {
    OfferLook look;
    switch (offer.kind) {
    case kOfferGear:
        drawGearIcon(c, 30.0f * s, offer.gear);
        look.name = gearName(offer.gear);
        look.description = "Level " + std::to_string(offer.gear.level) + " " + slotName(offer.gear.slot);
        look.nameColour = qualityColor(offer.gear.quality);
        break;
    case kOfferFullHeal:
        fillRotatedRect(c, 22.0f * s, 7.0f * s, 0.0f, kBonusGreen);
        fillRotatedRect(c, 7.0f * s, 22.0f * s, 0.0f, kBonusGreen);
        look.name = "Field medic";
        look.description = "Restores all health";
        break;
    case kOfferAmmo:
        for (const float dx : {-7.0f, 0.0f, 7.0f}) fillRotatedRect(Vec2{c.x + dx * s, c.y}, 5.0f * s, 20.0f * s, 0.0f, 0xff6ad3d9);
        look.name = "Ammunition";
        look.description = "Fills every weapon you carry";
        break;
    case kOfferRation:
        drawPowerupIcon(kIconRation, c, 30.0f * s, kRationColour);
        look.name = "Field ration  (key 4)";
        look.description = std::string("Heals ") + "50" + "% over a few seconds   carrying " + std::to_string(own.rations);
        break;
    case kOfferCell:
        drawPowerupIcon(kIconShieldCell, c, 30.0f * s, kUiShieldBlue);
        look.name = "Shield cell  (key 5)";
        look.description = "Refills your shield, +armour   carrying " + std::to_string(own.cells);
        break;
    case kOfferBag:
        drawBagIcon(c, 30.0f * s, offer.bag);
        look.name = bagName(offer.bag);
        // Shows the offered bag's slot count beside the worn bag's so the two can be compared
        // before buying.
        look.description = std::to_string(offer.bag.size) + " slots   yours has " + std::to_string(wornBag.size);
        look.nameColour = bagRarityColor(offer.bag.rarity);
        break;
    default:
        fillPolygon(c, 6, 13.0f * s, 0.5235988f, kUiGold);
        fillRotatedRect(c, 12.0f * s, 3.5f * s, 0.0f, 0xff1f5a7a);
        fillRotatedRect(c, 3.5f * s, 12.0f * s, 0.0f, 0xff1f5a7a);
        // variant % 5 keeps the stat index in 0..4.
        look.name = statUpName(offer.variant % 5);
        look.description = "Permanent for this run";
        break;
    }
    return look;
}

}  // namespace

// Height is the rows plus 96 s: 60 s above the first row for the title and subtitle, 36 s below
// the last. With s = 1 and four offers: 4 × 50 + 96 = 296.
Rect terminalPanelRect(size_t offers, float s) {
    return Rect{30.0f * s, 108.0f * s, 350.0f * s, static_cast<float>(offers) * rowPitch(offers, s) + 96.0f * s};
}

// Inset 10 s on each side with a 6 s gap under each row. With s = 1, four offers, index 2: x 40, y
// 108 + 60 + 100 = 268, width 330, height 44. Drawing and click testing both use this rect.
Rect terminalRowRect(size_t offers, size_t index, float s) {
    const Rect panel = terminalPanelRect(offers, s);
    const float pitch = rowPitch(offers, s);
    return Rect{panel.x + 10.0f * s, panel.y + 60.0f * s + static_cast<float>(index) * pitch, panel.w - 20.0f * s,
                pitch - 6.0f * s};
}

void drawTerminalPanel(PanelFrame& f) {
    const float s = f.s;
    const vxm::OwnPlayer& own = f.view.own;
    // The stock is rebuilt every frame; the index sent on purchase is the row's position in this
    // list.
    const std::vector<ShopOffer> stock = shopStock(f.session.map().seed, f.session.level(), f.role, f.session.bagPriceOption());
    const size_t n = stock.size();
    const Rect panel = terminalPanelRect(n, s);
    const float x = panel.x;
    const float y = panel.y;
    const float w = panel.w;
    drawPanel(panel, "SUPPLY TERMINAL", s);
    drawCoinIcon(Vec2{x + w - 78.0f * s, y + 21.0f * s}, 7.0f * s);
    drawText(std::to_string(own.coins), x + w - 64.0f * s, y + 14.0f * s, 14.0f * s, kUiGold);
    drawText("Level " + std::to_string(f.session.level()) + " stock. Click to buy.", x + 16.0f * s, y + 38.0f * s, 10.0f * s,
             kUiMuted);

    for (size_t i = 0; i < n; ++i) {
        const ShopOffer& offer = stock[i];
        const Rect row = terminalRowRect(n, i, s);
        const float mid = row.y + row.h / 2.0f;
        // Bought-offer bits exist for the first 16 offers only.
        const bool sold = offer.once && i < 16 && ((own.boughtOffers >> i) & 1u) != 0;
        // A sold row never highlights, so it shows no tooltip and ignores clicks.
        const bool hovered = !sold && pointInRect(f.mouse(), row);
        fillRect(row, hovered ? scaleColor(kCellFill, 1.6f) : kCellFill);
        const OfferLook look = drawOfferIcon(offer, Vec2{x + 34.0f * s, mid}, s, own, f.wornBag);
        // Only gear and bag offers fill the tooltip; gear also points at the worn item in its
        // slot, wrapped by kGearSlotCount, for comparison.
        if (hovered && offer.kind == kOfferGear) {
            f.hovered = Item::fromGear(offer.gear);
            f.compared = &f.worn[offer.gear.slot % kGearSlotCount];
        } else if (hovered && offer.kind == kOfferBag) {
            f.hovered = Item::fromBag(offer.bag);
            f.hint = "Goes in your inventory: wear it from there";
        }
        drawText(look.name, x + 58.0f * s, mid - 15.0f * s, 12.0f * s, sold ? kUiMuted : look.nameColour);
        drawText(sold ? std::string("Sold") : look.description, x + 58.0f * s, mid + 3.0f * s, 10.0f * s, kUiMuted);
        // Both sides are widened to int64_t so the comparison is signed 64-bit; an unaffordable
        // price shows in kShortRed.
        const bool affordable = static_cast<int64_t>(own.coins) >= static_cast<int64_t>(offer.price);
        if (!sold) {
            const std::string price = std::to_string(offer.price);
            const float pw = textWidth(price, 13.0f * s);
            const float right = x + w - 10.0f * s;
            drawCoinIcon(Vec2{right - pw - 24.0f * s, mid}, 6.0f * s);
            drawText(price, right - pw - 12.0f * s, mid - 7.0f * s, 13.0f * s, affordable ? kUiGold : kShortRed);
        }
        // An unaffordable click only plays the denied sound; an affordable one sends command 3
        // with the row index and plays the buy sound.
        if (hovered && f.leftClick()) {
            if (affordable) {
                f.session.command(3, static_cast<uint8_t>(i), 0);
                f.play(kSoundBuy, 1.0f);
            } else {
                f.play(kSoundDenied, 1.0f);
            }
        }
    }
    // The hint sits 6 s under the last row; its offset repeats rowPitch's 45/50 rule inline, so
    // both must change together.
    drawText("Right-click an item in your bag to sell it.", x + 16.0f * s,
             y + 60.0f * s + static_cast<float>(n) * (n > 10 ? 45.0f : 50.0f) * s + 6.0f * s, 10.0f * s, kUiMuted);
}
