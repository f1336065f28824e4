// Snapshots of controls: each control's widget carries the control in its
// "kelvaroControl" property.
#include "tests/support/Snapshot.h"

#include <QApplication>
#include <QWidget>

QWidget* WidgetOf(TControl* control) {
    // The property holds the control's address as an integer, so the search compares numbers and
    // never reads through the pointer. Widgets without the property are passed over.
    const quintptr key = reinterpret_cast<quintptr>(control);
    for (QWidget* w : QApplication::allWidgets()) {
        QVariant v = w->property("kelvaroControl");
        if (v.isValid() && v.value<quintptr>() == key) return w;
    }
    return nullptr;
}

QImage Snapshot(TControl* control) {
    QWidget* w = WidgetOf(control);
    // A control without a widget gives a null image, so check isNull() before reading pixels.
    return w ? w->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

TColor PixelAt(const QImage& image, int x, int y) {
    QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}
