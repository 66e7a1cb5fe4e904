#pragma once

#include "uikit/UserMessages.h"

class QWidget;

namespace vx {

// The real message boxes, parented to a window.
class MessageBoxes final : public UserMessages {
public:
    explicit MessageBoxes(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    // The window a box opens over: the program's window the user is working
    // in (the one that raised the message), else the main window.
    QWidget* owner() const;

    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    Answer askYesNoCancel(const QString& text, bool warningIcon) override;
    std::optional<QString> askText(const QString& title, const QString& prompt) override;
    QString chooseFolder(const QString& title, const QString& start, const QStringList& places = {}) override;
    QString chooseSaveFile(const QString& title, const QString& filter, const QString& suffix) override;

private:
    QWidget* m_parent;
};

}  // namespace vx
