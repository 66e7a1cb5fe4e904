/*
 * Shows the program's modal message boxes, text prompts and file dialogs, each titled or parented
 * so it opens over the window the user is working in. The owner is the active window, skipping any
 * message box already up, or the stored parent when nothing is active. Cancelled dialogs come back
 * as an empty string or an empty optional rather than an error.
 */
#include "uikit/MessageBoxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace vx {

QWidget* MessageBoxes::owner() const {
    QWidget* active = QApplication::activeWindow();
    // A box of our own that is up already (a question after a question) is
    // no owner: its parent is.
    while (active != nullptr && qobject_cast<QMessageBox*>(active) != nullptr) active = active->parentWidget();
    // m_parent is the fallback when no window of the program is active, for example while it is in
    // the background.
    return active != nullptr ? active : m_parent;
}

void MessageBoxes::information(const QString& text) {
    QMessageBox::information(owner(), QStringLiteral("Vantrix"), text);
}

void MessageBoxes::warning(const QString& text) {
    QMessageBox::warning(owner(), QStringLiteral("Vantrix"), text);
}

void MessageBoxes::error(const QString& text) {
    QMessageBox::critical(owner(), QStringLiteral("Vantrix"), text);
}

bool MessageBoxes::question(const QString& text) {
    return QMessageBox::question(owner(), QStringLiteral("Vantrix"), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

UserMessages::Answer MessageBoxes::askYesNoCancel(const QString& text, bool warningIcon) {
    QMessageBox box(warningIcon ? QMessageBox::Warning : QMessageBox::Information,
                    QStringLiteral("Vantrix"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner());
    // Anything other than Yes or No, including Cancel and closing the box, counts as Cancel.
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

std::optional<QString> MessageBoxes::askText(const QString& title, const QString& prompt) {
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, QString(), &ok);
    // Only a cancelled dialog gives nullopt; OK with an empty field returns an empty string.
    if (!ok) return std::nullopt;
    return text;
}

QString MessageBoxes::chooseFolder(const QString& title, const QString& start, const QStringList& places) {
    QFileDialog dialog(owner(), title, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!places.isEmpty()) {
        // The side bar lists the found replay folders (hidden ones such as
        // Wine's included) below the usual places.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QList<QUrl> urls = dialog.sidebarUrls();
        for (const QString& place : places) {
            const QUrl url = QUrl::fromLocalFile(place);
            if (!urls.contains(url)) urls << url;
        }
        dialog.setSidebarUrls(urls);
    }
    // An empty QString means the user cancelled or chose nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

QString MessageBoxes::chooseSaveFile(const QString& title, const QString& filter, const QString& suffix) {
    QFileDialog dialog(owner(), title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this suffix added by the dialog.
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace vx
