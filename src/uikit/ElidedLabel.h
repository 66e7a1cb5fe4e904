#pragma once

#include <QLabel>

namespace vx {

// A one-line label that never asks for more room than it is given: a text
// too long for its width ends in "…" and the whole text is its tooltip.
// text() is always the whole text. Pictures are shown as QLabel shows them.
class ElidedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
    // Whether the text is cut at the present width.
    bool elided() const;
    // The width asked for even when the text is shorter.
    void setPreferredWidth(int width) { m_preferredWidth = width; updateGeometry(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int m_preferredWidth = 0;
};

}  // namespace vx
