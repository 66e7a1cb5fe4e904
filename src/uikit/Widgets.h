#pragma once

#include <QCheckBox>
#include <QString>

namespace vx {

// A widget with its objectName: the control's name in the settings file and
// the handle tests find it by.
template <typename T>
T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A named check box with its caption.
inline QCheckBox* checkBox(const char* text, const char* name) {
    return named(new QCheckBox(QString::fromUtf8(text)), name);
}

}  // namespace vx
