/*
 * Builds the left panel's group boxes in one vertical layout and provides setters and getters for
 * its lines. The three map picture labels share one grid cell, so showing one and hiding the
 * others swaps them in place. Each show method first calls hidePictures, which stops any running
 * movie, then records in m_picture which picture is showing. Empty match texts hide their lines,
 * and shortcut buttons fill a two-row grid in the order they are added.
 */
#include "app/InfoPanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "uikit/IconFactory.h"

namespace vx {

namespace {

// The fixed size of the picture area; pictures that are not centred are scaled to fit inside it.
constexpr QSize kPictureArea(170, 170);

// Each text line wraps and can be selected with the mouse. The object name lets each line be found
// by that name.
QLabel* line(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

}  // namespace

InfoPanel::InfoPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("InformationPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* map = new QGroupBox(QStringLiteral("Map Info"), this);
    map->setObjectName(QStringLiteral("GroupMapInfo"));
    auto* mapLayout = new QVBoxLayout(map);
    m_caption = line(map, "MapCaption");
    m_caption->setAlignment(Qt::AlignCenter);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    mapLayout->addWidget(m_caption);
    auto* pictures = new QWidget(map);
    // A fixed size keeps the panel's layout from shifting when one picture is swapped for another
    // of a different size.
    pictures->setFixedSize(kPictureArea);
    auto* stack = new QGridLayout(pictures);
    stack->setContentsMargins(0, 0, 0, 0);
    m_still = new QLabel(pictures);
    m_still->setObjectName(QStringLiteral("MapPicture"));
    m_animated = new QLabel(pictures);
    m_animated->setObjectName(QStringLiteral("MapAnimation"));
    m_noPreview = new QLabel(pictures);
    m_noPreview->setObjectName(QStringLiteral("NoMapPreview"));
    m_noPreview->setPixmap(icons::noMapPreview(kPictureArea));
    // All three labels go into cell (0,0) and start hidden, which matches m_picture starting as
    // None.
    for (QLabel* l : {m_still, m_animated, m_noPreview}) {
        l->setAlignment(Qt::AlignCenter);
        stack->addWidget(l, 0, 0);
        l->hide();
    }
    mapLayout->addWidget(pictures, 0, Qt::AlignHCenter);
    layout->addWidget(map);

    m_patch = new QGroupBox(QStringLiteral("Patch"), this);
    m_patch->setObjectName(QStringLiteral("GroupPatch"));
    auto* patchLayout = new QVBoxLayout(m_patch);
    m_version = line(m_patch, "VersionLine");
    m_build = line(m_patch, "BuildLine");
    patchLayout->addWidget(m_version);
    patchLayout->addWidget(m_build);
    layout->addWidget(m_patch);

    auto* other = new QGroupBox(QStringLiteral("Other"), this);
    other->setObjectName(QStringLiteral("GroupOther"));
    auto* otherLayout = new QVBoxLayout(other);
    m_mode = line(other, "GameModeLine");
    m_settings = line(other, "SettingsLine");
    otherLayout->addWidget(m_mode);
    otherLayout->addWidget(m_settings);
    m_shortcuts = new QWidget(other);
    m_shortcuts->setObjectName(QStringLiteral("ReplayFolderShortcuts"));
    m_shortcuts->setToolTip(QStringLiteral("Replay folder shortcuts"));
    auto* grid = new QGridLayout(m_shortcuts);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(1);
    otherLayout->addWidget(m_shortcuts);
    layout->addWidget(other);

    m_match = new QGroupBox(QStringLiteral("Match"), this);
    m_match->setObjectName(QStringLiteral("GroupMatch"));
    auto* matchLayout = new QVBoxLayout(m_match);
    m_matchLength = line(m_match, "MatchLengthLine");
    m_matchResult = line(m_match, "MatchResultLine");
    m_matchQuiet = line(m_match, "MatchQuietLine");
    // A disabled label is drawn in the muted style, which sets the quiet line apart from the
    // length and result lines.
    m_matchQuiet->setEnabled(false);
    m_matchDetails = new QPushButton(QStringLiteral("Actions per minute..."), m_match);
    m_matchDetails->setObjectName(QStringLiteral("MatchDetails"));
    m_matchDetails->setToolTip(QStringLiteral("Each player's actions over the game, and the messages"));
    // The casts give the initializer list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(m_matchLength), static_cast<QWidget*>(m_matchResult),
                       static_cast<QWidget*>(m_matchQuiet), static_cast<QWidget*>(m_matchDetails)}) {
        matchLayout->addWidget(w);
    }
    // With empty texts, this hides every match line, the button and the box until a replay fills
    // them.
    setMatchLines({}, {}, {});
    layout->addWidget(m_match);

    m_links = new QGroupBox(QStringLiteral("Links"), this);
    m_links->setObjectName(QStringLiteral("GroupLinks"));
    // The Links box starts with an empty layout for others to fill.
    m_links->setLayout(new QVBoxLayout);
    layout->addWidget(m_links);
    // The stretch keeps the boxes at the top when the panel is taller than they need.
    layout->addStretch();
}

void InfoPanel::setMapCaption(const QString& text) {
    m_caption->setText(text);
}

QString InfoPanel::mapCaption() const {
    return m_caption->text();
}

void InfoPanel::hidePictures() {
    // The movie is only stopped here, not deleted; showAnimated deletes it when it makes the next
    // one.
    if (m_movie != nullptr) m_movie->stop();
    m_still->hide();
    m_animated->hide();
    m_noPreview->hide();
    m_picture = Picture::None;
}

// A file that cannot be read gives a null pixmap: the label then shows nothing, but m_picture
// still becomes Still.
void InfoPanel::showStill(const QString& file, bool centred) {
    hidePictures();
    QImageReader reader(file);
    const QImage image = reader.read();
    QPixmap pm = QPixmap::fromImage(image);
    // Scaling keeps the aspect ratio and enlarges as well as shrinks: a 340x85 image becomes
    // 170x43, and a 100x50 image becomes 170x85.
    if (!pm.isNull() && !centred) pm = pm.scaled(kPictureArea, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_still->setPixmap(pm);
    m_still->show();
    m_picture = Picture::Still;
}

void InfoPanel::showAnimated(const QString& file, bool centred) {
    hidePictures();
    // The previous movie is deleted before the label is given the new one.
    delete m_movie;
    m_movie = new QMovie(file, QByteArray(), this);
    if (!centred) {
        // Jumping to frame 0 loads the first image, so the frame size is known before playback
        // starts.
        m_movie->jumpToFrame(0);
        const QSize frame = m_movie->currentImage().size();
        // An empty frame, as from an unreadable file, leaves the movie at its own size.
        if (!frame.isEmpty()) m_movie->setScaledSize(frame.scaled(kPictureArea, Qt::KeepAspectRatio));
    }
    m_animated->setMovie(m_movie);
    m_movie->start();
    m_animated->show();
    m_picture = Picture::Animated;
}

void InfoPanel::showNoPreview() {
    hidePictures();
    m_noPreview->show();
    m_picture = Picture::NoPreview;
}

void InfoPanel::setVersionLine(const QString& text) {
    m_version->setText(text);
}
void InfoPanel::setBuildLine(const QString& text) {
    m_build->setText(text);
}
void InfoPanel::setGameModeLine(const QString& text) {
    m_mode->setText(text);
}
void InfoPanel::setSettingsLine(const QString& text) {
    m_settings->setText(text);
}
QString InfoPanel::versionLine() const {
    return m_version->text();
}
QString InfoPanel::buildLine() const {
    return m_build->text();
}
QString InfoPanel::gameModeLine() const {
    return m_mode->text();
}
QString InfoPanel::settingsLine() const {
    return m_settings->text();
}

// A closed Patch box hides both lines and loses its frame.
void InfoPanel::setPatchOpen(bool open) {
    m_version->setVisible(open);
    m_build->setVisible(open);
    m_patch->setFlat(!open);
}

bool InfoPanel::patchOpen() const {
    // isHidden reflects only this label's own flag, so the answer stays right while the panel
    // itself is not on screen.
    return !m_version->isHidden();
}

// The details button follows the length line. The box shows when there is a length or a quiet
// line, so a result alone stays hidden. For example, ("12:30", "", "") shows the box, the length
// line and the button.
void InfoPanel::setMatchLines(const QString& length, const QString& result, const QString& quiet) {
    m_matchLength->setText(length);
    m_matchLength->setVisible(!length.isEmpty());
    m_matchResult->setText(result);
    m_matchResult->setVisible(!result.isEmpty());
    m_matchQuiet->setText(quiet);
    m_matchQuiet->setVisible(!quiet.isEmpty());
    m_matchDetails->setVisible(!length.isEmpty());
    m_match->setVisible(!length.isEmpty() || !quiet.isEmpty());
}

QString InfoPanel::matchLengthLine() const {
    return m_matchLength->text();
}

QString InfoPanel::matchResultLine() const {
    return m_matchResult->text();
}

// Each button gets a fixed 23x22 size. Its place comes from m_shortcutCount.
QToolButton* InfoPanel::addShortcut(const QIcon& icon, const QString& hint, const QString& name) {
    auto* b = new QToolButton(m_shortcuts);
    b->setObjectName(name);
    b->setIcon(icon);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFixedSize(23, 22);
    // Six buttons in the first row, four in the second.
    const int i = m_shortcutCount++;
    // Index i goes to row 0, column i while i is below 6, and after that to row 1, column i − 6:
    // the seventh button (i = 6) lands at (1,0). The cast relies on the grid layout the
    // constructor gave m_shortcuts.
    static_cast<QGridLayout*>(m_shortcuts->layout())->addWidget(b, i < 6 ? 0 : 1, i < 6 ? i : i - 6);
    return b;
}

}  // namespace vx
