#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace vx {

// The program's own pictures, drawn at run time (no images from the games).
namespace icons {

// The program icon: a "V" on a round badge.
QIcon application();
// A game badge: the game's code on a coloured square.
QIcon game(const QString& code, const QColor& colour);
// The badge colour of a game index.
QColor gameColour(int game);

}  // namespace icons

}  // namespace vx
