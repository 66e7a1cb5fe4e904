#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QMovie;
class QPushButton;
class QToolButton;

namespace vx {

// The information panel on the left: "Map Info" (caption and the three map
// pictures, one shown at a time), "Patch" (version and build lines), "Other"
// (game mode and settings lines, the replay folder shortcuts) and "Links".
class InfoPanel final : public QWidget {
    Q_OBJECT

public:
    explicit InfoPanel(QWidget* parent = nullptr);

    enum class Picture { None, Still, Animated, NoPreview };

    void setMapCaption(const QString& text);
    QString mapCaption() const;
    // Shows a still picture, scaled to the area keeping its aspect ratio or
    // centred at its own size.
    void showStill(const QString& file, bool centred);
    void showAnimated(const QString& file, bool centred);
    void showNoPreview();
    void hidePictures();
    Picture picture() const { return m_picture; }
    // The "Links" box, filled by whoever knows the site's pages.
    QGroupBox* links() const { return m_links; }

    void setVersionLine(const QString& text);
    void setBuildLine(const QString& text);
    void setGameModeLine(const QString& text);
    void setSettingsLine(const QString& text);
    QString versionLine() const;
    QString buildLine() const;
    QString gameModeLine() const;
    QString settingsLine() const;
    void setPatchOpen(bool open);
    bool patchOpen() const;

    // The "Match" box: the real length and the result, or one quiet line for
    // a game whose body is not read; empty texts hide their lines.
    void setMatchLines(const QString& length, const QString& result, const QString& quiet);
    QString matchLengthLine() const;
    QString matchResultLine() const;
    // "Actions per minute...": opens the Match window; enabled while there is a chart to show.
    QPushButton* matchDetails() const { return m_matchDetails; }

    // Adds one replay folder shortcut (in catalogue order).
    QToolButton* addShortcut(const QIcon& icon, const QString& hint, const QString& name);

private:
    QLabel* m_caption;
    QLabel* m_still;
    QLabel* m_animated;
    QLabel* m_noPreview;
    QMovie* m_movie = nullptr;
    QGroupBox* m_patch;
    QGroupBox* m_links;
    QLabel* m_version;
    QLabel* m_build;
    QLabel* m_mode;
    QLabel* m_settings;
    QGroupBox* m_match;
    QLabel* m_matchLength;
    QLabel* m_matchResult;
    QLabel* m_matchQuiet;
    QPushButton* m_matchDetails;
    QWidget* m_shortcuts;
    int m_shortcutCount = 0;
    Picture m_picture = Picture::None;
};

}  // namespace vx
