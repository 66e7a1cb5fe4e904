/*
 * Builds the player panel: a notice and reload link above a scroll area of captioned lists.
 * setSections removes every widget above the trailing stretch. It then adds a caption and a
 * fixed-height list for each section, so the whole panel scrolls rather than each list. A click on
 * a row that holds a name emits itemClicked with that name and the row's type. Rows without a name
 * emit nothing. setNotice shows or hides the text and the link together, and both keep their room
 * while hidden.
 */
#include "app/PlayerPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vx {

namespace {

// Gradient start colour of a list's panels (0x00BBGGRR values of the lists).
QColor listColour(int type) {
    // Types 1 and 2 have their own colours. Every other type gets the third one.
    switch (type) {
        case 1:
            return QColor(253, 193, 185);
        case 2:
            return QColor(255, 255, 213);
        default:
            return QColor(187, 255, 187);
    }
}

}  // namespace

PlayerPanel::PlayerPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PlayerPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    m_notice = new QWidget(this);
    m_notice->setObjectName(QStringLiteral("PlayerPanelNotice"));
    auto* noticeLayout = new QVBoxLayout(m_notice);
    noticeLayout->setContentsMargins(0, 0, 0, 0);
    // The notice keeps its room when there is nothing to say, so that the
    // lists below never move between replays.
    auto* notice = new QLabel(m_notice);
    notice->setObjectName(QStringLiteral("PlayerPanelNoticeText"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    // Room for three lines of text is kept, so that a wrapped notice fits.
    notice->setMinimumHeight(notice->fontMetrics().height() * 3);
    m_noticeText = notice;
    // A link rather than a button: in the narrow panel it wraps instead of
    // being cut.
    auto* reload = new QLabel(QStringLiteral("<a href=\"reload\">click here to reload it</a>"), m_notice);
    reload->setObjectName(QStringLiteral("PlayerPanelReload"));
    reload->setAlignment(Qt::AlignCenter);
    reload->setWordWrap(true);
    reload->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(reload, &QLabel::linkActivated, this, &PlayerPanel::reloadClicked);
    noticeLayout->addWidget(notice);
    noticeLayout->addWidget(reload);
    // With retain-size-when-hidden set, the hidden labels still take up their layout space.
    for (QWidget* w : {static_cast<QWidget*>(notice), static_cast<QWidget*>(reload)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
        w->hide();
    }
    m_reload = reload;
    outer->addWidget(m_notice);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    m_list = new QVBoxLayout(content);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(2);
    // The stretch is always the last item. setSections inserts above it, so the lists stay at the
    // top.
    m_list->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // The panel starts with the sections of EmptyPlayerPanel.
    setSections(EmptyPlayerPanel());
}

void PlayerPanel::setSections(const std::vector<PlayerPanelSection>& sections) {
    m_sections = sections;
    // Removes every item except the final stretch. Each widget is deleted together with its layout
    // item.
    while (m_list->count() > 1) {
        QLayoutItem* item = m_list->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const PlayerPanelSection& s = sections[i];
        auto* caption = new QLabel(QString::fromStdString(s.caption));
        caption->setObjectName(QStringLiteral("PlayerPanelCaption%1").arg(i));
        const QColor c = listColour(s.type);
        caption->setStyleSheet(QStringLiteral("QLabel { padding: 2px; font-weight: bold; "
                                              "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                              "stop:0 %1, stop:1 palette(window)); }")
                                   .arg(c.name()));
        // Inserting at count() - 1 keeps the stretch at the bottom, below the new caption.
        m_list->insertWidget(m_list->count() - 1, caption);
        auto* items = new QListWidget;
        items->setObjectName(QStringLiteral("PlayerPanelItems%1").arg(i));
        items->setFrameShape(QFrame::NoFrame);
        items->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (const PlayerPanelItem& it : s.items) {
            auto* row = new QListWidgetItem(QString::fromStdString(it.caption), items);
            // UserRole holds the row's type. UserRole + 1 holds the name, and only name rows get
            // it. That is how the click handler tells names from other rows.
            row->setData(Qt::UserRole, it.type);
            if (it.isName) row->setData(Qt::UserRole + 1, QString::fromStdString(it.caption));
            row->setSizeHint(QSize(0, 15));
        }
        // 15 pixels per row plus 4 pixels. For example, three rows give 49 pixels. With its scroll
        // bar off, each list shows all its rows.
        items->setFixedHeight(static_cast<int>(s.items.size()) * 15 + 4);
        connect(items, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
            const QVariant name = it->data(Qt::UserRole + 1);
            // Rows without a name (no UserRole + 1 data) are ignored.
            if (name.isValid()) emit itemClicked(name.toString(), it->data(Qt::UserRole).toInt());
        });
        m_list->insertWidget(m_list->count() - 1, items);
    }
}

void PlayerPanel::setNotice(const QString& text) {
    m_noticeText->setText(text);
    m_noticeText->setToolTip(text);
    m_noticeText->setVisible(!text.isEmpty());
    m_reload->setVisible(!text.isEmpty());
}

bool PlayerPanel::noticeShown() const {
    // Reports the label's own hidden flag, so this is true even while the panel itself is off
    // screen.
    return !m_noticeText->isHidden();
}

}  // namespace vx
