/*
 * Stands in for the message boxes. Each call adds a line to shown, prefixed by its kind except for
 * information, and each dialog answers with the first item of a list a test fills beforehand,
 * taking that item off the list.
 */
#pragma once

#include <QList>
#include <QStringList>

#include <optional>

#include "uikit/UserMessages.h"

namespace vx {

// The message boxes' double: records every message ("warning: ...",
// "question: ...") and answers from prepared lists, so that windows run
// without a desktop (tests, offscreen runs).
class RecordingMessages final : public UserMessages {
public:
    QStringList shown;
    void information(const QString& text) override { shown << text; }
    void warning(const QString& text) override { shown << QStringLiteral("warning: ") + text; }
    void error(const QString& text) override { shown << QStringLiteral("error: ") + text; }
    bool question(const QString& text) override {
        shown << QStringLiteral("question: ") + text;
        // A question is always answered yes and uses up no prepared answer.
        return true;
    }
    Answer askYesNoCancel(const QString& text, bool) override {
        shown << QStringLiteral("ask: ") + text;
        // With no prepared answers the box behaves as if the user cancelled.
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }
    std::optional<QString> askText(const QString& title, const QString& prompt) override {
        shown << QStringLiteral("input: ") + title + QStringLiteral(" / ") + prompt;
        return texts.isEmpty() ? std::nullopt : std::optional<QString>(texts.takeFirst());
    }
    QString chooseFolder(const QString& title, const QString&, const QStringList& offered = {}) override {
        shown << QStringLiteral("folder: ") + title;
        // Overwritten on each call, so only the last folder dialog's places are kept.
        places = offered;
        // An empty list answers with an empty string, the same as a cancelled dialog.
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    QString chooseSaveFile(const QString& title, const QString&, const QString&) override {
        shown << QStringLiteral("save: ") + title;
        return saveFiles.isEmpty() ? QString() : saveFiles.takeFirst();
    }
    QList<Answer> answers;
    QList<QString> saveFiles;
    QList<QString> texts;
    QList<QString> folders;
    // The side-bar places the last folder dialog offered.
    QStringList places;
};

}  // namespace vx
