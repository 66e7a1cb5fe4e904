#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLCDNumber;
class QPlainTextEdit;

namespace vx {

// The engine window's "Information": the engine's log and the count of
// replays it saved, which rolls up like an odometer.
class EngineLogPage final : public QWidget {
    Q_OBJECT

public:
    explicit EngineLogPage(QWidget* parent = nullptr);

    void setLines(const std::vector<std::string>& lines);
    void append(const std::string& line);
    QString text() const;
    // At once (start-up), or rolling up to it (a save).
    void setCounter(int saved);
    void rollCounterTo(int saved);
    int counter() const { return m_count; }

private:
    QPlainTextEdit* m_log;
    QLCDNumber* m_odometer;
    int m_count = 0;
};

}  // namespace vx
