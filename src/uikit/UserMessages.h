#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vx {

// Message boxes of the program, behind an interface so that tests can record
// them instead of blocking on a modal dialog.
class UserMessages {
public:
    virtual ~UserMessages() = default;
    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // A yes/no question; true for yes.
    virtual bool question(const QString& text) = 0;
    enum class Answer { Yes, No, Cancel };
    // A question with Yes, No and Cancel, with a warning or an information icon.
    virtual Answer askYesNoCancel(const QString& text, bool warningIcon) = 0;
    // An input box; nullopt when cancelled.
    virtual std::optional<QString> askText(const QString& title, const QString& prompt) = 0;
    // A folder picked in a dialog; empty when cancelled. places: folders the
    // dialog lists in its side bar (the games' replay folders).
    virtual QString chooseFolder(const QString& title, const QString& start, const QStringList& places = {}) = 0;
    // A file name to save to, picked in a dialog (filter "Zip files (*.zip)",
    // suffix "zip" added when none is typed); empty when cancelled.
    virtual QString chooseSaveFile(const QString& title, const QString& filter, const QString& suffix) = 0;
};

}  // namespace vx
