#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <vector>

#include "replays/GameClass.h"

namespace vx {

// The program's own pictures. The art is drawn as SVG (data/icons, built
// into the program as resources) and rendered here at the sizes asked for.
namespace icons {

// The program icon.
QIcon application();
// The engine's on/off picture of the status bar.
QIcon engineState(bool on);
// The tray icon: the program icon with the engine's state in a corner.
QIcon trayIcon(bool engineOn);
// A game's badge: a shape and colour no other game has, legible from 16 to
// 64 pixels. The code is the catalogue's (ZH, CNC3...); an unknown code
// gives a plain grey disc.
QIcon game(const QString& code);

// A faction's emblem: the game's badge shape in the faction's colour with the
// faction's own sign on it (the same family for every faction of a game).
// factionId as the replays store it; -1 (random) gives a question mark, an
// id without a name a blank plate.
QPixmap factionEmblem(const GameClass& game, int factionId, int size);
// The random-reveal mark alone (drawn over an emblem's corner).
QPixmap revealMark(int size);

// The player-state marks of the grid's database column.
// The match marks of the APM column: the winning side's crown, a quit flag,
// and a pulled plug for a dropped or silent player.
enum class Mark { Observer, MapHacker, Player, Special, Winner, Quit, Disconnected };
QPixmap mark(Mark which, int size);

// A game's icon set for the player grid, 20 by 18 pixels each: faction
// emblems at faction id + 1, and the observer, map-hacker, player and
// special-list marks at the catalogue's indexes. For games that reveal random
// choices the set is doubled: icon n + size/2 is icon n with the reveal mark
// in its top right corner, beside the emblem.
std::vector<QPixmap> factionIconSet(const GameClass& game);

// The picture shown when a map has no preview.
QPixmap noMapPreview(QSize size);

}  // namespace icons

}  // namespace vx
