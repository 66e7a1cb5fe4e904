/*
 * Links the main window to the update site. periodicCheck drives the background round: when five
 * hours have passed it stamps the time, sends a usage report, swaps in a delivered updater copy,
 * runs a silent UpdateSession, then launches the updater when updates are offered and opens a
 * newer poll. Every path ends in checkFinished. The other methods build the Help menu, the link
 * box, the page and help windows and the About dialog. The site is read from settings on each use,
 * and every page opener reports an unset site instead of opening anything.
 */
#include "updater/ui/SiteController.h"

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "platform/qt/HttpClient.h"
#include "settings/DateTime.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/HelpWindow.h"
#include "uikit/IconFactory.h"
#include "uikit/WindowPlacement.h"
#include "uikit/WebPageWindow.h"
#include "updater/InstallLocation.h"
#include "updater/UpdateAddresses.h"
#include "updater/UpdateFolder.h"
#include "updater/UpdateSchedule.h"
#include "updater/UserIdentifier.h"
#include "updater/ui/UpdateSession.h"

namespace vx {

namespace {

const QString kNoSite = QStringLiteral("No site is set (Options.ini [Web] Site)");

// Local wall-clock time, the same form that is stored as the last check, so both sides of
// UpdateCheckDue use one clock.
DateTime now() {
    const QDateTime t = QDateTime::currentDateTime();
    return DateTime{t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(),
                    t.time().second()};
}

// Reports go over https only, with at most 64 KiB of body and 30 seconds each.
platform::HttpClient::Limits reportLimits() {
    platform::HttpClient::Limits l;
    l.secureOnly = true;
    l.maxBody = 64 * 1024;
    l.deadlineMs = 30'000;
    return l;
}

// Caption and address are both HTML-escaped before going into rich text. An empty address gives
// plain, greyed text with no link. indent is in pixels.
QLabel* linkLabel(const QString& caption, const QString& address, bool bold, int indent) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::RichText);
    const QString text = caption.toHtmlEscaped();
    label->setText(address.isEmpty() ? text
                                     : QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text));
    label->setEnabled(!address.isEmpty());
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->setIndent(indent);
    return label;
}

QFrame* separator() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace

SiteController::SiteController(SiteControllerContext context, QObject* parent)
    : QObject(parent), m_ctx(std::move(context)), m_report(new platform::HttpClient(reportLimits(), this)) {}

SiteController::~SiteController() = default;

QString SiteController::site() const {
    return qs(m_ctx.settings.get(keys::WebSite));
}

void SiteController::periodicCheck() {
    // A check that is not due still emits checkFinished, so callers can wait on that signal alone.
    if (!UpdateCheckDue(m_ctx.settings.get(keys::LastCheckForUpdates), now())) {
        emit checkFinished();
        return;
    }
    // The time is stamped before anything else, even when update checks are off, so the usage
    // report keeps the same five-hour spacing.
    m_ctx.settings.set(keys::LastCheckForUpdates, now());
    sendUsageReport();
    if (!m_ctx.prefs->checkUpdates) {
        emit checkFinished();
        return;
    }
    m_ctx.setMessagePanel(QStringLiteral("Checking for updates..."));
    // A new copy of the updater delivered beside it takes its place first.
    if (!m_ctx.updaterProgram.isEmpty()) ReplaceWithNewCopy(toStd(m_ctx.updaterProgram));
    UpdateSessionContext session;
    session.programFolder = m_ctx.programFolder;
    session.site = toStd(site());
    session.installedVersion = InstalledVersion(m_ctx.registry, m_ctx.version);
    // Only one session is kept: the previous one is deleted here before the new one takes its
    // place.
    delete m_session;
    m_session = new UpdateSession(session, this);
    // The silent form: whatever goes wrong, nothing is shown.
    m_session->check(true, [this](UpdateSession::CheckResult result, const QString&) {
        if (result == UpdateSession::CheckResult::Offered) startUpdater();
        // The poll id is read whatever the check's result was.
        const int poll = m_session->answer().pollId;
        // With 3 stored and 4 answered, 4 is stored and the poll opens; a later answer of 4 opens
        // nothing.
        if (m_ctx.settings.get(keys::LatestPoll) < poll) {
            m_ctx.settings.set(keys::LatestPoll, poll);
            openPoll();
        }
        m_ctx.setMessagePanel(QString());
        emit checkFinished();
    });
}

void SiteController::sendUsageReport() {
    // No site, no report (and no identifier made for one).
    if (!m_ctx.prefs->reportUsageStatistics || SitePage(toStd(site()), "").empty()) return;
    m_ctx.setMessagePanel(QStringLiteral("Reporting statistics..."));
    // This call may create the identifier and write it to the registry and to settings.
    const std::string id = UserIdentifier(m_ctx.registry, m_ctx.settings);
    const std::string address =
        UsageReportAddress(toStd(site()), id, m_ctx.settings.get(keys::LastViewedGame), m_ctx.version);
    // The answer is not looked at.
    m_report->get(qs(address), [](const platform::HttpClient::Reply&) {});
}

void SiteController::startUpdater() {
    if (m_ctx.updaterProgram.isEmpty() || !QFile::exists(m_ctx.updaterProgram)) {
        m_ctx.messages.error(QStringLiteral("Can't find vantrix-update"));
        return;
    }
    // Whether it started is not looked at.
    m_ctx.startProgram(m_ctx.updaterProgram, {QStringLiteral("/autocheck")});
}

void SiteController::openPage(const QString& caption, const QString& address) {
    // Each call opens a new window owned by the main window, named after the caption, e.g.
    // "NewsWindow".
    auto* window = new WebPageWindow(caption, m_ctx.openUrl, m_ctx.window);
    window->setObjectName(caption + QStringLiteral("Window"));
    window->load(address);
    window->show();
    window->raise();
}

QString SiteController::pageAddress(std::string_view path) {
    const QString address = qs(SitePage(toStd(site()), path));
    // Without a site there is nothing to open: say so, and what it would have been.
    if (address.isEmpty()) m_ctx.messages.error(kNoSite + QStringLiteral(": ") + qs(std::string(path)));
    return address;
}

void SiteController::openNews() {
    const QString address = pageAddress(kNewsPage);
    if (!address.isEmpty()) openPage(QStringLiteral("News"), address);
}

void SiteController::openPoll() {
    const QString address = pageAddress(kPollPage);
    if (!address.isEmpty()) openPage(QStringLiteral("Poll"), address);
}

void SiteController::openHelp() {
    // With no help path configured, the message names the default location instead.
    if (m_ctx.helpFile.isEmpty() || !QFile::exists(m_ctx.helpFile)) {
        m_ctx.messages.error(QStringLiteral("Can't find help file at ") +
                             (m_ctx.helpFile.isEmpty() ? QStringLiteral("share/vantrix/help/index.html") : m_ctx.helpFile));
        return;
    }
    // The help window is created on first use and reused after that.
    if (m_help == nullptr) {
        m_help = new HelpWindow(m_ctx.openUrl, m_ctx.window);
        m_help->setObjectName(QStringLiteral("HelpWindow"));
    }
    m_help->showFile(m_ctx.helpFile);
}

void SiteController::fillHelpMenu(QMenu* menu) {
    const auto page = [this](std::string_view path) {
        const QString address = pageAddress(path);
        if (!address.isEmpty()) m_ctx.openUrl(address);
    };
    // Each action names this controller as its context, so Qt drops its connection when the
    // controller goes.
    QAction* help = menu->addAction(QStringLiteral("Help"), this, &SiteController::openHelp);
    menu->setDefaultAction(help);
    menu->addAction(QStringLiteral("Latest news"), this, &SiteController::openNews);
    menu->addAction(QStringLiteral("Latest Poll"), this, &SiteController::openPoll);
    menu->addAction(QStringLiteral("Report Bug"), this, [this] {
        const QString mail = qs(m_ctx.settings.get(keys::WebBugReport)).trimmed();
        if (mail.isEmpty()) {
            m_ctx.messages.error(QStringLiteral("No bug-report address is set (Options.ini [Web] BugReport)"));
            return;
        }
        // A bare address gets "mailto:" in front; one that already starts with it is used
        // unchanged.
        m_ctx.openUrl(mail.startsWith(QLatin1String("mailto:")) ? mail : QStringLiteral("mailto:") + mail);
    });
    menu->addAction(QStringLiteral("View Version History"), this, [page] { page(kVersionHistoryPage); });
    menu->addAction(QStringLiteral("Visit Home Page"), this, [page] { page(kHomePage); });
    menu->addAction(QStringLiteral("Visit Forum"), this, [page] { page(kForumPage); });
    menu->addAction(QStringLiteral("About"), this, &SiteController::showAbout);
    // Object names are "Help" plus the caption without blanks, e.g. "HelpLatestnews", and
    // "HelpHelp" for the default action.
    for (QAction* a : menu->actions()) a->setObjectName(QStringLiteral("Help") + a->text().remove(QLatin1Char(' ')));
}

void SiteController::fillLinks(QGroupBox* links) {
    // The group box must already have a layout; widgets go into it in the order added.
    auto* layout = links->layout();
    const auto add = [this, layout](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Link labels hand their address to openUrl rather than opening it themselves.
            connect(label, &QLabel::linkActivated, this, [this](const QString& address) { m_ctx.openUrl(address); });
        }
        layout->addWidget(w);
    };
    QLabel* home = linkLabel(QStringLiteral("Vantrix Home Page"), qs(SitePage(toStd(site()), kHomePage)), false, 0);
    if (!home->isEnabled()) home->setToolTip(kNoSite);
    add(home);
    add(separator());
    auto* powered = new QLabel(QStringLiteral("<u>Powered by</u>"));
    powered->setEnabled(false);
    add(powered);
    // The outside sites appear once they have a name.
    const QString community = qs(m_ctx.settings.get(keys::WebCommunityName));
    // An empty address shows the name greyed and unlinked.
    if (!community.isEmpty()) add(linkLabel(community, qs(m_ctx.settings.get(keys::WebCommunity)), true, 12));
    add(separator());
    const QString partner = qs(m_ctx.settings.get(keys::WebPartnerName));
    if (!partner.isEmpty()) add(linkLabel(partner, qs(m_ctx.settings.get(keys::WebPartner)), false, 0));
}

void SiteController::showAbout() {
    // One About window at a time; it lives until closed and waits for nothing.
    if (m_about != nullptr) {
        m_about->raise();
        m_about->activateWindow();
        return;
    }
    auto* about = new QDialog(m_ctx.window, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    m_about = about;
    // Closing the dialog deletes it, together with its timer and labels, which are its children.
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setObjectName(QStringLiteral("AboutWindow"));
    about->setWindowTitle(QStringLiteral("About Vantrix"));
    about->setWindowIcon(icons::application());
    auto* v = new QVBoxLayout(about);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel;
    picture->setPixmap(icons::application().pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop);
    top->addWidget(picture);
    auto* title = new QLabel(QStringLiteral("<b style=\"font-size:14pt\">Vantrix %1</b>").arg(qs(m_ctx.version).toHtmlEscaped()));
    title->setObjectName(QStringLiteral("AboutTitle"));
    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    // The line that turns every two seconds.
    auto* line = new QLabel;
    line->setObjectName(QStringLiteral("AboutLine"));
    // Two lines of height keep the dialog steady when a wrapped sentence turns.
    line->setMinimumHeight(line->fontMetrics().height() * 2);
    line->setWordWrap(true);
    texts->addWidget(line);
    top->addLayout(texts, 1);
    v->addLayout(top);
    auto* details = new QLabel(
        QStringLiteral("<p>Build: %1, Qt %2 (running on Qt %3)</p>"
                       "<p>Licence: MIT. Vantrix is free software: use, copy and change it under the terms of "
                       "the MIT licence that comes with it.</p>"
                       "<p>Credits: written by the Vantrix developers, with Qt, SQLite, pugixml, JSON for Modern "
                       "C++, libzip and stb. The art and the sample map previews are drawn for Vantrix. The games "
                       "named are their makers' own.</p>")
            .arg(QStringLiteral(__DATE__), QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion())));
    details->setObjectName(QStringLiteral("AboutDetails"));
    details->setWordWrap(true);
    details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(details);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, about, &QDialog::close);
    v->addWidget(buttons);
    const QStringList lines = {QStringLiteral("A companion for real-time-strategy replays"),
                               QStringLiteral("Replays, player databases, auto-save and search")};
    line->setText(lines[0]);
    auto* turn = new QTimer(about);
    auto shown = std::make_shared<int>(0);
    connect(turn, &QTimer::timeout, line, [line, lines, shown] { line->setText(lines[++*shown % lines.size()]); });
    turn->start(2000);
    // The width stays at 440, and the height follows the laid-out contents.
    about->setFixedSize(440, about->sizeHint().height());
    ShowInFront(*about);
}

}  // namespace vx
