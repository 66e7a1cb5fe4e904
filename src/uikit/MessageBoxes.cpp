#include "uikit/MessageBoxes.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace vx {

void MessageBoxes::information(const QString& text) {
    QMessageBox::information(m_parent, QStringLiteral("Vantrix"), text);
}

void MessageBoxes::warning(const QString& text) {
    QMessageBox::warning(m_parent, QStringLiteral("Vantrix"), text);
}

void MessageBoxes::error(const QString& text) {
    QMessageBox::critical(m_parent, QStringLiteral("Vantrix"), text);
}

bool MessageBoxes::question(const QString& text) {
    return QMessageBox::question(m_parent, QStringLiteral("Vantrix"), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

UserMessages::Answer MessageBoxes::askYesNoCancel(const QString& text, bool warningIcon) {
    QMessageBox box(warningIcon ? QMessageBox::Warning : QMessageBox::Information,
                    QStringLiteral("Vantrix"), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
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
    const QString text = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, QString(), &ok);
    if (!ok) return std::nullopt;
    return text;
}

QString MessageBoxes::chooseFolder(const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(m_parent, title, start);
}

QString MessageBoxes::chooseSaveFile(const QString& title, const QString& filter, const QString& suffix) {
    QFileDialog dialog(m_parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace vx
