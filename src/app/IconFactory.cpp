/*
 * Draws the program's icons with QPainter at several pixel sizes and adds them all to one QIcon,
 * so Qt can use the size closest to the one it needs. No image files are read.
 */
#include "app/IconFactory.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vx::icons {

QIcon application() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x1F, 0x4E, 0x8C));
        p.setPen(Qt::NoPen);
        // The half-pixel inset keeps the antialiased edge inside the pixmap.
        p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
        QPainterPath v;
        const double s = size;
        v.moveTo(0.24 * s, 0.26 * s);
        v.lineTo(0.5 * s, 0.78 * s);
        v.lineTo(0.76 * s, 0.26 * s);
        // The pen is a eighth of the size but at least 2 pixels: size 16 gives 2 and size 64 gives
        // 8.
        p.setPen(QPen(QColor(0xF2, 0xC1, 0x2E), std::max(2.0, s / 8), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(v);
        icon.addPixmap(pm);
    }
    return icon;
}

QColor gameColour(int game) {
    static const QColor colours[] = {
        QColor(0x3A, 0x6E, 0x2A), QColor(0x5A, 0x5A, 0x2A), QColor(0x1F, 0x6F, 0x3F),
        QColor(0x6B, 0x1F, 0x1F), QColor(0x8C, 0x5A, 0x1F), QColor(0x4A, 0x4A, 0x3A),
        QColor(0x2A, 0x4A, 0x6E), QColor(0x5A, 0x1F, 0x5A), QColor(0x1F, 0x4E, 0x8C),
        QColor(0x6E, 0x3A, 0x1F)};
    // Indices 0 to 9 get a fixed colour each. Any other index, negative ones included, gets grey.
    return game >= 0 && game < 10 ? colours[game] : QColor(Qt::gray);
}

QIcon game(const QString& code, const QColor& colour) {
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(colour);
        p.setPen(colour.darker(140));
        // The corner radius grows with the size: 16 px gives a radius of about 2.7.
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        QFont f = p.font();
        f.setBold(true);
        // Codes of up to three characters use two fifths of the size, longer codes two sevenths,
        // and the result is never below 6. For example, a 32-pixel icon with "ABCD" gives 64/7 = 9
        // px, and a 16-pixel icon with "AB" gives 32/5 = 6 px.
        f.setPixelSize(std::max(6, size * 2 / (code.size() > 3 ? 7 : 5)));
        p.setFont(f);
        p.setPen(Qt::white);
        // Below 24 px only the first two characters are drawn; at 24 px and above, up to five.
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, code.left(size < 24 ? 2 : 5));
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace vx::icons
