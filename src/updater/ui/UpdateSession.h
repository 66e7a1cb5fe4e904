#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "updater/UpdateAnswer.h"

namespace vx {

namespace platform {
class HttpClient;
}

// Where an update run works: the program folder, the site and the version
// asked about.
struct UpdateSessionContext {
    std::filesystem::path programFolder;
    std::string site;
    std::string installedVersion;
    QString extraCaFile;  // certificates trusted besides the system's
};

// One conversation with the update site: the information request, then the
// downloads of the offered files into Updates/. A file counts as downloaded
// only when the whole body arrived with a success status and, when the site
// gives one, a matching checksum; it is written under a temporary name and
// takes its own name only then.
class UpdateSession final : public QObject {
    Q_OBJECT

public:
    enum class CheckResult { Offered, NotOffered, Failed, NoSite, NotSecure, NoVersion };
    using CheckDone = std::function<void(CheckResult result, const QString& message)>;
    // A row's progress in percent.
    using RowProgress = std::function<void(int row, int percent)>;
    // path is empty when the row failed (error then says why).
    using RowDone = std::function<void(int row, const QString& path, const QString& error)>;
    using AllDone = std::function<void(int downloaded, bool cancelled)>;

    static constexpr const char* kUserAgent = "Vantrix updater";

    explicit UpdateSession(UpdateSessionContext context, QObject* parent = nullptr);

    const UpdateSessionContext& context() const { return m_ctx; }
    const UpdateAnswer& answer() const { return m_answer; }

    void check(bool silent, CheckDone done);
    void download(std::vector<int> rows, RowProgress progress, RowDone rowDone, AllDone allDone);
    // Stops the running download and the ones after it.
    void cancel();

private:
    void downloadNext();

    UpdateSessionContext m_ctx;
    platform::HttpClient* m_http;
    UpdateAnswer m_answer;
    std::vector<int> m_rows;
    std::size_t m_next = 0;
    int m_downloaded = 0;
    bool m_cancelled = false;
    RowProgress m_progress;
    RowDone m_rowDone;
    AllDone m_allDone;
};

}  // namespace vx
