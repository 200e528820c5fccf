#pragma once
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

namespace nt {

// A child widget with the object name tests and the layout refer to it by.
template <class W>
W* named_child(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

template <class W>
W* named_child(QWidget* parent, const char* name, QRect geometry) {
    W* w = named_child<W>(parent, name);
    w->setGeometry(geometry);
    return w;
}

// A face sized in pixels, as the window's layout is.
inline QFont pixel_font(const QString& family, int pixels, bool bold) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

}  // namespace nt
