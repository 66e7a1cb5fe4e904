#include "uikit/IconFactory.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>

namespace vx::icons {

namespace {

// One picture of the art (built in under :/art) at a size; the files are
// small, so each call reads its own.
QPixmap render(const QString& name, QSize size, const QString& element = QString()) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill means a missing or unreadable SVG still yields a blank pixmap of the
    // asked size, not garbage.
    image.fill(Qt::transparent);
    QSvgRenderer r(QStringLiteral(":/art/") + name);
    if (r.isValid()) {
        // Renders SVG resources under :/art into transparent pixmaps, recolours their shapes, and
        // draws a few pictures directly with QPainter. Faction emblems are built in layers: the
        // game's plate element ("frame") is drawn darkened as a rim. The same element, rendered
        // smaller and tinted, is drawn over it. The faction's sign in white goes on top. The sign
        // and colour come from a table keyed by game code and faction name. factionIconSet
        // arranges 20 by 18 cells of those emblems and the state marks at the indexes the game
        // class gives, with an optional doubled half carrying the reveal mark.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // With an element id only that element is drawn, stretched to the whole box; otherwise the
        // whole document is.
        if (element.isEmpty()) {
            r.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        } else {
            r.render(&p, element, QRectF(QPointF(0, 0), QSizeF(size)));
        }
    }
    return QPixmap::fromImage(image);
}

// A picture's shape in one colour.
QImage tinted(const QPixmap& shape, const QColor& colour) {
    QImage image = shape.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // SourceIn keeps each pixel's alpha from the shape and takes the colour from the fill, so
    // antialiased edges keep their softness in the new colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), colour);
    return image;
}

QIcon iconAt(const QString& name, std::initializer_list<int> sizes) {
    QIcon icon;
    // Each size is rendered separately, so QIcon picks a crisp pixmap instead of scaling one.
    for (int size : sizes) icon.addPixmap(render(name, QSize(size, size)));
    return icon;
}

// How each faction looks: its sign (data/icons/emblems) and plate colour.
struct FactionArt {
    const char* game;
    const char* faction;
    const char* sign;
    QRgb colour;
};

// Looked up by exact game code and faction name; a pair not listed gets a grey plate with no sign
// in factionEmblem.
constexpr FactionArt kFactionArt[] = {
    {"ZH", "USA", "star", 0x1F4FA0},
    {"ZH", "China", "flame", 0xC0201A},
    {"ZH", "GLA", "claw", 0xA8802A},
    {"ZH", "USA Super Weapon", "bolt", 0x2D8FD6},
    {"ZH", "USA Laser", "laser", 0x148A8A},
    {"ZH", "USA Air Force", "wing", 0x0E2E66},
    {"ZH", "China Tank", "tank", 0x7A1010},
    {"ZH", "China Infantry", "helmet", 0xD2582A},
    {"ZH", "China Nuke", "nuke", 0xE08A00},
    {"ZH", "GLA Toxin", "drop", 0x4E9A1E},
    {"ZH", "GLA Demolition", "bomb", 0x6E4A26},
    {"ZH", "GLA Stealth", "mask", 0x4A4A40},
    {"CCG", "USA", "star", 0x1F4FA0},
    {"CCG", "China", "flame", 0xC0201A},
    {"CCG", "GLA", "claw", 0xA8802A},
    {"CNC3", "GDI", "wing", 0xB8901A},
    {"CNC3", "NOD", "claw", 0xB01818},
    {"CNC3", "Scrin", "crystal", 0x7A3AA8},
    {"BFME", "Rohan", "sun", 0x2E7A2E},
    {"BFME", "Gondor", "tree", 0x3A5480},
    {"BFME", "Isengard", "gear", 0x50565C},
    {"BFME", "Mordor", "eye", 0xB0300C},
    {"BFME2", "Men Of The West", "tree", 0x3A5480},
    {"BFME2", "Elves", "leaf", 0x2E8A4E},
    {"BFME2", "Dwarves", "hammer", 0x8A5A2A},
    {"BFME2", "Isengard", "gear", 0x50565C},
    {"BFME2", "Mordor", "eye", 0xB0300C},
    {"BFME2", "Goblins", "claw", 0x6A7A1A},
    {"ROTWK", "Men Of The West", "tree", 0x3A5480},
    {"ROTWK", "Elves", "leaf", 0x2E8A4E},
    {"ROTWK", "Dwarves", "hammer", 0x8A5A2A},
    {"ROTWK", "Isengard", "gear", 0x50565C},
    {"ROTWK", "Mordor", "eye", 0xB0300C},
    {"ROTWK", "Goblins", "claw", 0x6A7A1A},
    {"ROTWK", "Angmar", "crown", 0x3A7AB0},
    {"ROL", "Alin", "flame", 0xC8641A},
    {"ROL", "Cuotl", "sun", 0x1A8A8A},
    {"ROL", "Vinci", "gear", 0x8A6A2A},
    {"CoH", "Allied Rifle Company", "star", 0x4A6A2A},
    {"CoH", "Axis Infantry Company", "cross", 0x505050},
    {"DoW", "Tau", "moon", 0xB07A20},
    {"DoW", "Necron", "crystal", 0x2A8A3A},
    {"DoW", "Imperial Guard", "helmet", 0x6A6A3A},
    {"DoW", "Orks", "skull", 0x7A4A1A},
    {"DoW", "Space Marines", "wing", 0x1F4FA0},
    {"DoW", "Chaos Marines", "star8", 0x9A1020},
    {"DoW", "Eldar", "spiral", 0x2A7A8A},
    {"SUPCOM", "UEF", "shield", 0x1F4FA0},
    {"SUPCOM", "Aeon", "spiral", 0x6A9A2A},
    {"SUPCOM", "Cybran", "claw", 0xB01818},
};

// Linear search; the first entry matching both strings wins, and nullptr means the pair is not in
// the table.
const FactionArt* factionArt(const std::string& game, const std::string& faction) {
    for (const FactionArt& a : kFactionArt) {
        if (game == a.game && faction == a.faction) return &a;
    }
    return nullptr;
}

// Where a sign sits on each game's plate, as parts of the plate's size.
QRectF signArea(const QString& code, int size) {
    // Default placement for games not named below; at size 16 it gives a sign box of about 8.3 by
    // 8.3 pixels at (3.84, 3.52). For DoW at 16 the box is 6.4 square at (4.8, 6.72), lower down
    // the plate.
    double x = 0.24, y = 0.22, w = 0.52, h = 0.52;
    if (code == QLatin1String("DoW")) {
        x = 0.3, y = 0.42, w = 0.4, h = 0.4;
    } else if (code == QLatin1String("BFME")) {
        x = 0.28, y = 0.28, w = 0.44, h = 0.44;
    } else if (code == QLatin1String("BFME2")) {
        x = 0.24, y = 0.14, w = 0.52, h = 0.52;
    } else if (code == QLatin1String("ZH")) {
        x = 0.24, y = 0.18, w = 0.52, h = 0.52;
    }
    return QRectF(x * size, y * size, w * size, h * size);
}

QColor engineColour(bool on) {
    return on ? QColor(0x2E, 0xA0, 0x43) : QColor(0xB0, 0x30, 0x30);
}

}  // namespace

QIcon application() {
    return iconAt(QStringLiteral("vantrix.svg"), {16, 24, 32, 48, 64, 128});
}

QIcon engineState(bool on) {
    QIcon icon;
    for (int size : {16, 20}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(engineColour(on).darker(140), 1));
        p.setBrush(engineColour(on));
        // Inset by 2.5 so the 1-pixel outline sits on half-pixel centres and is not clipped at the
        // edges.
        p.drawEllipse(QRectF(2.5, 2.5, size - 5, size - 5));
        // A play mark when on, a pause mark when off.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const double c = size / 2.0;
        // At size 20, c is 10 and r is 4. The play triangle runs (7.2, 6), (14, 10), (7.2, 14).
        // The pause bars cover x 6 to 8.8 and 11.2 to 14, both from y 6 to 14.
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
        QPixmap pm = render(QStringLiteral("vantrix.svg"), QSize(size, size));
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // The state dot is 38% of the icon but never under 5 pixels: 6.08 at 16 and 24.32 at 64.
        // It sits in the bottom-right corner half a pixel in from the edge, with a white ring
        // whose width is size/24 but at least 1.
        const double d = std::max(5.0, size * 0.38);
        p.setPen(QPen(Qt::white, std::max(1.0, size / 24.0)));
        p.setBrush(engineColour(engineOn));
        p.drawEllipse(QRectF(size - d - 0.5, size - d - 0.5, d, d));
        icon.addPixmap(pm);
    }
    return icon;
}

QIcon game(const QString& code) {
    const QString name = QStringLiteral("games/%1.svg").arg(code);
    // Codes without a badge file in the resources fall back to a plain grey disc at 16 and 32
    // pixels.
    if (!QFile::exists(QStringLiteral(":/art/") + name)) {
        QIcon icon;
        for (int size : {16, 32}) {
            QPixmap pm(size, size);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(0x90, 0x90, 0x90));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
            icon.addPixmap(pm);
        }
        return icon;
    }
    return iconAt(name, {16, 20, 24, 32, 48, 64});
}

QPixmap factionEmblem(const GameClass& game, int factionId, int size) {
    const QString code = QString::fromStdString(game.Code);
    const QString plate = QStringLiteral("games/%1.svg").arg(code);
    // Grey plate unless a case below changes it. Id -1 keeps grey with a question mark. An id that
    // factionIndex finds, whose name is in the table, takes that colour and sign. A found id with
    // no table entry stays grey without a sign. An id factionIndex does not find gets a lighter
    // grey, blank plate.
    QColor colour(0x8A, 0x8A, 0x8A);
    QString sign;
    if (factionId == -1) {
        sign = QStringLiteral("question");
    } else if (const auto index = game.factionIndex(factionId)) {
        if (const FactionArt* a = factionArt(game.Code, game.FactionNames[*index])) {
            colour = QColor::fromRgb(a->colour);
            sign = QString::fromLatin1(a->sign);
        }
    } else {
        colour = QColor(0xD0, 0xD0, 0xD0);
    }
    const QSize box(size, size);
    const QPixmap shape = render(plate, box, QStringLiteral("frame"));
    QImage out(box, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A dark rim, so that every plate stands out on light and dark backgrounds.
    p.drawImage(0, 0, tinted(shape, colour.darker(190)));
    // rim is a sixteenth of the size, at least 1: at 16 the inner plate is 14 by 14 at (1, 1); at
    // 64 it is 56 by 56 at (4, 4).
    const double rim = std::max(1.0, size / 16.0);
    const QPixmap inner = render(plate, QSize(size - 2 * static_cast<int>(rim), size - 2 * static_cast<int>(rim)),
                                 QStringLiteral("frame"));
    p.drawImage(QPointF(rim, rim), tinted(inner, colour));
    if (!sign.isEmpty()) {
        const QRectF area = signArea(code, size);
        const QPixmap glyph = render(QStringLiteral("emblems/%1.svg").arg(sign), area.size().toSize());
        p.drawImage(area.topLeft(), tinted(glyph, Qt::white));
    }
    // The painter must be finished with the image before it is converted to a pixmap.
    p.end();
    return QPixmap::fromImage(out);
}

QPixmap revealMark(int size) {
    return render(QStringLiteral("marks/reveal.svg"), QSize(size, size));
}

QPixmap mark(Mark which, int size) {
    // Same order as the Mark enum, so the enum's underlying value is the array index.
    static const char* const names[] = {"observer", "maphacker", "player", "special",
                                        "winner",   "quit",      "disconnected"};
    return render(QStringLiteral("marks/%1.svg").arg(QLatin1String(names[static_cast<int>(which)])),
                  QSize(size, size));
}

std::vector<QPixmap> factionIconSet(const GameClass& game) {
    const int states[4] = {game.ObserverImage, game.MapHackerImage, game.PlayerImage, game.SpecialImage};
    // One slot more than there are names, counted from FactionBase, because slot i shows faction
    // id i - 1 and slot 0 holds the random question mark. It is then widened so every state index
    // exists: with 3 names, a FactionBase of 0 and ObserverImage 5, count goes from 4 to 6.
    int count = static_cast<int>(game.FactionNames.size()) - game.FactionBase + 1;
    for (int s : states) count = std::max(count, s + 1);
    auto cell = [](const QPixmap& picture, int x, int y) {
        QPixmap pm(20, 18);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // Emblems are drawn at (0, 1) and marks at (2, 1) inside the 20 by 18 cell, leaving the
        // top-right corner free for the reveal mark.
        p.drawPixmap(x, y, picture);
        return pm;
    };
    std::vector<QPixmap> set;
    for (int i = 0; i < count; ++i) set.push_back(cell(factionEmblem(game, i - 1, 16), 0, 1));
    // The state marks take their indexes over whatever faction slot they share.
    if (game.ObserverImage || game.MapHackerImage || game.PlayerImage || game.SpecialImage) {
        for (int k = 0; k < 4; ++k) {
            set[static_cast<std::size_t>(states[k])] = cell(mark(static_cast<Mark>(k), 16), 2, 1);
        }
    }
    if (game.has(kRandomReveal)) {
        // n is taken before the loop so the appended copies are not visited again. Each copy lands
        // at index n + i, carrying the 9-pixel reveal mark at x 11.
        const std::size_t n = set.size();
        const QPixmap reveal = revealMark(9);
        for (std::size_t i = 0; i < n; ++i) {
            QPixmap marked = set[i].copy();
            QPainter p(&marked);
            p.drawPixmap(11, 0, reveal);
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
    // Shrinking by one pixel keeps the right and bottom edges of the outline inside the pixmap.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("No MAP Preview"));
    return pm;
}

}  // namespace vx::icons
