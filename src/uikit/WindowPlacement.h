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

}  // namespace vx
