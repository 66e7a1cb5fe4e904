#pragma once

#include <QObject>

#include <vector>

#include "replays/MapPreviewImport.h"
#include "uikit/Job.h"

namespace vx {

struct AppServices;
class MainWindowHook;

// "Import map previews" of the Databases menu: the previews the installed
// games hold go into the maps folder, as a job with progress and Cancel in
// the main window's wait panel; a summary when it ends.
class MapImportController final : public QObject {
    Q_OBJECT

public:
    MapImportController(AppServices& services, MainWindowHook& window);

    // Starts the import; false when other work holds the wait panel.
    bool run();
    bool running() const;

signals:
    void finished(const QString& summary);

private:
    AppServices& m_services;
    MainWindowHook& m_window;
    void showSummary(const std::vector<GameMapImport>& results);

    Job<std::vector<GameMapImport>>* m_job;
};

}  // namespace vx
