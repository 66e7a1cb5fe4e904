/*
 * Runs one GET at a time through a QNetworkAccessManager and reports it through a single done
 * callback. get and download both abort the running request, bump the m_requests ticket, store the
 * callback and call start. start either refuses the address or sends the request with its limits,
 * deadline and redirect check attached. Every reply handler first checks that its reply is still
 * m_reply, so a reply that was aborted or replaced never reports. The finished handlers build a
 * Reply with failureOf's reason, clear m_reply and pass the Reply to finish, which calls the
 * callback once.
 */
#include "platform/qt/HttpClient.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

#include "platform/WebAddress.h"

namespace vx::platform {

namespace {

// The proxy the desktop is set up with, for this client only.
class SystemProxies final : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override {
        return systemProxyForQuery(query);
    }
};

}  // namespace

HttpClient::HttpClient(Limits limits, QObject* parent)
    : QObject(parent), m_limits(std::move(limits)), m_manager(new QNetworkAccessManager(this)) {
    if (m_limits.systemProxy) {
        // The manager takes ownership of the factory and deletes it.
        m_manager->setProxyFactory(new SystemProxies);
    } else {
        m_manager->setProxy(QNetworkProxy::NoProxy);
    }
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpClient::~HttpClient() { abort(); }

bool HttpClient::secureAddress(const QUrl& url) {
    return IsSecureWebAddress(url.toString(QUrl::FullyEncoded).toStdString());
}

QNetworkReply* HttpClient::start(const QString& address, quint64 ticket) {
    m_address = address;
    m_abortReason.clear();
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    QString refusal;
    if (address.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        refusal = QStringLiteral("no web address is set");
    } else if (m_limits.secureOnly && !secureAddress(url)) {
        refusal = QStringLiteral("only https addresses are used");
    }
    if (!refusal.isEmpty()) {
        Reply r;
        r.error = QStringLiteral("Cannot open URL %1").arg(address);
        r.detail = refusal;
        // Still asynchronous, as a real request would be.
        QTimer::singleShot(0, this, [this, r, ticket]() {
            // The ticket check drops this answer when abort or a new request ran in between, since
            // both bump m_requests.
            if (ticket == m_requests) finish(r);
        });
        return nullptr;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(m_limits.userAgent));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Under the user-verified policy a redirect is followed only after redirectAllowed is emitted,
    // which the redirected handler below does once the hop passes the check. Otherwise a hop that
    // stays as safe or gets safer is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, m_limits.secureOnly
                                                                       ? QNetworkRequest::UserVerifiedRedirectPolicy
                                                                       : QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // Qt cancels the transfer when no bytes arrive for stallMs. This shows up as
    // OperationCanceledError with no abort reason set, which failureOf turns into "the server
    // stopped sending".
    request.setTransferTimeout(m_limits.stallMs);
    if (!m_limits.extraCaFile.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        QList<QSslCertificate> authorities = ssl.caCertificates();
        authorities += QSslCertificate::fromPath(m_limits.extraCaFile, QSsl::Pem);
        ssl.setCaCertificates(authorities);
        request.setSslConfiguration(ssl);
    }

    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    // The deadline timer is a child of the reply and its slot runs in the reply's context, so both
    // go away with the reply. Unlike the stall timeout, it covers the whole request.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [this, reply]() {
        if (m_reply != reply) return;
        m_abortReason = QStringLiteral("the server took too long");
        reply->abort();
    });
    deadline->start(m_limits.deadlineMs);
    if (m_limits.secureOnly) {
        // Every hop of a redirect is held to the same rule, judged from the
        // address it leaves.
        auto current = std::make_shared<QUrl>(url);
        // current is shared between hops, so each hop is judged from the address it leaves and a
        // relative target is resolved against it. A refusal sets the reason before aborting so
        // that failureOf reports it.
        connect(reply, &QNetworkReply::redirected, this, [this, reply, current](const QUrl& to) {
            if (m_reply != reply) return;
            const QUrl target = current->resolved(to);
            if (IsAllowedSecureRedirect(current->toString(QUrl::FullyEncoded).toStdString(),
                                        target.toString(QUrl::FullyEncoded).toStdString())) {
                *current = target;
                emit reply->redirectAllowed();
                return;
            }
            m_abortReason = QStringLiteral("refused a redirect to %1").arg(to.toString());
            reply->abort();
        });
    }
    return reply;
}

QString HttpClient::failureOf(QNetworkReply* reply, int status) const {
    // Our own abort reason wins over the OperationCanceledError it causes. Network errors come
    // next, then the status: a 404 gives "the server answered 404", and a missing status (0) fails
    // the same way.
    if (!m_abortReason.isEmpty()) return m_abortReason;
    // Only the transfer time-out cancels a request we did not stop.
    if (reply->error() == QNetworkReply::OperationCanceledError) return QStringLiteral("the server stopped sending");
    if (reply->error() != QNetworkReply::NoError) return reply->errorString();
    if (status < 200 || status > 299) return QStringLiteral("the server answered %1").arg(status);
    return {};
}

void HttpClient::get(const QString& address, Done done) {
    // abort clears m_done and bumps the ticket, so it must run before the new ticket and callback
    // are set. m_done is set before start so that a refusal from start still reaches it.
    abort();
    const quint64 ticket = ++m_requests;
    m_done = std::move(done);
    QNetworkReply* reply = start(address, ticket);
    if (reply == nullptr) return;
    auto stop = [this, reply](const QString& why) {
        if (m_reply != reply) return;
        m_abortReason = why;
        reply->abort();
    };
    // Checks the announced length when headers arrive, and the buffered bytes as data arrives.
    // Nothing is read until finished, so bytesAvailable is the body so far, and a body without
    // Content-Length is cut once it passes maxBody.
    auto tooLarge = [this, reply, stop]() {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if ((length.isValid() && length.toLongLong() > m_limits.maxBody) ||
            reply->bytesAvailable() > m_limits.maxBody) {
            stop(QStringLiteral("the page is larger than %1 bytes").arg(m_limits.maxBody));
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, tooLarge);
    connect(reply, &QNetworkReply::readyRead, this, tooLarge);
    connect(reply, &QNetworkReply::finished, this, [this, reply]() {
        if (m_reply != reply) return;
        Reply r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.detail = failureOf(reply, r.status);
        if (r.detail.isEmpty()) {
            r.body = reply->readAll();
            if (r.body.size() > m_limits.maxBody) {
                r.body.clear();
                r.detail = QStringLiteral("the page is larger than %1 bytes").arg(m_limits.maxBody);
            } else {
                r.ok = true;
            }
        }
        if (!r.ok) r.error = QStringLiteral("Cannot open URL %1").arg(m_address);
        // m_reply is cleared before finish so that busy() is false and the callback may start
        // another request. deleteLater is used because the reply is still emitting finished.
        m_reply = nullptr;
        reply->deleteLater();
        finish(std::move(r));
    });
}

void HttpClient::download(const QString& address, const QString& file, Progress progress, Done done) {
    abort();
    const quint64 ticket = ++m_requests;
    m_done = std::move(done);
    // The file is opened and emptied before start checks the address, so a refused address still
    // leaves an empty file. It is shared so that both handlers use the same open file.
    auto out = std::make_shared<QFile>(file);
    if (!out->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        Reply r;
        r.error = QStringLiteral("Cannot open URL %1").arg(address);
        r.detail = QStringLiteral("cannot write %1").arg(file);
        QTimer::singleShot(0, this, [this, r, ticket]() {
            if (ticket == m_requests) finish(r);
        });
        return;
    }
    QNetworkReply* reply = start(address, ticket);
    if (reply == nullptr) return;
    auto written = std::make_shared<qint64>(0);
    auto stop = [this, reply](const QString& why) {
        if (m_reply != reply) return;
        m_abortReason = why;
        reply->abort();
    };
    // Every chunk is read so that an error page does not pile up, but only a 2xx body is written.
    // The cap is checked before each write: with maxDownload 1000 and 900 written, a 200-byte
    // chunk stops the transfer unwritten.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, out, written, stop]() {
        if (m_reply != reply) return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray chunk = reply->readAll();
        // An error page is not the file.
        if (status < 200 || status > 299) return;
        if (*written + chunk.size() > m_limits.maxDownload) {
            stop(QStringLiteral("the file is larger than %1 bytes").arg(m_limits.maxDownload));
            return;
        }
        if (out->write(chunk) != chunk.size()) {
            stop(QStringLiteral("cannot write %1").arg(out->fileName()));
            return;
        }
        *written += chunk.size();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, progress](qint64 received, qint64 total) {
        if (m_reply == reply && progress) progress(received, total);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, out, written]() {
        if (m_reply != reply) return;
        Reply r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // The file is flushed and closed before the result is judged. A Content-Length of 1000
        // with 800 bytes written gives "the file came incomplete", but only when no earlier
        // failure was found.
        const bool flushed = out->flush();
        out->close();
        r.detail = failureOf(reply, r.status);
        if (r.detail.isEmpty() && length.isValid() && length.toLongLong() != *written) {
            r.detail = QStringLiteral("the file came incomplete");
        }
        if (r.detail.isEmpty() && !flushed) r.detail = QStringLiteral("cannot write %1").arg(out->fileName());
        r.ok = r.detail.isEmpty();
        if (!r.ok) r.error = QStringLiteral("Cannot open URL %1").arg(m_address);
        m_reply = nullptr;
        reply->deleteLater();
        finish(std::move(r));
    });
}

void HttpClient::abort() {
    // Even with nothing running, the ticket is bumped and the callback dropped, so a refusal still
    // queued by start or download finds a stale ticket and never reports.
    if (m_reply == nullptr) {
        m_done = nullptr;
        ++m_requests;
        return;
    }
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    m_done = nullptr;
    ++m_requests;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void HttpClient::finish(Reply reply) {
    // m_done is moved out and cleared before the call. A callback that starts a new request keeps
    // its new m_done rather than having it wiped afterwards, and a second finish finds nothing to
    // call.
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done) done(reply);
}

}  // namespace vx::platform
