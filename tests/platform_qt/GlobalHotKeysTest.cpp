// System-wide hot keys on a real X server (the test runs under Xvfb).
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "platform/qt/GlobalHotKeys.h"
#include "platform/qt/HotKeyWord.h"

namespace vx::platform {

// Qt Test cases run by QTEST_MAIN; the two X tests need a display and skip without one.
class GlobalHotKeysTest : public QObject {
    Q_OBJECT

private slots:
    void wordsAndKeySequences();
    void aRegisteredKeyArrivesFromAnyWindow();
    void aKeyAnotherProgramHoldsIsInUse();
};

void GlobalHotKeysTest::wordsAndKeySequences() {
    struct Case {
        int word;
        QKeySequence sequence;
    };
    // The rows show how words pair with sequences: 32768 plus 'K' goes with Alt+K, and 16384 plus
    // 0x65 with Ctrl on keypad 5.
    const Case cases[] = {
        {24689, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2)},
        {24690, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F3)},
        {32768 + 'K', QKeySequence(Qt::ALT | Qt::Key_K)},
        {16384 + 0x65, QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_5))},
        {0xBD, QKeySequence(Qt::Key_Minus)},
        {0x6D, QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus))},
    };
    for (const Case& c : cases) {
        QCOMPARE(HotKeyWord::toSequence(c.word), c.sequence);
        QCOMPARE(HotKeyWord::fromSequence(c.sequence), std::optional<int>(c.word));
    }
    // 0xFF converts to no sequence, and a key with no word gives nullopt.
    QVERIFY(HotKeyWord::toSequence(0xFF).isEmpty());
    QCOMPARE(HotKeyWord::fromSequence(QKeySequence(Qt::Key_VolumeUp)), std::nullopt);
    // keysymOf turns a word's key code into the X keysym that is grabbed.
    QCOMPARE(HotKeyWord::keysymOf(0x71), std::optional<unsigned long>(XK_F2));
}

void GlobalHotKeysTest::aRegisteredKeyArrivesFromAnyWindow() {
    GlobalHotKeys keys;
    if (!keys.available()) QSKIP("needs an X11 session");
    // A word with no sequence cannot be registered.
    QCOMPARE(keys.registerKey(1, 0xFF), GlobalHotKeys::Result::InvalidKey);
    QCOMPARE(keys.registerKey(1, 24689), GlobalHotKeys::Result::Registered);
    // The spy must exist before the events are sent, or the signal would be missed.
    QSignalSpy spy(&keys, &GlobalHotKeys::activated);

    // Press Ctrl+Shift+F2 as a keyboard would, through a connection of its own.
    Display* other = XOpenDisplay(nullptr);
    QVERIFY(other != nullptr);
    // XTest injects the events at the server, so they reach the root-window grab rather than a
    // window of this program.
    const auto press = [other](KeySym sym, bool down) {
        XTestFakeKeyEvent(other, XKeysymToKeycode(other, sym), down ? True : False, 0);
    };
    for (KeySym s : {XK_Control_L, XK_Shift_L, XK_F2}) press(s, true);
    for (KeySym s : {XK_F2, XK_Shift_L, XK_Control_L}) press(s, false);
    // XSync makes sure the server got every event before the connection is closed.
    XSync(other, False);
    XCloseDisplay(other);
    // QTRY_COMPARE keeps the event loop running until the signal arrives or it times out.
    QTRY_COMPARE(spy.size(), 1);
    // The signal carries the id given at registration.
    QCOMPARE(spy.at(0).at(0).toInt(), 1);

    QVERIFY(keys.unregisterKey(1));
    // After the first unregister the id is unknown, so a second one fails.
    QVERIFY(!keys.unregisterKey(1));
}

void GlobalHotKeysTest::aKeyAnotherProgramHoldsIsInUse() {
    GlobalHotKeys keys;
    if (!keys.available()) QSKIP("needs an X11 session");
    Display* other = XOpenDisplay(nullptr);
    QVERIFY(other != nullptr);
    // The other connection grabs Ctrl+Shift+F3 on the root window first; X lets only one client
    // hold a grab, so registerKey must report InUse.
    XGrabKey(other, XKeysymToKeycode(other, XK_F3), ControlMask | ShiftMask, DefaultRootWindow(other), True,
             GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    QCOMPARE(keys.registerKey(2, 24690), GlobalHotKeys::Result::InUse);
    // A failed registration leaves no entry behind.
    QVERIFY(!keys.isRegistered(2));
    XCloseDisplay(other);  // its grabs go with it
    // Once the other connection's grab is gone, the same key registers.
    QCOMPARE(keys.registerKey(2, 24690), GlobalHotKeys::Result::Registered);
}

}  // namespace vx::platform

QTEST_MAIN(vx::platform::GlobalHotKeysTest)
#include "GlobalHotKeysTest.moc"
