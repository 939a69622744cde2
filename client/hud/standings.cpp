/*
 * Builds and draws the standings table, as the in-play scoreboard or as the level-cleared summary,
 * and the server shutdown notice. standingsColumns fixes the unscaled x of each column and the
 * table width by mode and by whether the session is online; drawStandings scales them by s and
 * centres the table on screen. Rows are the roster sorted by score, and a level's gain is measured
 * against the start scores HudState holds. drawShutdownNotice returns the bottom of its box so the
 * caller can stack more below it.
 */
#include "client/hud/standings.h"

#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "render/font.h"

namespace {

constexpr Color kShutdownColour = 0xff47b5ff;

}  // namespace

// Only the columns set here show: drawStandings tests each optional one with >= 0. Ping appears
// only on the online scoreboard, THIS LEVEL only when cleared, role only online.
StandingsColumns standingsColumns(StandingsMode mode, bool online) {
    StandingsColumns c;
    if (mode == StandingsMode::Scoreboard) {
        c.kills = 382.0f;
        c.deaths = 444.0f;
        if (online) {
            c.ping = 516.0f;
            c.role = 576.0f;
            c.width = 668.0f;
        } else {
            c.width = 528.0f;
        }
    } else {
        c.thisLevel = 382.0f;
        c.kills = 492.0f;
        c.deaths = 554.0f;
        if (online) {
            c.role = 630.0f;
            c.width = 722.0f;
        } else {
            c.width = 638.0f;
        }
    }
    return c;
}

std::vector<vxm::RosterEntry> standingsRows(const std::vector<vxm::RosterEntry>& roster) {
    std::vector<vxm::RosterEntry> rows = roster;
    // Highest score first; stable_sort keeps roster order among equal scores.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const vxm::RosterEntry& a, const vxm::RosterEntry& b) { return a.score > b.score; });
    return rows;
}

uint32_t levelGain(const vxm::RosterEntry& entry, const std::vector<LevelStartScore>& startScores) {
    for (const LevelStartScore& start : startScores) {
        // First matching start wins. E.g. score 1500 against start 1200 gives 300; a score below
        // its start, or a player with no recorded start, counts in full.
        if (start.playerId == entry.id) return entry.score >= start.score ? entry.score - start.score : entry.score;
    }
    return entry.score;
}

// Needs two or more rows and a nonzero top score, so a solo game or an all-zero table shows no
// crown.
bool topRowHighlighted(const std::vector<vxm::RosterEntry>& rows) { return rows.size() >= 2 && rows[0].score != 0; }

std::string clearedHeadline(const std::vector<vxm::RosterEntry>& rows, uint16_t localId) {
    if (topRowHighlighted(rows)) {
        if (rows[0].id == localId) return "You finish on top";
        return rows[0].name + " finishes on top";
    }
    return "Final standings";
}

void drawStandings(const HudContext& c, vxm::Session& session, const HudState& hud, StandingsMode mode) {
    const float s = c.s;
    const bool cleared = mode == StandingsMode::LevelCleared;
    const std::vector<vxm::RosterEntry> rows = standingsRows(session.roster());
    const StandingsColumns col = standingsColumns(mode, !session.isLocal());
    const float n = static_cast<float>(rows.size());
    const float tw = col.width * s;
    // 26 s per row plus 144 s when cleared, 78 s otherwise, for title and footer; e.g. four rows
    // cleared at s = 1 make 248.
    const float th = 26.0f * s * n + (cleared ? 144.0f : 78.0f) * s;
    const float x = (c.W - tw) / 2.0f;
    const float y = (c.H - th) / 2.0f;
    fillRect(x, y, tw, th, cleared ? 0xf2170f0b : 0xeb170f0b);
    strokeRect(Rect{x, y, tw, th}, 2.0f, cleared ? withAlpha(kUiGold, 0.6f) : 0xff44332a);

    float titles;
    if (cleared) {
        drawTextCentered(formatString("LEVEL %d CLEARED", session.level()), x + tw / 2.0f, y + 14.0f * s, 24.0f * s, kUiGold);
        drawTextCentered(clearedHeadline(rows, session.playerId()), x + tw / 2.0f, y + 46.0f * s, 12.0f * s, kUiText);
        titles = y + 74.0f * s;
    } else {
        drawText(formatString("LEVEL %d", session.level()), x + 20.0f * s, y + 14.0f * s, 20.0f * s, kUiText);
        titles = y + 48.0f * s;
    }
    auto column = [&](float at) { return x + at * s; };
    const float title = 10.0f * s;
    drawText("#", column(20.0f), titles, title, kUiMuted);
    drawText("PLAYER", column(62.0f), titles, title, kUiMuted);
    drawText("SCORE", column(286.0f), titles, title, kUiMuted);
    if (col.thisLevel >= 0.0f) drawText("THIS LEVEL", column(col.thisLevel), titles, title, kUiMuted);
    drawText("KILLS", column(col.kills), titles, title, kUiMuted);
    drawText("DEATHS", column(col.deaths), titles, title, kUiMuted);
    if (col.ping >= 0.0f) drawText("PING", column(col.ping), titles, title, kUiMuted);
    if (col.role >= 0.0f) drawText("ROLE", column(col.role), titles, title, kUiMuted);

    const bool crown = topRowHighlighted(rows);
    const float size = 15.0f * s;
    for (size_t i = 0; i < rows.size(); ++i) {
        const vxm::RosterEntry& p = rows[i];
        // Rows start 18 s below the column titles and step 26 s.
        const float ry = titles + 18.0f * s + static_cast<float>(i) * 26.0f * s;
        const bool top = i == 0 && crown;
        // The local player's row gets a faint band in their own colour.
        if (p.id == session.playerId())
            fillRect(x + 8.0f * s, ry - 4.0f * s, tw - 16.0f * s, 24.0f * s, withAlpha(playerColor(p.colour), 0.14f));
        drawText(formatString("%d", static_cast<int32_t>(i + 1)), column(20.0f), ry, size, top ? kUiGold : kUiMuted);
        fillRect(x + 44.0f * s, ry + 2.0f * s, 8.0f * s, 12.0f * s, playerColor(p.colour));
        drawText(p.name, column(62.0f), ry, size, kUiText);
        if (top) drawCrown(column(62.0f) + textWidth(p.name, size) + 8.0f * s, ry + 3.0f * s, s, kUiGold);
        drawText(formatThousands(p.score), column(286.0f), ry, size, top ? kUiGold : kUiText);
        if (col.thisLevel >= 0.0f)
            drawText(formatString("+%s", formatThousands(levelGain(p, hud.levelStartScores)).c_str()), column(col.thisLevel), ry,
                     size, 0xffa1e38f);
        drawText(std::to_string(p.kills), column(col.kills), ry, size, kUiText);
        drawText(std::to_string(p.deaths), column(col.deaths), ry, size, kUiText);
        if (col.ping >= 0.0f) drawText(std::to_string(p.rtt), column(col.ping), ry, size, kUiMuted);
        if (col.role >= 0.0f) drawText(roleInfo(p.role).name, column(col.role), ry, size, roleColor(p.role));
    }

    const vxm::PlayerView& view = session.view();
    // Shows the countdown only while levelState is 1; ceil makes 0.2 seconds read 1.
    if (cleared && view.levelState == 1) {
        drawTextCentered(formatString("NEXT LEVEL IN %d", static_cast<int32_t>(std::ceil(view.levelTimer))), x + tw / 2.0f,
                         y + th - 28.0f * s, 14.0f * s, kUiGold);
    }
}

std::string shutdownTitle(float seconds) {
    // Negative seconds mean no shutdown, which the notice shows as no title.
    if (seconds < 0.0f) return {};
    const int32_t n = static_cast<int32_t>(std::ceil(seconds));
    // Only seconds of exactly 0 reach this, since any positive value ceils to at least 1.
    if (n < 1) return "SERVER SHUTTING DOWN";
    // E.g. 125.3 seconds ceils to 126 and reads 2:06.
    return formatString("SERVER SHUTDOWN IN %d:%02d", n / 60, n % 60);
}

float drawShutdownNotice(const HudContext& c, const std::string& notice, float seconds, float top) {
    // With neither title nor notice it draws nothing and the next notice starts at the same top.
    if (seconds < 0.0f && notice.empty()) return top;
    const float s = c.s;
    const std::string title = shutdownTitle(seconds);
    const bool hasTitle = !title.empty();
    const bool hasNotice = !notice.empty();
    const float bw = std::max(textWidth(notice, 12.0f * s), textWidth(title, 16.0f * s)) + 36.0f * s;
    const float x = (c.W - bw) / 2.0f;
    // E.g. title and notice together: 18 + 16 + 12 + 7 = 53 s tall.
    const float bh = 18.0f * s + (hasTitle ? 16.0f * s : 0.0f) + (hasNotice ? 12.0f * s : 0.0f) +
                     (hasTitle && hasNotice ? 7.0f * s : 0.0f);
    // Under 10 seconds the border and title pulse with sin(8 t); otherwise b stays 1 and both hold
    // full strength.
    const float b = seconds >= 0.0f && seconds < 10.0f ? 0.6f + 0.4f * std::sin(8.0f * c.t) : 1.0f;
    const Rect box{x, top, bw, bh};
    fillRect(box, 0xe1170f0b);
    strokeRect(box, 1.5f * s, withAlpha(kShutdownColour, 0.55f + 0.45f * b));
    if (hasTitle) drawTextCentered(title, c.W / 2.0f, top + 9.0f * s, 16.0f * s, withAlpha(kShutdownColour, 0.4f + 0.6f * b));
    // The notice sits 23 s lower when a title is above it.
    if (hasNotice)
        drawTextCentered(notice, c.W / 2.0f, top + 9.0f * s + (hasTitle ? 23.0f * s : 0.0f), 12.0f * s, kUiText);
    return top + bh;
}
