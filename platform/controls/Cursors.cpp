// Cursors: the layouts' cursor identifiers and the Qt cursor of each.
#include "platform/controls/QtControls.h"

#include <QCursor>

#include <utility>

namespace {

// Connects cursor numbers to the outside in two independent ways. While the program's static
// objects are initialised, the lambda hands each identifier and its number to
// RegisterIntegerIdent; the bool exists only to make that run. Later, QtCursorOf turns a number
// into a Qt cursor by a plain switch, without consulting the registered names.
const bool cursorIdents = [] {
    const std::pair<const char*, TCursor> names[] = {
        {"crDefault", crDefault},     {"crNone", crNone},         {"crArrow", crArrow},
        {"crCross", crCross},         {"crIBeam", crIBeam},       {"crSizeNESW", crSizeNESW},
        {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE}, {"crSizeWE", crSizeWE},
        {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},
        {"crNoDrop", crNoDrop},       {"crHSplit", crHSplit},     {"crVSplit", crVSplit},
        {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},   {"crNo", crNo},
        {"crAppStart", crAppStart},   {"crHelp", crHelp},         {"crHandPoint", crHandPoint},
        {"crSizeAll", crSizeAll},
    };
    // A new cursor constant needs a row in this table to be known by name, and a case in
    // QtCursorOf unless the arrow will do.
    for (auto& [n, v] : names) RegisterIntegerIdent(n, v);
    return true;
}();

}  // namespace

// Several numbers share one Qt shape, so the mapping cannot be reversed: crSizeNS (-7) and
// crVSplit (-15) both give SizeVerCursor.
QCursor QtCursorOf(TCursor c) {
    switch (c) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS:
    case crVSplit: return QCursor(Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE:
    case crHSplit: return QCursor(Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
    case crSQLWait: return QCursor(Qt::WaitCursor);
    case crDrag:
    case crMultiDrag: return QCursor(Qt::DragMoveCursor);
    case crNoDrop:
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    // crDefault, crArrow and any number without a case end here.
    default: return QCursor(Qt::ArrowCursor);
    }
}
