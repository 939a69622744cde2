// The INVENTORY: the carried bag as a grid of cells, worn, sold and dropped from here.
#include "client/hud/panel_frame.h"
#include "render/font.h"

namespace {

// Cells repeat every 70 points, which leaves 8-point gaps between 62-point cells; both are
// multiplied by the UI scale.
constexpr float kCell = 62.0f;
constexpr float kPitch = 70.0f;

}  // namespace

// Four cells per row, rounded up: 10 slots give (10 + 3) / 4 = 3 rows and a height of (3 * 70 +
// 82) * s. The panel is 304 points wide, 22 points in from the right edge and 166 points down.
Rect inventoryPanelRect(int32_t slots, float s, float windowWidth) {
    const float pw = 304.0f * s;
    const float rows = static_cast<float>((slots + 3) / 4);
    return Rect{windowWidth - 22.0f * s - pw, 166.0f * s, pw, rows * kPitch * s + 90.0f * s - 8.0f * s};
}

Rect inventoryCellRect(int32_t cell, float s, float windowWidth) {
    // A fixed 4 is passed because only the panel's x, y and width are used here, and the slot
    // count changes none of them.
    const Rect panel = inventoryPanelRect(4, s, windowWidth);
    // The grid's 4 * 62 + 3 * 8 = 272 points are centred within the 272 points left inside the
    // 16-point margins, so the centring term is zero at any scale.
    const float left = panel.x + 16.0f * s + (panel.w - 32.0f * s - (4.0f * kCell + 3.0f * 8.0f) * s) / 2.0f;
    const float top = panel.y + 42.0f * s;
    return Rect{left + static_cast<float>(cell % 4) * kPitch * s, top + static_cast<float>(cell / 4) * kPitch * s, kCell * s,
                kCell * s};
}

void drawInventoryPanel(PanelFrame& f) {
    const float s = f.s;
    // The worn bag's size sets how many cells are drawn; cells past the carried count show an
    // empty Item.
    const int32_t slots = f.wornBag.size;
    const int32_t carried = static_cast<int32_t>(f.carried.size());
    const Rect panel = inventoryPanelRect(slots, s, f.windowWidth());
    const float px = panel.x;
    const float py = panel.y;
    drawPanel(panel, "INVENTORY", s);
    // The count turns red once the carried items fill every slot.
    drawText(std::to_string(carried) + " / " + std::to_string(slots), px + 128.0f * s, py + 15.0f * s, 11.0f * s,
             carried < slots ? kUiMuted : kShortRed);
    drawCoinIcon(Vec2{px + panel.w - 78.0f * s, py + 21.0f * s}, 7.0f * s);
    drawText(std::to_string(f.view.own.coins), px + panel.w - 64.0f * s, py + 14.0f * s, 14.0f * s, kUiGold);

    for (int32_t i = 0; i < slots; ++i) {
        const Item entry = i < carried ? f.carried[static_cast<size_t>(i)] : Item{};
        const bool upgrade = isUpgrade(entry, f.worn, f.wornBag, f.role);
        const bool hovered = drawItemSlot(inventoryCellRect(i, s, f.windowWidth()), entry, s, upgrade, f.mouse());
        const bool preview = f.panels.previewTooltip && i == 0;
        if ((!hovered && !preview) || entry.kind == kItemNone) continue;
        f.hovered = entry;
        // The modulo keeps the index inside the worn array, so the comparison is with the piece
        // worn in that gear slot.
        f.compared = entry.kind == kItemGear ? &f.worn[entry.gear.slot % kGearSlotCount] : nullptr;
        f.hint = sellHint(entry, f.nearTerminal);
        // The preview only shows the tooltip: the pointer may be anywhere, so it takes no clicks.
        if (!hovered) continue;
        const uint8_t index = static_cast<uint8_t>(i);
        const uint16_t code = entry.code();
        // This test comes before the equip branch, so a bag too small for the carried items is
        // refused here with a toast and no command is sent.
        if (f.leftClick() && entry.kind == kItemBag && entry.bag.size < carried) {
            f.panels.toast = "That bag is too small: it holds " + std::to_string(entry.bag.size) + ", and you carry " +
                             std::to_string(carried);
            f.play(kSoundDenied, 1.0f);
        } else if (f.leftClick() && (entry.kind == kItemGear || entry.kind == kItemBag)) {
            f.session.command(0, index, code);
            f.play(kSoundEquip, 1.0f);
        } else if (f.rightClick() && f.nearTerminal) {
            f.session.command(2, index, code);
            f.play(kSoundCoin, 1.0f);
        } else if (f.screen.dropPressed) {
            f.session.command(4, index, code);
            f.play(kSoundEquip, 0.6f);
        }
    }
    drawText(f.nearTerminal ? "CLICK wear   RIGHT-CLICK sell   X drop" : "CLICK wear   X drop   sell at the terminal",
             px + 16.0f * s, py + panel.h - 22.0f * s, 10.0f * s, withAlpha(kUiMuted, 0.9f));
}
