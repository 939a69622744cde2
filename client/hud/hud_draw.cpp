/*
 * Draws the in-game HUD for one frame from the session's player view and the HudState. drawHudOn
 * builds the context, then paints in order: vignettes and the path arrow, the action bar, timers,
 * weapons, score block, minimap and party frames, boss bar, shutdown notice, toasts, banner,
 * prompt and recharge notice, the level countdown, death screen and callout, then the wheel
 * banner, powerup choice and standings, with the crosshair last so it sits over everything. Many
 * pieces are skipped while the player is dead or while levelState is not 0. drawHud does the same
 * from the live platform screen.
 */
#include "client/hud/hud_draw.h"

#include <algorithm>
#include <cmath>

#include "client/hud/action_bar.h"
#include "client/hud/minimap.h"
#include "client/hud/party_frames.h"
#include "client/hud/powerup_choice.h"
#include "client/hud/standings.h"
#include "game/content.h"
#include "game/loot.h"
#include "game/tilemap.h"
#include "platform/platform.h"
#include "render/draw.h"
#include "world/world_events.h"
#include "render/font.h"

namespace {

// Backing drawn behind the boss health and shield meters.
constexpr Color kDarkBacking = 0xdc170f0b;

// Timers are rounded up, so 0.2 s left still reads 1 until the timer reaches zero.
int32_t roundUp(float seconds) { return static_cast<int32_t>(std::ceil(seconds)); }

void drawVignettes(const HudContext& c, const vxm::OwnPlayer& own, const HudState& hud) {
    const bool alive = own.alive != 0;
    // Below 30% of max health the edges pulse between 0.05 and 0.45 alpha at 6 rad/s. The damage
    // flash adds up to 0.6, and the stronger of the two wins.
    const float pulse = alive && own.health < 0.3f * own.maxHealth ? 0.25f + 0.2f * std::sin(6.0f * c.t) : 0.0f;
    const float k = std::max(pulse, 0.6f * hud.damageFlash);
    if (k > 0.01f) {
        const Color edge = withAlpha(0xff1a1aff, k);
        const Color clear = withAlpha(0xff1a1aff, 0.0f);
        // The red bands are a fifth of the height at top and bottom and a seventh of the width at
        // the sides, from integer division. For example, 1280×720 gives bands of 144 and sides of
        // 182.
        const float band = static_cast<float>(c.height / 5);
        const float side = static_cast<float>(c.width / 7);
        fillRectGradientV(0.0f, 0.0f, c.W, band, edge, clear);
        fillRectGradientV(0.0f, c.H - band, c.W, band, clear, edge);
        fillRectGradientH(0.0f, 0.0f, side, c.H, edge, clear);
        fillRectGradientH(c.W - side, 0.0f, side, c.H, clear, edge);
    }
    // The shield flash tints only the side bands, a ninth of the width each, at up to 35% alpha.
    if (hud.shieldFlash > 0.01f) {
        const Color edge = withAlpha(kUiShieldBlue, 0.35f * hud.shieldFlash);
        const Color clear = withAlpha(kUiShieldBlue, 0.0f);
        const float side = static_cast<float>(c.width / 9);
        fillRectGradientH(0.0f, 0.0f, side, c.H, edge, clear);
        fillRectGradientH(c.W - side, 0.0f, side, c.H, clear, edge);
    }
}

// Points at the first main-path room not yet visited, while it is more than 330 units away.
void drawPathArrow(const HudContext& c, const TileMap& map, const vxm::OwnPlayer& own,
                   const std::vector<uint8_t>& visitedRooms) {
    // Room indices outside the room list are skipped. Rooms past the end of visitedRooms count as
    // unvisited. Only the first unvisited room matters: when it is within 330 units the function
    // returns, so no later room is pointed at.
    for (const int32_t index : map.mainPath) {
        if (index < 0 || static_cast<size_t>(index) >= map.rooms.size()) continue;
        const bool visited = static_cast<size_t>(index) < visitedRooms.size() && visitedRooms[static_cast<size_t>(index)] != 0;
        if (visited) continue;
        const Room& room = map.rooms[static_cast<size_t>(index)];
        const Vec2 target = cellCentre(room.x + room.w / 2, room.y + room.h / 2);
        const Vec2 from = own.movement.position;
        const Vec2 delta{target.x - from.x, target.y - from.y};
        if (std::sqrt(delta.x * delta.x + delta.y * delta.y) <= 330.0f) return;
        const Vec2 d = normalizeVec2(delta);
        // The arrow sits on a ring around the screen centre with a radius of 36% of the smaller
        // screen side, in the target's direction.
        const float reach = 0.36f * std::min(c.W, c.H);
        const Vec2 centre{c.W / 2.0f + d.x * reach, c.H / 2.0f + d.y * reach};
        const float m = 11.0f * c.s;
        const Vec2 perp{-d.y, d.x};
        // The triangle's tip is m ahead of the ring point and its base m/2 behind, m to each side.
        // The last room of the map gets its own colour.
        const Vec2 tip{centre.x + d.x * m, centre.y + d.y * m};
        const Vec2 back{centre.x - d.x * m / 2.0f, centre.y - d.y * m / 2.0f};
        const Color base = index == map.lastRoom ? 0xff5a5aff : kUiText;
        const Color colour = withAlpha(base, 0.35f + 0.2f * std::sin(4.0f * c.t));
        fillTriangle(tip, {back.x + perp.x * m, back.y + perp.y * m}, {back.x - perp.x * m, back.y - perp.y * m}, colour);
        return;
    }
}

// One buff or debuff chip; returns the x of the next.
float drawTimerChip(const HudContext& c, float x, float y, const std::string& label, float fraction, Color colour,
                    Color fill) {
    const float s = c.s;
    // Chip width is the label plus 16 s of padding. The 2 s strip along its bottom is the clamped
    // fraction.
    const float w = textWidth(label, 11.0f * s) + 16.0f * s;
    fillRect(x, y, w, 20.0f * s, fill);
    fillRect(x, y + 18.0f * s, w * std::clamp(fraction, 0.0f, 1.0f), 2.0f * s, colour);
    drawText(label, x + 8.0f * s, y + 4.0f * s, 11.0f * s, colour);
    return x + w + 6.0f * s;
}

void drawTimers(const HudContext& c, const vxm::OwnPlayer& own, float y0) {
    const float s = c.s;
    float x = 24.0f * s;
    for (int32_t i = 0; i < kBuffCount; ++i) {
        const float timer = own.buffs[static_cast<size_t>(i)];
        if (timer <= 0.0f) continue;
        // A buff timer above 1,000,000 counts as lasting and shows no count. Bars are timer/16 for
        // buffs and timer/14 for debuffs, so longer timers show a full bar.
        const std::string label =
            timer > 1000000.0f ? std::string(buffName(i)) : formatString("%s %d", buffName(i), roundUp(timer));
        const Color colour = paletteColor(i);
        x = drawTimerChip(c, x, y0, label, timer / 16.0f, colour, withAlpha(scaleColor(colour, 0.3f), 0.9f));
    }
    constexpr Color kDebuff = 0xff4d5aff;
    for (int32_t j = 0; j < 3; ++j) {
        const float timer = own.debuffs[static_cast<size_t>(j)];
        if (timer <= 0.0f) continue;
        const std::string label = formatString("%s %d", debuffName(j), roundUp(timer));
        x = drawTimerChip(c, x, y0, label, timer / 14.0f, kDebuff, withAlpha(scaleColor(kDebuff, 0.3f), 0.9f));
    }

    // Stat-ups form one line such as "DMG+2  HP+1  ", drawn 18 s above the timer row and only when
    // at least one is non-zero.
    static constexpr const char* kShortNames[kStatUpCount] = {"DMG", "ROF", "SPD", "HP", "SHD"};
    std::string statUps;
    for (int32_t i = 0; i < kStatUpCount; ++i) {
        const uint8_t n = own.statUps[static_cast<size_t>(i)];
        if (n != 0) statUps += formatString("%s+%d  ", kShortNames[i], n);
    }
    if (!statUps.empty()) drawTextShadow(statUps, 24.0f * s, y0 - 18.0f * s, 10.0f * s, kUiGold);
}

// One row per owned weapon, the highest row number at the bottom.
void drawWeapons(const HudContext& c, const vxm::OwnPlayer& own) {
    const float s = c.s;
    // own.weapons is a bitmask. The rows rise from 40 s above the bottom, 29 s apart. Starting at
    // the highest index puts that weapon at the bottom.
    float y = c.H - 40.0f * s;
    for (int32_t k = kWeaponCount - 1; k >= 0; --k) {
        if ((own.weapons & (1u << k)) == 0) continue;
        const bool current = own.weapon == k;
        const WeaponInfo& info = weaponInfo(k);
        const float boxX = c.W - 210.0f * s;
        fillRect(boxX, y, 190.0f * s, 26.0f * s, current ? 0xeb3d2a1e : 0xaa170f0b);
        if (current) fillRect(boxX, y, 4.0f * s, 26.0f * s, kUiGold);
        const Color plain = current ? kWhite : kUiMuted;
        drawText(info.name, c.W - 196.0f * s, y + 6.0f * s, 14.0f * s, plain);

        // ammoPerPickup 0 means unlimited ammo, shown as "--" with no ammo name. Limited ammo
        // turns red at 0 and amber at a quarter of a pickup or less: with 40 per pickup, amber
        // starts at 10.
        const bool limited = info.ammoPerPickup != 0;
        const int32_t count = own.ammo[static_cast<size_t>(k)];
        const std::string ammo = limited ? std::to_string(count) : std::string("--");
        Color ammoColour = plain;
        if (limited && count == 0)
            ammoColour = kUiRed;
        else if (limited && count <= info.ammoPerPickup / 4)
            ammoColour = kUiAmber;
        const float ammoX = c.W - 32.0f * s - textWidth(ammo, 14.0f * s);
        drawText(ammo, ammoX, y + 6.0f * s, 14.0f * s, ammoColour);
        if (limited) {
            // The ammo name is right-aligned 5 s left of the count.
            const float nameX = ammoX - 5.0f * s - textWidth(info.ammoName, 9.0f * s);
            drawText(info.ammoName, nameX, y + 10.0f * s, 9.0f * s, withAlpha(kUiMuted, current ? 1.0f : 0.7f));
        }
        y -= 29.0f * s;
    }
}

void drawScoreBlock(const HudContext& c, vxm::Session& session, const vxm::PlayerView& view, const HudState& hud,
                    int32_t fps) {
    const float s = c.s;
    drawTextShadow(formatString("LEVEL %d", session.level()), 22.0f * s, 16.0f * s, 26.0f * s, kUiText);
    const std::string score = "SCORE  " + formatThousands(view.own.score);
    drawTextShadow(score, 24.0f * s, 46.0f * s, 13.0f * s, kUiGold);
    // A rank only shows with more than one player. It is 1 plus the other roster entries with a
    // strictly higher score, so tied players share a rank.
    if (view.players.size() > 1) {
        const float x = 24.0f * s + textWidth(score, 13.0f * s) + 12.0f * s;
        if (view.playerId == view.leader) {
            drawCrown(x, 47.0f * s, s, kUiGold);
            drawTextShadow("IN THE LEAD", x + 15.0f * s, 48.0f * s, 10.0f * s, kUiGold);
        } else {
            const std::vector<vxm::RosterEntry>& roster = session.roster();
            int32_t rank = 1;
            for (const vxm::RosterEntry& e : roster) {
                if (e.id != session.playerId() && e.score > view.own.score) ++rank;
            }
            drawTextShadow(formatString("#%d of %d", rank, static_cast<int32_t>(roster.size())), x, 48.0f * s,
                           10.0f * s, kUiMuted);
        }
    }
    const std::string kills = formatString("KILLS  %d", view.own.kills);
    drawTextShadow(kills, 24.0f * s, 62.0f * s, 11.0f * s, kUiMuted);
    const Vec2 coin{24.0f * s + textWidth(kills, 11.0f * s) + 22.0f * s, 68.0f * s};
    fillCircle(coin, 5.0f * s, 0xff146a8a);
    fillCircle(coin, 4.0f * s, kUiGold);
    // Negative coin counts are shown as 0.
    const uint32_t coins = view.own.coins > 0 ? static_cast<uint32_t>(view.own.coins) : 0u;
    drawTextShadow(formatThousands(coins), coin.x + 9.0f * s, 62.0f * s, 11.0f * s, kUiGold);
    if (!session.isLocal()) {
        drawTextShadow(formatString("ONLINE  %d    PING  %d ms", static_cast<int32_t>(session.roster().size()),
                                    static_cast<int32_t>(session.ping())),
                       24.0f * s, 78.0f * s, 11.0f * s, kUiMuted);
    }
    if (hud.showFps) drawTextShadow(formatString("%d FPS", fps), 24.0f * s, 96.0f * s, 11.0f * s, kUiMuted);
}

void drawBossBar(const HudContext& c, const vxm::BossBar& boss) {
    const float s = c.s;
    // The width is half the window but at most 560 s, centred. Secret bosses get the prefix and
    // their own colour.
    const std::string name =
        boss.secret ? std::string("SECRET BOSS: ") + bossName(boss.variant) : std::string(bossName(boss.variant));
    const float bw = std::min(c.W / 2.0f, 560.0f * s);
    const float x = (c.W - bw) / 2.0f;
    const Color colour = boss.secret ? 0xffff6cb5 : 0xff4b43e0;
    // While enraged, the name swings toward white at 12 rad/s.
    const Color nameColour = boss.enraged ? lerpColor(colour, kWhite, 0.5f + 0.5f * std::sin(12.0f * c.t)) : kUiText;
    drawTextCenteredShadow(name, c.W / 2.0f, 18.0f * s, 18.0f * s, nameColour);
    drawMeterBar(x, 44.0f * s, bw, 16.0f * s, boss.health, colour, kDarkBacking);
    // The thin shield meter sits just above the health meter and only shows above 0.001.
    if (boss.shield > 0.001f) drawMeterBar(x, 35.0f * s, bw, 5.0f * s, boss.shield, kUiShieldBlue, kDarkBacking);
    if (boss.enraged) drawTextCenteredShadow("ENRAGED", c.W / 2.0f, 66.0f * s, 11.0f * s, 0xff5a5aff);
}

void drawToasts(const HudContext& c, const HudState& hud) {
    float y = 0.62f * c.H;
    // The newest toast, the last in the list, is drawn lowest at 62% of the height, and older ones
    // stack upward 22 s apart. Alpha fades in over the first 0.15 s and out over the last 0.5 s:
    // with 0.25 s left it is 0.5.
    for (auto it = hud.toasts.rbegin(); it != hud.toasts.rend(); ++it) {
        const float fadeOut = std::min(2.0f * it->secondsLeft, 1.0f);
        const float fadeIn = std::min((it->totalSeconds - it->secondsLeft) / 0.15f, 1.0f);
        drawTextCenteredShadow(it->text, c.W / 2.0f, y, 15.0f * c.s, withAlpha(it->color, fadeOut * fadeIn));
        y -= 22.0f * c.s;
    }
}

void drawBanner(const HudContext& c, const HudState& hud) {
    if (hud.bannerDuration <= 0.0f) return;
    const float s = c.s;
    // The banner fades in over its first 0.25 s and out over its last 0.6 s, and is not drawn
    // while bannerDuration is zero or less.
    const float k = std::min({1.0f, 4.0f * hud.bannerElapsed, (hud.bannerDuration - hud.bannerElapsed) / 0.6f});
    const float y = 0.24f * c.H;
    // Top, height and the halfway split are whole numbers, so the two mirrored gradients meet
    // without a gap or overlap.
    const float top = std::trunc(y - 14.0f * s);
    const float height = std::trunc(86.0f * s);
    const int32_t half = c.width / 2;
    const Color dark = withAlpha(kBlack, 0.55f * k);
    const Color clear = withAlpha(kBlack, 0.0f);
    fillRectGradientH(0.0f, top, static_cast<float>(half), height, clear, dark);
    fillRectGradientH(static_cast<float>(half), top, static_cast<float>(c.width - half), height, dark, clear);
    drawTextCenteredShadow(hud.bannerTitle, c.W / 2.0f, y, 40.0f * s, withAlpha(hud.bannerColor, k));
    if (!hud.bannerSubtitle.empty())
        drawTextCenteredShadow(hud.bannerSubtitle, c.W / 2.0f, y + 46.0f * s, 15.0f * s, withAlpha(kUiText, k));
}

void drawPrompt(const HudContext& c, const std::string& prompt) {
    const float s = c.s;
    const float bw = textWidth(prompt, 13.0f * s) + 28.0f * s;
    // The prompt box is centred at 66% of the height, as wide as the text plus 28 s.
    const Rect box{(c.W - bw) / 2.0f, 0.66f * c.H, bw, 28.0f * s};
    fillRect(box, 0xd7170f0b);
    strokeRect(box, 1.0f, 0xc84de1ff);
    drawTextCentered(prompt, c.W / 2.0f, box.y + 7.0f * s, 13.0f * s, 0xff4de1ff);
}

// Shown while the player stands at a shield recharge point with the shield not yet full.
void drawRechargeNotice(const HudContext& c, const TileMap& map, const vxm::OwnPlayer& own, const Camera& camera) {
    const Vec2 position = own.movement.position;
    const bool atOutlet = std::any_of(map.outlets.begin(), map.outlets.end(), [&](const MapPoint& p) {
        // 3844 is 62 squared, so the player counts as at an outlet within 62 world units of any
        // outlet.
        return squaredDistance(position, Vec2{p.x, p.y}) < 3844.0f;
    });
    if (!atOutlet) return;
    // With no max shield the share counts as full, so the notice is hidden, as it is from 99.9%
    // up.
    const float f = own.maxShield > 0.0f ? std::clamp(own.shield / own.maxShield, 0.0f, 1.0f) : 1.0f;
    if (f >= 0.999f) return;
    const float s = c.s;
    const std::string text = formatString("RECHARGING SHIELDS %d%%", static_cast<int32_t>(100.0f * f));
    // Anchored 27 world units along y from the player, through the camera, at least 150 s wide.
    const Vec2 anchor = worldToScreen(camera, Vec2{position.x, position.y + 27.0f});
    const float bw = std::max(textWidth(text, 12.0f * s) + 16.0f * s, 150.0f * s);
    fillRoundedRect(Rect{anchor.x - bw / 2.0f, anchor.y, bw, 30.0f * s}, 0.25f, 4, 0xcd181006);
    drawTextCentered(text, anchor.x, anchor.y + 5.0f * s, 12.0f * s,
                     withAlpha(kUiShieldBlue, 0.75f + 0.25f * std::sin(6.0f * c.t)));
    const float trackX = anchor.x - bw / 2.0f + 8.0f * s;
    const float trackW = bw - 16.0f * s;
    fillRect(trackX, anchor.y + 22.0f * s, trackW, 3.0f * s, scaleColor(kUiShieldBlue, 0.25f));
    fillRect(trackX, anchor.y + 22.0f * s, f * trackW, 3.0f * s, kUiShieldBlue);
}

void drawDeathScreen(const HudContext& c, const vxm::OwnPlayer& own) {
    const float s = c.s;
    fillRect(0.0f, 0.0f, c.W, c.H, withAlpha(0xff08051a, 0.55f));
    drawTextCenteredShadow("YOU DIED", c.W / 2.0f, 0.36f * c.H, 54.0f * s, kUiRed);
    // A negative respawn time is shown as 0.0.
    drawTextCenteredShadow(formatString("Returning to the last save point in %.1f",
                                        static_cast<double>(std::max(own.respawnTime, 0.0f))),
                           c.W / 2.0f, 0.36f * c.H + 64.0f * s, 16.0f * s, kUiText);
}

void drawCallout(const HudContext& c, const HudState& hud, float bannerBottom) {
    const float s = c.s;
    const float q = 0.65f + 0.35f * std::sin(9.0f * c.t);
    const float bw = textWidth(hud.callout, 17.0f * s) + 40.0f * s;
    // The callout goes 8 s below the notice's bottom edge, but never higher than 13% of the
    // height.
    const float y = std::max(bannerBottom + 8.0f * s, 0.13f * c.H);
    const Rect box{(c.W - bw) / 2.0f, y, bw, 34.0f * s};
    fillRect(box, withAlpha(scaleColor(hud.calloutColor, 0.18f), 0.88f));
    strokeRect(box, 2.0f * s, withAlpha(hud.calloutColor, q));
    drawTextCenteredShadow(hud.callout, c.W / 2.0f, y + 8.0f * s, 17.0f * s,
                           lerpColor(hud.calloutColor, kWhite, 0.35f * q));
}

void drawCrosshair(const HudContext& c, const vxm::OwnPlayer& own, const HudState& hud, const Camera& camera,
                   Vec2 mouse) {
    const float s = c.s;
    // With a gamepad in use or a panel open, a small ring marks the aim 150 world units from the
    // player instead of the pointer.
    if (hud.gamepadInUse || hud.panelOpen) {
        const Vec2 p = own.movement.position;
        const Vec2 aim = worldToScreen(camera, Vec2{p.x + std::cos(own.aim) * 150.0f, p.y + std::sin(own.aim) * 150.0f});
        outlineCircle(aim, 7.0f * s, 0xc8ffffff);
        fillCircle(aim, 1.6f * s, kWhite);
        return;
    }
    // crosshairKick widens the gap: a kick of 0 gives an inner radius of 6 s, and a kick of 1
    // gives 12 s. Each arm is 7 s long with a dark copy one unit down-right.
    const float inner = (6.0f * hud.crosshairKick + 6.0f) * s;
    const float outer = inner + 7.0f * s;
    static constexpr Vec2 kDirections[4] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
    for (const Vec2 d : kDirections) {
        const Vec2 a{mouse.x + d.x * inner, mouse.y + d.y * inner};
        const Vec2 b{mouse.x + d.x * outer, mouse.y + d.y * outer};
        drawLine({a.x + 1.0f, a.y + 1.0f}, {b.x + 1.0f, b.y + 1.0f}, 2.0f * s, withAlpha(kBlack, 0.6f));
        drawLine(a, b, 2.0f * s, 0xe6ffffff);
    }
    fillCircle(mouse, 1.6f * s, 0xe6ffffff);
}

}  // namespace

void drawHud(vxm::Session& session, HudState& hud, const std::vector<uint8_t>& visitedRooms, const Camera& camera,
             float clock) {
    // Reads the live platform screen. drawHudOn takes any screen, such as one built from a frame's
    // input.
    drawHudOn(currentHudScreen(), session, hud, visitedRooms, camera, clock);
}

void drawHudOn(const HudScreen& screen, vxm::Session& session, HudState& hud, const std::vector<uint8_t>& visitedRooms,
               const Camera& camera, float clock) {
    const HudContext c = makeHudContext(screen, clock);
    const float s = c.s;
    const vxm::PlayerView& view = session.view();
    const vxm::OwnPlayer& own = view.own;
    const TileMap& map = session.map();
    const bool alive = own.alive != 0;
    // levelState 0 is running. State 1 is the cleared level, with levelTimer counting down to the
    // next.
    const bool running = view.levelState == 0;

    drawVignettes(c, own, hud);
    if (alive && running) drawPathArrow(c, map, own, visitedRooms);

    float y0 = c.H - 44.0f * s;
    const uint8_t requested = session.requestedRole();
    // Online only: when the requested role and the current role differ modulo 3, a waiting line is
    // shown and the timer row moves up 26 s to make room.
    if (!session.isLocal() && requested % 3 != own.role % 3) {
        drawTextShadow(formatString("Waiting for a %s slot: one per %d players. Playing DPS until then.",
                                    roleInfo(requested).name, 4),
                       24.0f * s, y0 + 4.0f * s, 11.0f * s, roleColor(requested));
        y0 -= 26.0f * s;
    }
    drawActionBar(c, session, hud);
    drawTimers(c, own, y0);
    drawWeapons(c, own);
    drawScoreBlock(c, session, view, hud, screen.fps);
    drawMinimap(c, session, visitedRooms);
    drawPartyFrames(c, session, hud);
    if (view.boss.present) drawBossBar(c, view.boss);

    // The shutdown banner sits under the boss bar when there is one; the hazard callout goes
    // under the banner.
    const float noticeTop = view.boss.present ? 82.0f * s : 10.0f * s;
    // The preview shows a sample notice with 42 seconds. Either way, the returned bottom edge
    // places the callout below.
    const float noticeBottom = hud.noticePreview
                                   ? drawShutdownNotice(c, "Restarting for an update. Back in a few minutes.", 42.0f, noticeTop)
                                   : drawShutdownNotice(c, session.notice(), session.shutdownSeconds(), noticeTop);
    drawToasts(c, hud);
    drawBanner(c, hud);
    if (!hud.prompt.empty() && alive && running) drawPrompt(c, hud.prompt);
    if (alive && running && !hud.panelOpen) drawRechargeNotice(c, map, own, camera);

    // Standings replace the countdown in the last 6 s of a cleared level, or whenever they are
    // previewed. Otherwise the scoreboard flag can show them.
    const bool standings = hud.standingsPreview || (view.levelState == 1 && view.levelTimer <= 6.0f);
    if (view.levelState == 1 && !standings) {
        drawTextCenteredShadow(formatString("NEXT LEVEL IN %d", roundUp(view.levelTimer)), c.W / 2.0f,
                               0.24f * c.H + 74.0f * s, 16.0f * s, kUiGold);
    }
    if (!alive) drawDeathScreen(c, own);
    if (!hud.callout.empty() && alive && running) drawCallout(c, hud, noticeBottom);

    // These come after the death screen, so they are drawn over its dimming.
    drawWheelBanner(session, s, clock);
    drawPowerupChoice(c, session, hud);
    if (standings)
        drawStandings(c, session, hud, StandingsMode::LevelCleared);
    else if (hud.scoreboard)
        drawStandings(c, session, hud, StandingsMode::Scoreboard);

    // The crosshair is hidden while a powerup offer is open and not put off, while a party member
    // is hovered, and while dead.
    const bool offerShown = offerOpen(own) && !hud.later;
    if (!offerShown && hud.hoveredMember == 0 && alive) drawCrosshair(c, own, hud, camera, screen.mouse);
}
