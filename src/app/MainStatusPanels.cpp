/*
 * Builds the status bar's panels as elided labels, one per StatusPanel index, and places a "Rate
 * it" menu button right after the rating panel. The object filters the labels' events and reports
 * a mouse release on any of them through clicked. A message shown through showMessage clears
 * itself after a timeout that each new message restarts.
 */
#include "app/MainStatusPanels.h"

#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "uikit/ElidedLabel.h"

namespace vx {

namespace {
// 5 s before a message clears; setMessageTimeout can change it.
constexpr int kStatusClearMs = 5000;
}  // namespace

MainStatusPanels::MainStatusPanels(QStatusBar* bar) : QObject(bar) {
    m_clear = new QTimer(this);
    m_clear->setObjectName(QStringLiteral("StatusClearTimer"));
    m_clear->setSingleShot(true);
    m_clear->setInterval(kStatusClearMs);
    // Only the message panel is cleared; every other panel keeps its text.
    connect(m_clear, &QTimer::timeout, this, [this] { panel(StatusPanel::Message)->clear(); });
    // Widths by panel index; 0 sets no width limits, so that label sizes itself.
    static constexpr int kWidths[kStatusPanels] = {100, 188, 124, 130, 0, 20, 20, 20, 20};
    for (int i = 0; i < kStatusPanels; ++i) {
        // Texts end in "…" (whole in the tooltip) rather than push the others.
        auto* label = new ElidedLabel(bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->installEventFilter(this);
        // Each panel asks for its width and gives it up down to a few letters
        // when the window is narrow.
        if (kWidths[i] > 0) {
            // The minimum is the width capped at 40 and the maximum is twice the width, at least
            // 40. So 188 gives 40 to 376, and 20 gives 20 to 40.
            label->setPreferredWidth(kWidths[i]);
            label->setMinimumWidth(std::min(kWidths[i], 40));
            label->setMaximumWidth(std::max(kWidths[i] * 2, 40));
        }
        // The message panel alone gets stretch 1 and takes whatever space the other panels leave.
        bar->addWidget(label, i == static_cast<int>(StatusPanel::Message) ? 1 : 0);
        m_panels[static_cast<std::size_t>(i)] = label;
        if (i == static_cast<int>(StatusPanel::Rating)) {
            // "Rate it" sits next to the rating panel.
            m_rate = new QToolButton(bar);
            m_rate->setObjectName(QStringLiteral("RateIt"));
            m_rate->setText(QStringLiteral("Rate it"));
            m_rate->setPopupMode(QToolButton::InstantPopup);
            m_rateMenu = new QMenu(m_rate);
            m_rateMenu->setObjectName(QStringLiteral("RateMenu"));
            // The action group makes the ten ratings exclusive, so checking one unchecks the rest.
            // Each action carries its number, 1 to 10, as data.
            auto* group = new QActionGroup(m_rateMenu);
            for (int n = 1; n <= 10; ++n) {
                QAction* a = m_rateMenu->addAction(QString::number(n));
                a->setCheckable(true);
                a->setData(n);
                group->addAction(a);
            }
            m_rate->setMenu(m_rateMenu);
            bar->addWidget(m_rate);
        }
    }
    panel(StatusPanel::Rating)->setText(QStringLiteral("Rate:"));
}

void MainStatusPanels::showMessage(const QString& text) {
    panel(StatusPanel::Message)->setText(text);
    // Restarting on each message means the clear comes a full timeout after the latest one.
    m_clear->start();
}

void MainStatusPanels::setMessageTimeout(int ms) {
    m_clear->setInterval(ms);
}

QString MainStatusPanels::message() const {
    return panel(StatusPanel::Message)->text();
}

bool MainStatusPanels::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < kStatusPanels; ++i) {
            // The label is found by comparing it with each stored panel, and its index becomes the
            // StatusPanel value.
            if (watched == m_panels[static_cast<std::size_t>(i)]) emit clicked(static_cast<StatusPanel>(i));
        }
    }
    // The event is passed on rather than consumed, so the labels still handle their own clicks.
    return QObject::eventFilter(watched, event);
}

}  // namespace vx
