#pragma once
// The single player game's start, apart from the ClientApp so that every development start can be
// built and checked without a window.
#include <cstdint>
#include <string>

#include "client/options.h"
#include "game/world.h"
#include "session/local_session.h"

// "gallery", "guns", "crowd", "wardrobe" and "bags": frozen scenes of many figures for checking
// the art. The game stays paused while one is shown.
bool isShowcaseWarp(const std::string& warp);

// The run of a single player game: the --seed value when given, else randomSeed; the --level
// (at least 1); the secret room always placed with --secret-boss.
WorldConfig singlePlayerConfig(const Options& options, uint32_t randomSeed);

// "tip6" to "tip9": the pointer rests on the waiting-powerup badge (every bar position from 6 up
// is the badge), so the preview opens a powerup choice and puts it off.
bool showRestsOnBadge(const std::string& show);

// Applies --god, --warp and the game side of --show to a new single player game. A warp stands the
// player at its target, fully armed; the showcase warps also build their scene and pause the game.
// Returns whether a showcase was built; onlineLook tells whether it wants name plates and figures
// laid out as in an online game.
bool prepareSinglePlayer(vxm::LocalSession& game, const Options& options, int32_t chosenRole, bool& onlineLook);
