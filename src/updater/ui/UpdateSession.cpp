/*
 * Runs one conversation with the update site over a single HttpClient. check() validates the
 * context, fetches and parses the information page into m_answer, and stores it in the program
 * folder. download() then walks the chosen row indexes one at a time through downloadNext(), which
 * each reply callback calls again, so only one transfer is in flight. It fires the all-done
 * callback once, when the rows run out or cancel() has set the flag. Each file is fetched to a
 * name ending in .part, checked against its SHA-256 when the answer gives one, and only then
 * renamed to its own name.
 */
#include "updater/ui/UpdateSession.h"

#include <QCryptographicHash>
#include <QFile>

#include "platform/WebAddress.h"
#include "platform/qt/HttpClient.h"
#include "updater/UpdateAddresses.h"
#include "updater/UpdateFolder.h"
#include "updater/UpdaterTexts.h"
#include "uikit/QtText.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Limits shared by the information request and every download: secure addresses only, the
// context's extra certificate file, a body cap and a 60,000 ms deadline.
platform::HttpClient::Limits limitsFor(const UpdateSessionContext& ctx) {
    platform::HttpClient::Limits limits;
    limits.userAgent = UpdateSession::kUserAgent;
    limits.secureOnly = true;
    limits.extraCaFile = ctx.extraCaFile;
    // 4 * 1024 * 1024 = 4,194,304 bytes.
    limits.maxBody = 4 * 1024 * 1024;
    limits.deadlineMs = 60'000;
    return limits;
}

// Lowercase hex SHA-256 of a file, or an empty string when it cannot be opened or read; an empty
// result never equals a non-empty expected sum, so it counts as a mismatch.
QString sha256Of(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

UpdateSession::UpdateSession(UpdateSessionContext context, QObject* parent)
    : QObject(parent), m_ctx(std::move(context)), m_http(new platform::HttpClient(limitsFor(m_ctx), this)) {}

void UpdateSession::check(bool silent, CheckDone done) {
    // Cleared first, so a refused or failed check leaves answer() empty rather than holding the
    // previous run's files.
    m_answer = UpdateAnswer{};
    // Three checks run in order: a page address from the site, a secure address, then a known
    // installed version. Each failure calls done at once, before any request is made.
    if (SitePage(m_ctx.site, "").empty()) {
        done(CheckResult::NoSite, QString::fromLatin1(updater_texts::kNoSite));
        return;
    }
    if (!platform::IsSecureWebAddress(m_ctx.site)) {
        done(CheckResult::NotSecure, QString::fromLatin1(updater_texts::kNotSecure));
        return;
    }
    if (m_ctx.installedVersion.empty()) {
        done(CheckResult::NoVersion, qs(updater_texts::vantrixNotFound(m_ctx.site)));
        return;
    }
    const QString address = qs(InfoRequestAddress(m_ctx.site, m_ctx.installedVersion, silent));
    m_http->get(address, [this, done](const platform::HttpClient::Reply& reply) {
        // A transport failure and an unparsable body both become an invalid answer, so both report
        // page-not-found.
        const UpdateAnswer answer = reply.ok ? ParseUpdateAnswer(reply.body.toStdString()) : UpdateAnswer{};
        if (!answer.valid) {
            done(CheckResult::Failed, QString::fromLatin1(updater_texts::kPageNotFound));
            return;
        }
        // Kept before storing, so answer() holds the files even when writing them to the program
        // folder fails.
        m_answer = answer;
        // StoreAnswer returns an empty string on success, otherwise the message shown to the user.
        const std::string stored = StoreAnswer(m_ctx.programFolder, m_answer);
        if (!stored.empty()) {
            done(CheckResult::Failed, qs(stored));
            return;
        }
        // Offered carries no message; NotOffered carries the no-updates text.
        done(m_answer.offered() ? CheckResult::Offered : CheckResult::NotOffered,
             m_answer.offered() ? QString() : QString::fromLatin1(updater_texts::kNoUpdates));
    });
}

// Resets the per-run state so a session can run several download lists. The callbacks are kept in
// members because downloadNext runs later, from reply callbacks.
void UpdateSession::download(std::vector<int> rows, RowProgress progress, RowDone rowDone, AllDone allDone) {
    m_rows = std::move(rows);
    m_next = 0;
    m_downloaded = 0;
    m_cancelled = false;
    m_progress = std::move(progress);
    m_rowDone = std::move(rowDone);
    m_allDone = std::move(allDone);
    std::error_code ec;
    fs::create_directories(UpdatesFolder(m_ctx.programFolder), ec);
    downloadNext();
}

// Acts once per run through m_cancelled. busy() is read before abort() ends the transfer. While
// one was running, m_rows[m_next - 1] is its row, so its .part file is removed and the row is
// reported cancelled. downloadNext then sees the flag and reports all done with cancelled = true.
void UpdateSession::cancel() {
    if (m_cancelled) return;
    m_cancelled = true;
    const bool running = m_http->busy();
    m_http->abort();
    if (running && m_next > 0) {
        const int row = m_rows[m_next - 1];
        const UpdateFile& f = m_answer.files[static_cast<std::size_t>(row)];
        std::error_code ec;
        fs::remove(UpdatesFolder(m_ctx.programFolder) / (f.fileName + ".part"), ec);
        if (m_rowDone) m_rowDone(row, QString(), QStringLiteral("cancelled"));
        downloadNext();
    }
}

void UpdateSession::downloadNext() {
    if (m_cancelled || m_next >= m_rows.size()) {
        // m_allDone is moved out and nulled before the call, so a later downloadNext (for example
        // from cancel) finds it empty and the run is reported only once.
        if (m_allDone) {
            AllDone done = std::move(m_allDone);
            m_allDone = nullptr;
            done(m_downloaded, m_cancelled);
        }
        return;
    }
    // m_next advances before any skip, so while a transfer runs m_next - 1 names its row.
    // Out-of-range rows are skipped with no row callback.
    const int row = m_rows[m_next++];
    if (row < 0 || row >= static_cast<int>(m_answer.files.size())) {
        downloadNext();
        return;
    }
    const UpdateFile& f = m_answer.files[static_cast<std::size_t>(row)];
    if (f.url.empty()) {
        // Nothing to fetch for a row without an address.
        downloadNext();
        return;
    }
    // A row the answer refuses is reported as failed with the refusal text and is never fetched.
    if (!f.refusal.empty()) {
        if (m_rowDone) m_rowDone(row, QString(), qs(f.refusal));
        downloadNext();
        return;
    }
    const fs::path target = UpdatesFolder(m_ctx.programFolder) / f.fileName;
    // For example, Updates/setup.zip is written first as Updates/setup.zip.part.
    const fs::path part = target.string() + ".part";
    const std::string sha = f.sha256;
    m_http->download(
        qs(f.url), qs(part.string()),
        [this, row](qint64 received, qint64 total) {
            // Rounded to the nearest percent: 1 of 3 bytes gives (100 + 1) / 3 = 33, and 2 of 3
            // gives (200 + 1) / 3 = 67. No progress is sent while the total is unknown (0 or
            // less).
            if (total > 0 && m_progress) m_progress(row, static_cast<int>((received * 100 + total / 2) / total));
        },
        [this, row, target, part, sha](const platform::HttpClient::Reply& reply) {
            std::error_code ec;
            QString error;
            // Checked in order: transport error, then the checksum (only when the answer gives
            // one), then the rename. Any error removes the .part file and reports the row with an
            // empty path.
            if (!reply.ok) {
                error = reply.error + QStringLiteral(" (") + reply.detail + QStringLiteral(")");
            } else if (!sha.empty() && sha256Of(qs(part.string())).compare(qs(sha), Qt::CaseInsensitive) != 0) {
                error = QString::fromLatin1(updater_texts::kChecksumMismatch);
            } else {
                fs::rename(part, target, ec);
                if (ec) error = QStringLiteral("Cannot write ") + qs(target.string());
            }
            if (!error.isEmpty()) {
                fs::remove(part, ec);
                if (m_rowDone) m_rowDone(row, QString(), error);
            } else {
                // The forced 100 also completes rows whose size was never known.
                ++m_downloaded;
                if (m_progress) m_progress(row, 100);
                if (m_rowDone) m_rowDone(row, qs(target.string()), QString());
            }
            // Every outcome, success or failure, moves on to the next row.
            downloadNext();
        });
}

}  // namespace vx
