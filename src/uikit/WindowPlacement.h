#pragma once

#include <string>

class QWidget;

namespace vx {

class Settings;

// A window's place and size in the settings store, in the section named after
// the window ("Form2" -> [Form2FormState]): Left, Top, Right, Bottom,
// Maximized and Saved.
void RestorePlacement(QWidget& window, const Settings& settings, const std::string& windowName);
// False when the store could not be written (Settings::lastError says why).
bool SavePlacement(const QWidget& window, Settings& settings, const std::string& windowName);

// Shows a tool window in front: the first time centred over the window it
// belongs to (its parent's window; the screen without one), unless a kept
// place was restored; afterwards where the user left it.
void ShowInFront(QWidget& window);
// Moves a window so that its centre is over another's (or the screen's),
// kept inside that screen.
void CentreOver(QWidget& window, const QWidget* over);

}  // namespace vx
