#include "platform/qt/HttpClient.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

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
    : QObject(parent), m_limits(limits), m_manager(new QNetworkAccessManager(this)) {
    if (m_limits.systemProxy) {
        m_manager->setProxyFactory(new SystemProxies);
    } else {
        m_manager->setProxy(QNetworkProxy::NoProxy);
    }
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpClient::~HttpClient() { abort(); }

void HttpClient::get(const QString& address, Done done) {
    abort();
    const quint64 ticket = ++m_requests;
    m_address = address;
    m_done = std::move(done);
    m_abortReason.clear();
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (address.trimmed().isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        Reply r;
        r.error = QStringLiteral("Cannot open URL %1").arg(address);
        r.detail = QStringLiteral("no web address is set");
        // Still asynchronous, as a real request would be.
        QTimer::singleShot(0, this, [this, r, ticket]() {
            if (ticket == m_requests) finish(r);
        });
        return;
    }

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kUserAgent));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_limits.stallMs);

    QNetworkReply* reply = m_manager->get(request);
    m_reply = reply;
    auto stop = [this, reply](const QString& why) {
        if (m_reply != reply) return;
        m_abortReason = why;
        reply->abort();
    };
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [stop]() { stop(QStringLiteral("the server took too long")); });
    deadline->start(m_limits.deadlineMs);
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
        if (!m_abortReason.isEmpty()) {
            r.detail = m_abortReason;
        } else if (reply->error() == QNetworkReply::OperationCanceledError) {
            // Only the transfer time-out cancels a request we did not stop.
            r.detail = QStringLiteral("the server stopped sending");
        } else if (reply->error() != QNetworkReply::NoError) {
            r.detail = reply->errorString();
        } else if (r.status < 200 || r.status > 299) {
            r.detail = QStringLiteral("the server answered %1").arg(r.status);
        } else {
            r.body = reply->readAll();
            if (r.body.size() > m_limits.maxBody) {
                r.body.clear();
                r.detail = QStringLiteral("the page is larger than %1 bytes").arg(m_limits.maxBody);
            } else {
                r.ok = true;
            }
        }
        if (!r.ok) r.error = QStringLiteral("Cannot open URL %1").arg(m_address);
        m_reply = nullptr;
        reply->deleteLater();
        finish(std::move(r));
    });
}

void HttpClient::abort() {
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
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done) done(reply);
}

}  // namespace vx::platform
