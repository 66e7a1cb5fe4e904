#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vx {

// The centred "Please Wait..." panel with a caption and a progress bar (endless
// until a job tells how far it is), shown over the main window during long
// work, with a Cancel button for work that can stop. It can be dragged.
class WaitPanel final : public QFrame {
    Q_OBJECT

public:
    explicit WaitPanel(QWidget* parent);

    void setCaption(const QString& caption);
    QString caption() const;
    // done of total; total 0 makes the bar endless again.
    void setProgress(int done, int total);
    // Whether the Cancel button is offered.
    void setCancellable(bool cancellable);

signals:
    void cancelRequested();

public:
    // Shows the panel centred on its parent.
    void showCentred();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_caption;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    QPoint m_dragOffset;
};

}  // namespace vx
