/*
 * Shows the engine's log in a read-only, unwrapped text box and the saved count on an eight-digit
 * LCD. setLines replaces the whole log, while append adds one line. setCounter jumps the display
 * and rollCounterTo animates it, and both keep m_count as the target value.
 */
#include "autosave/ui/EngineLogPage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "uikit/QtText.h"
#include "uikit/Widgets.h"

namespace vx {

EngineLogPage::EngineLogPage(QWidget* parent)
    : QWidget(parent), m_log(named(new QPlainTextEdit, "EngineLog")), m_odometer(named(new QLCDNumber(8), "SavedCounter")) {
    auto* v = new QVBoxLayout(this);
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    v->addWidget(m_log, 1);
    auto* stats = named(new QGroupBox(QStringLiteral("Statistics")), "StatisticsBox");
    auto* h = new QHBoxLayout(stats);
    h->addWidget(new QLabel(QStringLiteral("Replays Saved")));
    m_odometer->setSegmentStyle(QLCDNumber::Flat);
    m_odometer->setMinimumSize(160, 34);
    h->addWidget(m_odometer);
    h->addStretch();
    v->addWidget(stats);
}

void EngineLogPage::setLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& l : lines) text << qs(l);
    m_log->setPlainText(text.join(QLatin1Char('\n')));
}

void EngineLogPage::append(const std::string& line) {
    m_log->appendPlainText(qs(line));
}

QString EngineLogPage::text() const {
    return m_log->toPlainText();
}

void EngineLogPage::setCounter(int saved) {
    m_count = saved;
    m_odometer->display(saved);
}

void EngineLogPage::rollCounterTo(int saved) {
    // Each roll animates from the last target to the new one over 400 ms, for example 5 to 8 shows
    // 5, 6, 7 and 8, and then deletes itself.
    auto* roll = new QVariantAnimation(this);
    roll->setStartValue(m_count);
    roll->setEndValue(saved);
    roll->setDuration(400);
    connect(roll, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { m_odometer->display(v.toInt()); });
    // m_count takes the target at once, so counter() and any following roll start from it rather
    // than from the value currently shown.
    m_count = saved;
    roll->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace vx
