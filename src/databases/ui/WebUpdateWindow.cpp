/*
 * Runs a cheater-list update in three stages in a small tool window. startUpdate downloads the
 * chosen game's forum page through HttpClient, and pageReceived decodes it in a background Job.
 * pageDecoded then hands the entries to a database job, which files them into the working copy of
 * the tables. m_state tracks the stage and keeps the Update button off until the stage ends or
 * fails, either of which returns it to Idle. The decoded text and the filed entries appear in
 * widgets below the status bar.
 */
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

// The topic ids of the two forum pages, picked by game index in pageAddress and in the failure
// message of startUpdate.
constexpr const char* kTopics[] = {"735", "146607"};

}  // namespace

WebUpdateWindow::WebUpdateWindow(WebUpdateContext context, platform::HttpClient* client, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_ctx(std::move(context)),
      m_client(client),
      m_job(new Job<CheaterPage>(QStringLiteral("Decoding the cheater list"), m_ctx.jobs, this)) {
    setWindowTitle(QStringLiteral("Update databases"));
    setObjectName(QStringLiteral("Form8"));
    resize(250, 95);
    setMaximumHeight(461);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Game"), this));
    m_game = new QComboBox(this);
    m_game->setObjectName(QStringLiteral("WebUpdateGame"));
    // Only the first two games of the store's catalogue are offered, so the combo index serves
    // directly as the game number for pageAddress and both jobs.
    for (int g = 0; g < 2; ++g) m_game->addItem(qs(m_ctx.store.games()[g].Code));
    m_game->setCurrentIndex(0);
    bar->addWidget(m_game, 1);
    m_update = new QToolButton(this);
    m_update->setObjectName(QStringLiteral("WebUpdateButton"));
    m_update->setText(QStringLiteral("Update"));
    bar->addWidget(m_update);
    layout->addLayout(bar);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("WebUpdateProgress"));
    // A range of 0..1 at value 0 shows an empty bar. Each stage switches to 0..0, Qt's busy
    // indicator, and setState(Idle) puts this range back.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("WebUpdateStatus"));
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);
    // Seen when the window is made taller.
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("WebUpdateText"));
    m_text->setReadOnly(true);
    layout->addWidget(m_text, 1);
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("WebUpdateChanges"));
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
    // Aborts any download still in flight, because its reply callback captures this window.
    if (m_client != nullptr) m_client->abort();
}

QString WebUpdateWindow::pageAddress(int game) const {
    // Trailing slashes are cut so the path joins with exactly one: "host/" and "host//" both give
    // "host/community/index.php?showtopic=...". An empty setting yields an empty address, which
    // startUpdate reports as a failure.
    QString host = qs(text::trim(m_ctx.settings.get(keys::WebCommunity)));
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    // Game 1 takes the second topic; every other index takes the first.
    const QString path = QStringLiteral("/community/index.php?showtopic=") + QLatin1String(kTopics[game == 1 ? 1 : 0]);
    return host.isEmpty() ? QString() : host + path;
}

void WebUpdateWindow::setState(State state) {
    m_state = state;
    // Tying the button to the state stops a second update from starting mid-run; running() also
    // guards startUpdate.
    m_update->setEnabled(state == State::Idle);
    if (state == State::Idle) m_progress->setRange(0, 1);
}

QString WebUpdateWindow::statusText() const { return m_status->currentMessage(); }

void WebUpdateWindow::startUpdate() {
    if (running()) return;
    const int game = m_game->currentIndex();
    // An empty reason means the game's lists are on. Any other text is shown as an error, and the
    // update does not start, leaving the state Idle.
    if (m_ctx.listsOff) {
        if (const std::string off = m_ctx.listsOff(game); !off.empty()) {
            if (m_ctx.messages != nullptr) m_ctx.messages->error(qs(off));
            return;
        }
    }
    const QString address = pageAddress(game);
    setState(State::Downloading);
    m_progress->setRange(0, 0);
    m_status->showMessage(QStringLiteral("Downloading page..."));
    // Shared by both failure paths of the download: it returns to Idle, clears the status and
    // shows the message.
    auto failed = [this](const QString& message) {
        setState(State::Idle);
        m_status->showMessage(QString());
        if (m_ctx.messages != nullptr) m_ctx.messages->error(message);
    };
    // Fails before any request is made when no host is configured or no client exists. The message
    // names the path that could not be opened.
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
        // The game is captured when the download starts, so changing the combo during the download
        // does not change which game the page is filed for.
        pageReceived(game, reply.body);
    });
}

void WebUpdateWindow::pageReceived(int game, const QByteArray& page) {
    setState(State::Decoding);
    m_progress->setRange(0, 0);
    m_status->showMessage(QStringLiteral("Decoding page..."));
    // The page is decoded in a job; its entries are filed by a database job.
    m_job->start(
        [text = page.toStdString(), game, checked = m_ctx.store.checked(game)](JobControl<std::nullptr_t>&) mutable {
            return ReadCheaterPage(std::move(text), game, checked);
        },
        [this, game](JobOutcome<CheaterPage> outcome) {
            // An unsuccessful job ends the update at Idle, with its error text appended to the
            // message.
            if (!outcome.ok()) {
                setState(State::Idle);
                m_status->showMessage(QString());
                if (m_ctx.messages != nullptr) m_ctx.messages->error(QStringLiteral("The page could not be read: ") + outcome.error);
                return;
            }
            pageDecoded(game, std::move(*outcome.value));
        });
}

void WebUpdateWindow::pageDecoded(int game, CheaterPage result) {
    // The text is shown and the grid emptied even when the page reports an error, so rows from an
    // earlier update never sit beside a new page.
    m_text->setPlainText(qs(result.text));
    m_grid->setRowCount(0);
    if (!result.error.empty()) {
        setState(State::Idle);
        m_status->showMessage(QString());
        if (m_ctx.messages != nullptr) m_ctx.messages->error(qs(result.error));
        return;
    }
    // With no database runner, nothing is filed and the update simply ends.
    if (!m_ctx.runDatabaseJob) {
        setState(State::Idle);
        return;
    }
    // The entries go through the add rule on the database job's working copy.
    setState(State::Filing);
    m_status->showMessage(QStringLiteral("Updating databases..."));
    // The entries and the added count sit in shared pointers because both the work closure and the
    // completion closure hold them. The work fills *added, and the completion reads it.
    auto entries = std::make_shared<std::vector<CheaterEntry>>(std::move(result.entries));
    auto added = std::make_shared<int>(0);
    m_ctx.runDatabaseJob({QStringLiteral("Updating MH databases..."), false,
                          [entries, added, game](PlayerDatabases& working, WorkControl&) {
                              *added = FileCheaterEntries(working, game, *entries);
                          },
                          [this, entries, added](bool ok) {
                              // Idle is set on both outcomes, so the button comes back even when
                              // filing failed.
                              setState(State::Idle);
                              if (!ok) {
                                  m_status->showMessage(QString());
                                  return;
                              }
                              showFiled(*entries, *added);
                          }});
}

void WebUpdateWindow::showFiled(const std::vector<CheaterEntry>& entries, int added) {
    // There is one row per decoded entry. Only entries with their added flag set get the highlight
    // colour, while the status line shows the count returned by FileCheaterEntries.
    m_grid->setRowCount(static_cast<int>(entries.size()));
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        const CheaterEntry& e = entries[static_cast<std::size_t>(r)];
        const QStringList cells{qs(e.name), qs(e.uid), QString::number(e.category)};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (e.added) item->setBackground(QColor(0xFF, 0xFF, 0xC0));
            m_grid->setItem(r, c, item);
        }
    }
    m_status->showMessage(QStringLiteral("%1 new players (highlighted)").arg(added));
    // Emitted only after filing succeeds; every earlier failure and a failed filing end without
    // it.
    emit finished(added);
}

}  // namespace vx
