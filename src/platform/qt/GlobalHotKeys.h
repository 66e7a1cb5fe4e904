#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <map>

namespace vx::platform {

// System-wide hot keys: key combinations that reach the program whichever
// window has the focus. On X11 they are passive grabs on the root window;
// other display servers do not let a program take keys this way.
class GlobalHotKeys final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    enum class Result { Registered, InUse, InvalidKey, Unsupported };

    explicit GlobalHotKeys(QObject* parent = nullptr);
    ~GlobalHotKeys() override;

    // Whether this session allows system-wide keys at all.
    bool available() const;
    // Registers a hot key word (see HotKeyWord) under an id of the caller's.
    Result registerKey(int id, int word);
    // False when the id was not registered or the grab could not be undone.
    bool unregisterKey(int id);
    bool isRegistered(int id) const { return m_keys.count(id) != 0; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void activated(int id);

private:
    struct Grab {
        unsigned keycode = 0;
        unsigned modifiers = 0;
    };
    bool grab(const Grab& g, bool on);

    std::map<int, Grab> m_keys;
};

}  // namespace vx::platform
