// The program's art: every game and every faction has a picture of its own at
// every size the windows use, drawn from the built-in SVG files.
#include <QPainter>
#include <QSet>
#include <QTest>

#include "replays/GameCatalogue.h"
#include "uikit/IconFactory.h"

namespace vx {

namespace {

// Opaque pixels of an image: a picture that failed to load has none.
int opaquePixels(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Only pixels with alpha above 128 count, so faint antialiased edges do not pass for a
        // drawn picture.
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    return n;
}

QByteArray bytesOf(const QImage& image) {
    // Both images are converted to one format, so equal bytes mean equal pixels, whatever format
    // each was stored in.
    const QImage i = image.convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char*>(i.constBits()), static_cast<int>(i.sizeInBytes()));
}

// How far two pictures of one size are apart: the share of pixels that differ
// clearly. Two pictures a player can tell apart differ in many pixels.
double difference(const QImage& a, const QImage& b) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // The sum over four channels runs from 0 to 1020. A pixel counts as different above
            // 96, e.g. one channel off by 97, or all four off by 25.
            const int d = std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                          std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
            differ += d > 96 ? 1 : 0;
        }
    }
    // Gives a share from 0 to 1; 64 differing pixels out of 256 at 16 px gives 0.25. b must be at
    // least as large as a.
    return static_cast<double>(differ) / (a.width() * a.height());
}

}  // namespace

class IconFactoryTest : public QObject {
    Q_OBJECT

private slots:
    void everyGameHasItsOwnBadgeAtEverySize();
    void everyFactionOfAGameHasItsOwnEmblem();
    void theRevealMarkLeavesTheEmblemVisible();
    void theMarksAndTheApplicationIconAreDrawn();
    void sheetForTheEye();
};

// At 16, 32 and 64 px each game's badge must come out at exactly that size and be more than a
// third opaque (over 85 of 256 pixels at 16 px). It must also differ from every earlier badge of
// that size in over 15% of its pixels.
void IconFactoryTest::everyGameHasItsOwnBadgeAtEverySize() {
    const GameCatalogue games;
    for (int size : {16, 32, 64}) {
        std::vector<QImage> badges;
        for (int g = 0; g < GameCatalogue::size(); ++g) {
            const QImage image = icons::game(QString::fromStdString(games[g].Code)).pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY2(opaquePixels(image) > size * size / 3, games[g].Code.c_str());
            for (std::size_t other = 0; other < badges.size(); ++other) {
                const double d = difference(image, badges[other]);
                QVERIFY2(d > 0.15, qPrintable(QStringLiteral("%1 and %2 at %3 px look alike (%4)")
                                                  .arg(QString::fromStdString(games[g].Code))
                                                  .arg(QString::fromStdString(games[static_cast<int>(other)].Code))
                                                  .arg(size)
                                                  .arg(d)));
            }
            // Kept only after passing, so each later badge is compared with all earlier ones.
            badges.push_back(image);
        }
    }
    // An unknown game still gets a picture.
    QVERIFY(opaquePixels(icons::game(QStringLiteral("XYZ")).pixmap(16, 16).toImage()) > 0);
}

// Per game and size, skips empty and Observer names and checks that each emblem is over a quarter
// opaque and differs from every earlier emblem in over 4% of pixels.
void IconFactoryTest::everyFactionOfAGameHasItsOwnEmblem() {
    const GameCatalogue games;
    for (int g = 0; g < GameCatalogue::size(); ++g) {
        const GameClass& game = games[g];
        for (int size : {16, 32, 64}) {
            QSet<QByteArray> seen;
            std::vector<std::pair<std::string, QImage>> emblems;
            for (std::size_t i = 0; i < game.FactionNames.size(); ++i) {
                const std::string& name = game.FactionNames[i];
                if (name.empty() || name == "Observer") continue;
                // Faction ids are list positions shifted by FactionBase; were it 1, position 3
                // would be id 2.
                const int id = static_cast<int>(i) - game.FactionBase;
                const QImage image = icons::factionEmblem(game, id, size).toImage();
                const std::string what = game.Code + " " + name + " at " + std::to_string(size);
                QVERIFY2(opaquePixels(image) > size * size / 4, what.c_str());
                for (const auto& [other, picture] : emblems) {
                    QVERIFY2(difference(image, picture) > 0.04, (what + " looks like " + other).c_str());
                }
                emblems.emplace_back(name, image);
                seen.insert(bytesOf(image));
            }
            // The set drops equal byte contents, so matching counts means no two emblems are
            // identical.
            QCOMPARE(seen.size(), static_cast<qsizetype>(emblems.size()));
        }
    }
}

void IconFactoryTest::theRevealMarkLeavesTheEmblemVisible() {
    const GameCatalogue games;
    const GameClass& game = games[kBFME2];
    // The set holds plain icons in its first half and marked ones in its second, so position i +
    // half is the marked form of i.
    const std::vector<QPixmap> set = icons::factionIconSet(game);
    const std::size_t half = set.size() / 2;
    QCOMPARE(set.size() % 2, std::size_t{0});
    // Mordor: the plain emblem and the marked one share the emblem's lower
    // left part, and the marked one differs in its top right corner.
    const int mordor = 10 - game.FactionBase + 1;
    const QImage plain = set[static_cast<std::size_t>(mordor)].toImage();
    const QImage marked = set[static_cast<std::size_t>(mordor) + half].toImage();
    // At 20 by 18, splitting at x 11 and y 9 gives the quarters compared below.
    QCOMPARE(plain.size(), QSize(20, 18));
    // The lower-left 11 by 9 block must be identical in both images.
    QVERIFY(plain.copy(0, 9, 11, 9) == marked.copy(0, 9, 11, 9));
    // The top-right 9 by 9 block must differ in over 30% of its pixels.
    QVERIFY(difference(plain.copy(11, 0, 9, 9), marked.copy(11, 0, 9, 9)) > 0.3);
}

// All seven marks at 16 px must be drawn and differ pairwise by over 15%. The application icon
// must be over 2000 opaque pixels of 4096 at 64 px.
void IconFactoryTest::theMarksAndTheApplicationIconAreDrawn() {
    std::vector<QImage> marks;
    for (auto m : {icons::Mark::Observer, icons::Mark::MapHacker, icons::Mark::Player, icons::Mark::Special,
                   icons::Mark::Winner, icons::Mark::Quit, icons::Mark::Disconnected}) {
        const QImage image = icons::mark(m, 16).toImage();
        QVERIFY(opaquePixels(image) > 40);
        for (const QImage& other : marks) QVERIFY(difference(image, other) > 0.15);
        marks.push_back(image);
    }
    QVERIFY(opaquePixels(icons::application().pixmap(64, 64).toImage()) > 2000);
    QVERIFY(opaquePixels(icons::revealMark(9).toImage()) > 20);
}

// With VX_SCREENSHOT_DIR set: one sheet of every badge and emblem, for a
// person to look at (art.png).
void IconFactoryTest::sheetForTheEye() {
    const QByteArray dir = qgetenv("VX_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("VX_SCREENSHOT_DIR is not set");
    const GameCatalogue games;
    // One 40 px row per game and 20 columns of 40 px: the badge in column 0, then emblems.
    QImage sheet(20 * 40, GameCatalogue::size() * 40, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int g = 0; g < GameCatalogue::size(); ++g) {
        const GameClass& game = games[g];
        p.drawPixmap(4, g * 40 + 4, icons::game(QString::fromStdString(game.Code)).pixmap(32, 32));
        int x = 1;
        for (std::size_t i = 0; i < game.FactionNames.size(); ++i) {
            if (game.FactionNames[i].empty() || game.FactionNames[i] == "Observer") continue;
            // x starts at 1 and is raised first, so the first emblem lands at 2 * 40 + 4 = 84,
            // leaving column 1 blank.
            p.drawPixmap(++x * 40 + 4, g * 40 + 4,
                         icons::factionEmblem(game, static_cast<int>(i) - game.FactionBase, 32));
        }
    }
    // Painting is ended before the image is saved.
    p.end();
    QVERIFY(sheet.save(QString::fromLocal8Bit(dir) + QStringLiteral("/art.png")));
}

}  // namespace vx

QTEST_MAIN(vx::IconFactoryTest)
#include "IconFactoryTest.moc"
