#pragma once

class QString;
class QWidget;

namespace vx {

class WaitPanel;

// What the subsystems' windows and controllers ask of the main window: its
// status bar, its wait panel and its file list. The main window implements it;
// the subsystems never see the main window itself.
class MainWindowHook {
public:
    virtual ~MainWindowHook() = default;

    // The window dialogs and worker hand-backs belong to.
    virtual QWidget* hookWidget() = 0;
    // A transient notice in the status bar (cleared after a while).
    virtual void showStatusMessage(const QString& text) = 0;
    // The status bar's message panel, kept until changed.
    virtual void setMessagePanel(const QString& text) = 0;
    // The game icon panel while a game's databases load (-1 empties it).
    virtual void setLoadingGameIcon(int icon) = 0;
    virtual WaitPanel* waitPanel() const = 0;
    // The wait panel; does nothing under /nosplash.
    virtual void showWaitPanel(const QString& caption) = 0;
    virtual void hideWaitPanel() = 0;
    // The replay file list takes clicks or not (while the databases are busy).
    virtual void setFileListEnabled(bool enabled) = 0;
};

}  // namespace vx
