/*
 * Builds the Qt page for one plug-in: a fixed-height header band with the caption, a stretch, and
 * a fixed-height status band at the bottom. The first call to setDescription swaps the stretch for
 * a description label. Plug-in texts are shown as plain text with their line breaks normalized,
 * and status colours arrive in the interface's 0x00BBGGRR form.
 */
#include "plugins/ui/PluginPageWidget.h"

#include <QColor>
#include <QLabel>
#include <QVBoxLayout>

namespace vx {

namespace {

constexpr int kBandHeight = 40;
constexpr std::uint32_t kGrey = 8421504;

// Red is the low byte; for example, 0x000000FF gives pure red and 0x00FF0000 pure blue.
QColor colourOf(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

// Plain text format keeps any markup in plug-in strings from being interpreted.
QLabel* plainLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(5);
    return label;
}

void paintText(QLabel* label, std::uint32_t bgr) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colourOf(bgr));
    label->setPalette(p);
}

}  // namespace

PluginPageWidget::PluginPageWidget(int number, const QString& caption, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PluginPage%1").arg(number));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_header = plainLabel(this, "PluginHeader");
    m_header->setFixedHeight(kBandHeight);
    m_header->setText(plainText(caption));
    m_header->setAutoFillBackground(true);
    m_header->setStyleSheet(QStringLiteral(
        "QLabel#PluginHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 palette(highlight), "
        "stop:1 palette(window)); color: palette(highlighted-text); font-weight: bold; }"));
    m_status = plainLabel(this, "PluginStatus");
    m_status->setFixedHeight(kBandHeight);
    paintText(m_status, kGrey);
    // The order header, stretch, status is what setDescription relies on: it expects the stretch
    // at item 1.
    v->addWidget(m_header);
    v->addStretch(1);
    v->addWidget(m_status);
}

QString PluginPageWidget::plainText(const QString& pluginText) {
    QString t = pluginText;
    // "\r\n" is replaced before a lone "\r", so a Windows line end becomes one line break, not
    // two.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

void PluginPageWidget::setDescription(const QString& text) {
    if (m_description == nullptr) {
        m_description = plainLabel(this, "PluginDescription");
        paintText(m_description, kGrey);
        auto* v = static_cast<QVBoxLayout*>(layout());
        // In place of the stretch between the header and the status line.
        delete v->takeAt(1);
        v->insertWidget(1, m_description, 1);
    }
    m_description->setText(plainText(text));
}

void PluginPageWidget::setStatus(const QString& text, std::uint32_t colourBgr) {
    m_status->setText(plainText(text));
    paintText(m_status, colourBgr);
    // repaint draws at once instead of scheduling, so the new status is drawn before control
    // returns to the event loop.
    m_status->repaint();
}

}  // namespace vx
