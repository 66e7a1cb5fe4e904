#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vx::platform {

// Plain GET requests for pages the program reads (cheater lists, whois,
// update answers). Pages always come from the network, never from a cache,
// through the system's proxy, with TLS verified; a redirect never leads from
// https to http. A transfer that stalls, a request that runs past its
// deadline and a body above the cap fail, as do error statuses: a failure
// always says "Cannot open URL <address>" and hands over no body.
class HttpClient final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kUserAgent = "Vantrix";

    struct Limits {
        int stallMs = 30'000;      // no bytes for this long ends the transfer
        int deadlineMs = 120'000;  // the whole request, redirects included
        qint64 maxBody = 16 * 1024 * 1024;
        qint64 maxDownload = 1024LL * 1024 * 1024;  // a file saved by download()
        bool systemProxy = true;
        QByteArray userAgent = kUserAgent;
        // Only https (plain http only to this machine), for every redirect too.
        bool secureOnly = false;
        // Certificates trusted besides the system's (a PEM file), for a site
        // with its own authority.
        QString extraCaFile;
    };
    struct Reply {
        bool ok = false;
        int status = 0;  // the HTTP status, 0 when none came
        QByteArray body;
        QString error;   // "Cannot open URL ..." on failure
        QString detail;  // why, for a log or a tooltip
    };
    using Done = std::function<void(const Reply&)>;
    // Bytes received so far and the total the server announced (-1: none).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    explicit HttpClient(Limits limits, QObject* parent = nullptr);
    explicit HttpClient(QObject* parent = nullptr) : HttpClient(Limits{}, parent) {}
    ~HttpClient() override;

    // Starts a GET of the address; done runs once, on this thread, unless the
    // request is aborted first. An empty or non-http(s) address fails at once
    // without sending anything.
    void get(const QString& address, Done done);
    // Saves the resource at an address into file (created or emptied), with
    // progress reports. It counts as done only with a success status and the
    // whole body the server announced; the file is left for the caller to
    // keep or remove either way.
    void download(const QString& address, const QString& file, Progress progress, Done done);
    // Drops the running request without calling its done.
    void abort();
    bool busy() const { return m_reply != nullptr; }


    // Whether an address may be asked under the secure-only rule.
    static bool secureAddress(const QUrl& url);

private:
    QNetworkReply* start(const QString& address, quint64 ticket);
    // Why a finished transfer failed; empty when it did not.
    QString failureOf(QNetworkReply* reply, int status) const;
    void finish(Reply reply);

    Limits m_limits;
    QNetworkAccessManager* m_manager;
    QNetworkReply* m_reply = nullptr;
    Done m_done;
    QString m_address;
    QString m_abortReason;
    quint64 m_requests = 0;
};

}  // namespace vx::platform
