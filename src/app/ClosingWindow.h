#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;

namespace vx {

// "Closing Vantrix": what the close still waits for (the running jobs by
// name, a plug-in's call), with a moving bar; it has no buttons of its own.
class ClosingWindow final : public QDialog {
    Q_OBJECT

public:
    explicit ClosingWindow(QWidget* parent);

    // Shows the window with what the close waits for now.
    void waitFor(const QStringList& what);
    QString text() const;

private:
    QLabel* m_text;
};

}  // namespace vx
