#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

#include <vector>

#include "replays/GameClass.h"

namespace vx {

// The program's own pictures, drawn at run time (no images from the games).
namespace icons {

// The program icon: a "V" on a round badge.
QIcon application();
// The engine's on/off picture of the status bar.
QIcon engineState(bool on);
// The tray icon: the program icon with the engine's state in a corner.
QIcon trayIcon(bool engineOn);
// A game badge: the game's code on a coloured square.
QIcon game(const QString& code, const QColor& colour);
// The badge colour of a game index.
QColor gameColour(int game);

// A game's icon set for the player grid, 20 by 18 pixels each: faction icons
// at faction id + 1, and the observer, map-hacker, player and special-list
// icons at the catalogue's indexes. For games that reveal random choices the
// set is doubled: icon n + size/2 is icon n with the random mark at x 10, y 8.
std::vector<QPixmap> factionIconSet(const GameClass& game, int gameIndex);

// The picture shown when a map has no preview.
QPixmap noMapPreview(QSize size);

}  // namespace icons

}  // namespace vx
