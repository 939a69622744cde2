#pragma once
// The standings table: the scoreboard while Tab is held, and the level-cleared table at the end of
// a level with what each player scored on it. Also the operator's shutdown banner.
#include <cstdint>
#include <string>
#include <vector>

#include "client/hud/hud_common.h"
#include "client/hud/hud_state.h"
#include "session/session.h"

enum class StandingsMode : int32_t { Scoreboard = 0, LevelCleared = 1 };

// Column positions in unscaled points from the table's left edge; -1 for a column not shown.
struct StandingsColumns {
    float thisLevel = -1.0f;
    float kills = 0.0f;
    float deaths = 0.0f;
    float ping = -1.0f;
    float role = -1.0f;
    float width = 0.0f;
};
StandingsColumns standingsColumns(StandingsMode mode, bool online);

// The roster sorted by score, highest first (ties keep roster order).
std::vector<vxm::RosterEntry> standingsRows(const std::vector<vxm::RosterEntry>& roster);
// What a player scored since the level started: the whole score when it is below the start score
// or the player is not in the start list.
uint32_t levelGain(const vxm::RosterEntry& entry, const std::vector<LevelStartScore>& startScores);
// The top row is crowned: at least two rows and a non-zero top score.
bool topRowHighlighted(const std::vector<vxm::RosterEntry>& rows);
// The line under "LEVEL n CLEARED".
std::string clearedHeadline(const std::vector<vxm::RosterEntry>& rows, uint16_t localId);

void drawStandings(const HudContext& c, vxm::Session& session, const HudState& hud, StandingsMode mode);

// The title of the banner for seconds until the stop (negative: none, no title).
std::string shutdownTitle(float seconds);
// Draws nothing and returns top when seconds is negative and the notice is empty; else returns
// the banner's bottom edge.
float drawShutdownNotice(const HudContext& c, const std::string& notice, float seconds, float top);
