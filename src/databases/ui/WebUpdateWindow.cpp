#include "databases/ui/WebUpdateWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "core/Text.h"
#include "databases/CheaterListPage.h"
#include "databases/PlayerDatabases.h"
#include "platform/qt/HttpClient.h"
#include "replays/GameCatalogue.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "uikit/Job.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

namespace {

constexpr const char* kTopics[] = {"735", "146607"};

}  // namespace

WebUpdateWindow::WebUpdateWindow(WebUpdateContext context, platform::HttpClient* client, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_ctx(std::move(context)),
      m_client(client),
      m_job(new Job(this)) {
    setWindowTitle(QStringLiteral("Update databases"));
    setObjectName(QStringLiteral("Form8"));
    resize(250, 95);
    setMaximumHeight(461);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Game"), this));
    m_game = new QComboBox(this);
    m_game->setObjectName(QStringLiteral("Game_sel"));
    for (int g = 0; g < 2; ++g) m_game->addItem(qs(m_ctx.store.games()[g].Code));
    m_game->setCurrentIndex(0);
    bar->addWidget(m_game, 1);
    m_update = new QToolButton(this);
    m_update->setObjectName(QStringLiteral("AdvToolBarButton1"));
    m_update->setText(QStringLiteral("Update"));
    bar->addWidget(m_update);
    layout->addLayout(bar);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("AdvProgressBar1"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);
    // Seen when the window is made taller.
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("RzMemo1"));
    m_text->setReadOnly(true);
    layout->addWidget(m_text, 1);
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("sg"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("UID"), QStringLiteral("#")});
    m_grid->setColumnWidth(0, 115);
    m_grid->setColumnWidth(1, 68);
    m_grid->setColumnWidth(2, 28);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_grid, 1);

    connect(m_update, &QToolButton::clicked, this, &WebUpdateWindow::startUpdate);
}

WebUpdateWindow::~WebUpdateWindow() {
    if (m_client != nullptr) m_client->abort();
}

QString WebUpdateWindow::pageAddress(int game) const {
    QString host = qs(text::trim(m_ctx.settings.get(keys::WebCommunity)));
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    const QString path = QStringLiteral("/community/index.php?showtopic=") + QLatin1String(kTopics[game == 1 ? 1 : 0]);
    return host.isEmpty() ? QString() : host + path;
}

bool WebUpdateWindow::running() const { return !m_update->isEnabled(); }

QString WebUpdateWindow::statusText() const { return m_status->currentMessage(); }

void WebUpdateWindow::startUpdate() {
    if (running()) return;
    // The optimiser and the imports work on the same lists.
    if (m_ctx.storeBusy && m_ctx.storeBusy()) {
        if (m_ctx.beep) m_ctx.beep();
        return;
    }
    const int game = m_game->currentIndex();
    if (m_ctx.listsOff) {
        if (const std::string off = m_ctx.listsOff(game); !off.empty()) {
            if (m_ctx.messages != nullptr) m_ctx.messages->error(qs(off));
            return;
        }
    }
    const QString address = pageAddress(game);
    m_update->setEnabled(false);
    m_progress->setRange(0, 0);
    m_status->showMessage(QStringLiteral("Downloading page..."));
    auto failed = [this](const QString& message) {
        m_update->setEnabled(true);
        m_progress->setRange(0, 1);
        m_status->showMessage(QString());
        if (m_ctx.messages != nullptr) m_ctx.messages->error(message);
    };
    if (address.isEmpty() || m_client == nullptr) {
        failed(QStringLiteral("Cannot open URL /community/index.php?showtopic=") +
               QLatin1String(kTopics[game == 1 ? 1 : 0]));
        return;
    }
    m_client->get(address, [this, game, failed](const platform::HttpClient::Reply& reply) {
        if (!reply.ok) {
            failed(reply.error);
            return;
        }
        pageReceived(game, reply.body);
    });
}

void WebUpdateWindow::pageReceived(int game, const QByteArray& page) {
    m_status->showMessage(QStringLiteral("Decoding page..."));
    // The page is decoded in a job; the entries are filed here once it is back.
    auto result = std::make_shared<CheaterPage>();
    m_job->start([result, text = page.toStdString(), game, checked = m_ctx.store.checked(game)](WorkControl&) mutable {
        *result = ReadCheaterPage(std::move(text), game, checked);
    },
                 [this, game, result] { pageDecoded(game, std::move(*result)); });
}

bool WebUpdateWindow::decoding() const {
    return m_job->running();
}

void WebUpdateWindow::pageDecoded(int game, CheaterPage result) {
    m_text->setPlainText(qs(result.text));
    m_grid->setRowCount(0);
    m_update->setEnabled(true);
    if (!result.error.empty()) {
        m_progress->setRange(0, 1);
        m_status->showMessage(QString());
        if (m_ctx.messages != nullptr) m_ctx.messages->error(qs(result.error));
        return;
    }
    const int added = FileCheaterEntries(m_ctx.store, game, result.entries);
    m_grid->setRowCount(static_cast<int>(result.entries.size()));
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const CheaterEntry& e = result.entries[static_cast<std::size_t>(r)];
        const QStringList cells{qs(e.name), qs(e.uid), QString::number(e.category)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (e.added) item->setBackground(QColor(0xFF, 0xFF, 0xC0));
            m_grid->setItem(r, c, item);
        }
    }
    m_progress->setRange(0, 1);
    m_status->showMessage(QStringLiteral("%1 new players (highlighted)").arg(added));
    emit finished(added);
}

}  // namespace vx
