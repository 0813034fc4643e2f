#pragma once

// Shared helpers of the device-input tests: a cell-operation recorder installed as the canvas's
// input cell calls.

#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace InputTest {

// Records every cell operation the input dispatch runs as "<operation>@<serial>/<location>".
class CellRecorder
{
public:
    QStringList calls;
    bool screenLocked = false;

    static QString where(KXActionCanvasLabel *cell)
    {
        return QStringLiteral("%1/%2").arg(cell->getSerialNumber()).arg(cell->getLocation());
    }

    void install()
    {
        KXActionCanvasWidget::InputCellCalls c;
        c.onKeyDown = [this](KXActionCanvasLabel *cell, bool down) {
            calls << QStringLiteral("look%1@%2").arg(down ? 1 : 0).arg(where(cell));
        };
        c.sendThisPixmap = [this](KXActionCanvasLabel *cell) { calls << QStringLiteral("send@") + where(cell); };
        c.updateThisPixmap = [this](KXActionCanvasLabel *cell) { calls << QStringLiteral("update@") + where(cell); };
        c.performAction = [this](KXActionCanvasLabel *cell, bool down, bool up, int delay,
                                 const QString &custom, int count) {
            calls << QStringLiteral("press(%1,%2,%3,'%4',%5)@%6")
                         .arg(down).arg(up).arg(delay).arg(custom).arg(count).arg(where(cell));
        };
        c.performActionKeyDown = [this](KXActionCanvasLabel *cell) { calls << QStringLiteral("down@") + where(cell); };
        c.performActionKeyUp = [this](KXActionCanvasLabel *cell) { calls << QStringLiteral("up@") + where(cell); };
        c.performActionKnob = [this](KXActionCanvasLabel *cell, KXActionCanvasLabel::KnobActionType type,
                                     bool held, const QString &) {
            calls << QStringLiteral("knob(%1,%2)@%3").arg(int(type)).arg(held).arg(where(cell));
        };
        c.dialUp = [this](KXActionCanvasLabel *cell) { calls << QStringLiteral("dial@") + where(cell); };
        c.sendDeviceCoordinates = [this](KXActionCanvasLabel *cell, const QPoint &p, bool left) {
            calls << QStringLiteral("coords(%1,%2,%3)@%4").arg(p.x()).arg(p.y()).arg(left).arg(where(cell));
        };
        c.isScreenLock = [this] { return screenLocked; };
        KXActionCanvasWidget::setInputCellCalls(c);
    }
    static void uninstall() { KXActionCanvasWidget::setInputCellCalls({}); }
};

} // namespace InputTest
