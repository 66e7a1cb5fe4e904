#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

namespace vx {

// The centred "Please Wait..." panel with a caption and an endless progress
// bar, shown over the main window during long work. It can be dragged.
class WaitPanel final : public QFrame {
    Q_OBJECT

public:
    explicit WaitPanel(QWidget* parent);

    void setCaption(const QString& caption);
    QString caption() const;
    // Shows the panel centred on its parent.
    void showCentred();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_caption;
    QProgressBar* m_progress;
    QPoint m_dragOffset;
};

}  // namespace vx
