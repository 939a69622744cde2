#pragma once
// A note over the dimmed game naming the open in-game panel, until the panels themselves are drawn.
#include "client/client_app.h"

void drawPanelNote(const PanelFlags& panels);
