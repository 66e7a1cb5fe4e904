// A menu's choice counts only when it was made in the open menu: the release
// of the click that opened it chooses nothing and leaves the menu open.
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "uikit/DeliberateChoice.h"

namespace vx {

class DeliberateChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void onlyAChoiceMadeInTheOpenMenuCounts() {
        QMenu menu;
        for (int n = 1; n <= 3; ++n) menu.addAction(QString::number(n));
        DeliberateChoice choice(menu);
        QList<QAction*> chosen;
        connect(&choice, &DeliberateChoice::chosen, this, [&chosen](QAction* a) { chosen << a; });
        QSignalSpy triggered(&menu, &QMenu::triggered);
        QAction* two = menu.actions().at(1);
        auto send = [&menu](QEvent::Type type) {
            if (type == QEvent::KeyPress) {
                QKeyEvent key(type, Qt::Key_Down, Qt::NoModifier);
                return QCoreApplication::sendEvent(&menu, &key);
            }
            QMouseEvent mouse(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            return QCoreApplication::sendEvent(&menu, &mouse);
        };

        // Opened: the release that ends the opening click is kept from the menu.
        emit menu.aboutToShow();
        send(QEvent::MouseButtonRelease);
        QCOMPARE(triggered.size(), 0);
        // Should the menu take an item anyway, nothing is chosen.
        two->trigger();
        QCOMPARE(chosen.size(), 0);

        // A click that begins in the open menu chooses.
        emit menu.aboutToShow();
        send(QEvent::MouseButtonPress);
        two->trigger();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.takeFirst(), two);

        // So does a key pressed in it; each opening starts afresh.
        emit menu.aboutToShow();
        send(QEvent::KeyPress);
        two->trigger();
        QCOMPARE(chosen.size(), 1);
        emit menu.aboutToShow();
        two->trigger();
        QCOMPARE(chosen.size(), 1);
    }
};

}  // namespace vx

QTEST_MAIN(vx::DeliberateChoiceTest)
#include "DeliberateChoiceTest.moc"
