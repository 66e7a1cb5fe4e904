#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace vx {

// The program's UTF-8 text as a QString, and back.
inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string toStd(const QString& s) {
    return s.toStdString();
}

}  // namespace vx
