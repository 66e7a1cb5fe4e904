#include "uikit/IconFactory.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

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
        p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
        QPainterPath v;
        const double s = size;
        v.moveTo(0.24 * s, 0.26 * s);
        v.lineTo(0.5 * s, 0.78 * s);
        v.lineTo(0.76 * s, 0.26 * s);
        p.setPen(QPen(QColor(0xF2, 0xC1, 0x2E), std::max(2.0, s / 8), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(v);
        icon.addPixmap(pm);
    }
    return icon;
}

namespace {

QColor engineColour(bool on) {
    return on ? QColor(0x2E, 0xA0, 0x43) : QColor(0xB0, 0x30, 0x30);
}

}  // namespace

QIcon engineState(bool on) {
    QIcon icon;
    for (int size : {16, 20}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(engineColour(on).darker(140), 1));
        p.setBrush(engineColour(on));
        p.drawEllipse(QRectF(2.5, 2.5, size - 5, size - 5));
        // A play mark when on, a pause mark when off.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const double c = size / 2.0;
        const double r = size / 5.0;
        if (on) {
            QPainterPath tri;
            tri.moveTo(c - r * 0.7, c - r);
            tri.lineTo(c + r, c);
            tri.lineTo(c - r * 0.7, c + r);
            tri.closeSubpath();
            p.drawPath(tri);
        } else {
            p.drawRect(QRectF(c - r, c - r, r * 0.7, 2 * r));
            p.drawRect(QRectF(c + r * 0.3, c - r, r * 0.7, 2 * r));
        }
        icon.addPixmap(pm);
    }
    return icon;
}

QIcon trayIcon(bool engineOn) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pm = application().pixmap(size, size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const double d = std::max(5.0, size * 0.38);
        p.setPen(QPen(Qt::white, std::max(1.0, size / 24.0)));
        p.setBrush(engineColour(engineOn));
        p.drawEllipse(QRectF(size - d - 0.5, size - d - 0.5, d, d));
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
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
        QFont f = p.font();
        f.setBold(true);
        f.setPixelSize(std::max(6, size * 2 / (code.size() > 3 ? 7 : 5)));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, code.left(size < 24 ? 2 : 5));
        icon.addPixmap(pm);
    }
    return icon;
}

namespace {

QPixmap badge(const QString& text, const QColor& fill, const QColor& ink) {
    QPixmap pm(20, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(fill);
    p.setPen(fill.darker(150));
    p.drawRoundedRect(QRectF(0.5, 0.5, 19, 17), 3, 3);
    QFont f = p.font();
    f.setPixelSize(text.size() > 2 ? 7 : 9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(QRect(0, 0, 20, 18), Qt::AlignCenter, text);
    return pm;
}

// A short label for a faction name: initials, or the first letters.
QString initials(const std::string& name) {
    const QString n = QString::fromStdString(name);
    const QStringList words = n.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() >= 2) {
        QString s;
        for (const QString& w : words) s += w.front().toUpper();
        return s.left(3);
    }
    return n.left(3);
}

QPixmap stateIcon(int kind) {
    QPixmap pm(20, 18);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
        case 0: {  // observer: an eye
            p.setPen(QPen(QColor(0x33, 0x55, 0x99), 1.5));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(2, 5, 16, 8));
            p.setBrush(QColor(0x33, 0x55, 0x99));
            p.drawEllipse(QRectF(7.5, 6.5, 5, 5));
            break;
        }
        case 1: {  // map hacker: a red warning sign
            p.setBrush(QColor(0xD0, 0x20, 0x20));
            p.setPen(Qt::NoPen);
            const QPointF tri[] = {{10, 1}, {19, 17}, {1, 17}};
            p.drawPolygon(tri, 3);
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(QPointF(10, 6), QPointF(10, 12));
            p.drawPoint(QPointF(10, 15));
            break;
        }
        case 2: {  // ordinary player: a green dot
            p.setBrush(QColor(0x30, 0xA0, 0x40));
            p.setPen(QColor(0x20, 0x70, 0x30));
            p.drawEllipse(QRectF(5, 4, 10, 10));
            break;
        }
        default: {  // special list: a gold star
            QPainterPath star;
            for (int i = 0; i < 10; ++i) {
                const double r = i % 2 == 0 ? 8 : 3.5;
                const double a = -M_PI / 2 + i * M_PI / 5;
                const QPointF pt(10 + r * std::cos(a), 9 + r * std::sin(a));
                if (i == 0) {
                    star.moveTo(pt);
                } else {
                    star.lineTo(pt);
                }
            }
            star.closeSubpath();
            p.setBrush(QColor(0xF2, 0xB8, 0x1E));
            p.setPen(QColor(0xA0, 0x70, 0x00));
            p.drawPath(star);
            break;
        }
    }
    return pm;
}

}  // namespace

std::vector<QPixmap> factionIconSet(const GameClass& game, int gameIndex) {
    const int states[4] = {game.ObserverImage, game.MapHackerImage, game.PlayerImage, game.SpecialImage};
    int count = static_cast<int>(game.FactionNames.size()) - game.FactionBase + 1;
    for (int s : states) count = std::max(count, s + 1);
    std::vector<QPixmap> set;
    const QColor colour = gameColour(gameIndex);
    for (int i = 0; i < count; ++i) {
        const int faction = i - 1;
        const auto index = game.factionIndex(faction);
        if (faction == -1) {
            set.push_back(badge(QStringLiteral("?"), QColor(0x80, 0x80, 0x80), Qt::white));
        } else if (index) {
            set.push_back(badge(initials(game.FactionNames[*index]), colour.lighter(130), Qt::white));
        } else {
            set.push_back(badge(QString(), QColor(0xDD, 0xDD, 0xDD), Qt::black));
        }
    }
    // State icons take their indexes over whatever faction slot they share.
    if (game.ObserverImage || game.MapHackerImage || game.PlayerImage || game.SpecialImage) {
        for (int k = 0; k < 4; ++k) set[static_cast<std::size_t>(states[k])] = stateIcon(k);
    }
    if (game.has(kRandomReveal)) {
        const std::size_t n = set.size();
        for (std::size_t i = 0; i < n; ++i) {
            QPixmap marked = set[i].copy();
            QPainter p(&marked);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(0xFF, 0xE0, 0x40));
            p.setPen(QColor(0x80, 0x60, 0x00));
            p.drawRoundedRect(QRectF(10.5, 8.5, 8, 8), 2, 2);
            p.setPen(Qt::black);
            QFont f = p.font();
            f.setPixelSize(7);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRect(10, 8, 9, 9), Qt::AlignCenter, QStringLiteral("?"));
            set.push_back(marked);
        }
    }
    return set;
}

QPixmap noMapPreview(QSize size) {
    QPixmap pm(size);
    pm.fill(QColor(0x30, 0x30, 0x30));
    QPainter p(&pm);
    p.setPen(QColor(0xB0, 0xB0, 0xB0));
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("No MAP Preview"));
    return pm;
}

}  // namespace vx::icons
