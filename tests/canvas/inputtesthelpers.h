#pragma once

// Shared helpers of the device-input tests: a stand-in for the cells' answers to device input,
// provided over the program's, which also plays the window's screen lock.

#include "kxcellservicesstandin.h"
#include "kxwindowservicesquiet.h"

#include "canvas/canvaswindowservices.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/cellinputoperations.h"
#include "cell/kxactioncanvaslabel.h"

#include <QPointer>
#include <QString>
#include <QStringList>

namespace InputTest {

// Cells that are asked everything and do nothing; a test overrides the operations it watches.
class QuietCells : public CellInputOperations
{
public:
    void onKeyDown(KXActionCanvasLabel *, bool) override {}
    void sendThisPixmap(KXActionCanvasLabel *) override {}
    void updateThisPixmap(KXActionCanvasLabel *) override {}
    void performAction(KXActionCanvasLabel *, bool, bool, int, const QString &, int) override {}
    void performActionKeyDown(KXActionCanvasLabel *) override {}
    void performActionKeyUp(KXActionCanvasLabel *) override {}
    void performActionKnob(KXActionCanvasLabel *, KnobActionType, bool, const QString &) override {}
    void dialUp(KXActionCanvasLabel *) override {}
    bool haveAction(KXActionCanvasLabel *cell) override { return !cell->record().getActionData().UUID.isEmpty(); }
    void sendDeviceCoordinates(KXActionCanvasLabel *, const QPoint &, bool) override {}
};

// A window whose screen lock the test sets; it has no profile panel and no backgrounds.
class WindowStandIn : public CanvasWindowServices
{
public:
    bool screenLocked = false;
    // How many events were turned away by the lock, so a test knows they were handled.
    mutable int lockedAnswers = 0;
    bool isScreenLock() const override
    {
        if (screenLocked)
            ++lockedAnswers;
        return screenLocked;
    }
    void importDefaultProfiles(const QString &, const QString &) override {}
    int currentProfileEntryPosition() override { return -1; }
    void clickCurrentProfileEntry() override {}
    void upDateBackGroundUI(KXDeviceDisplayWidget *) override {}
    void upDateBackGroundVedio(KXDeviceDisplayWidget *) override {}
    void restartBackgroundVideo(KXDeviceDisplayWidget *) override {}
};

// Records every cell operation the input dispatch runs as "<operation>@<serial>/<location>".
class CellRecorder : public CellInputOperations, public WindowStandIn
{
public:
    QStringList calls;

    CellRecorder() = default;
    CellRecorder(const CellRecorder &) = delete;
    CellRecorder &operator=(const CellRecorder &) = delete;

    static QString where(const KXCellRecord &record)
    {
        return QStringLiteral("%1/%2").arg(record.getSerialNumber()).arg(record.getLocation());
    }

    void reset()
    {
        calls.clear();
        screenLocked = false;
        lockedAnswers = 0;
    }
    void install() { KXServices::provide<CellInputOperations>(this); }
    static void uninstall() { KXCellServicesStandIn::provideInstead<CellInputOperations>(); }

    // What the cells are asked.
    void onKeyDown(KXActionCanvasLabel *cell, bool down) override
    {
        calls << QStringLiteral("look%1@%2").arg(down ? 1 : 0).arg(where(cell->record()));
    }
    void sendThisPixmap(KXActionCanvasLabel *cell) override
    {
        calls << QStringLiteral("send@") + where(cell->record());
    }
    void updateThisPixmap(KXActionCanvasLabel *cell) override
    {
        calls << QStringLiteral("update@") + where(cell->record());
    }
    void performAction(KXActionCanvasLabel *cell, bool down, bool up, int delay, const QString &custom,
                       int count) override
    {
        calls << QStringLiteral("press(%1,%2,%3,'%4',%5)@%6")
                     .arg(down)
                     .arg(up)
                     .arg(delay)
                     .arg(custom)
                     .arg(count)
                     .arg(where(cell->record()));
    }
    void performActionKeyDown(KXActionCanvasLabel *cell) override
    {
        calls << QStringLiteral("down@") + where(cell->record());
    }
    void performActionKeyUp(KXActionCanvasLabel *cell) override
    {
        calls << QStringLiteral("up@") + where(cell->record());
    }
    void performActionKnob(KXActionCanvasLabel *cell, KnobActionType type, bool held, const QString &) override
    {
        calls << QStringLiteral("knob(%1,%2)@%3").arg(int(type)).arg(held).arg(where(cell->record()));
    }
    void dialUp(KXActionCanvasLabel *cell) override { calls << QStringLiteral("dial@") + where(cell->record()); }
    bool haveAction(KXActionCanvasLabel *cell) override { return !cell->record().getActionData().UUID.isEmpty(); }
    void sendDeviceCoordinates(KXActionCanvasLabel *cell, const QPoint &p, bool left) override
    {
        calls << QStringLiteral("coords(%1,%2,%3)@%4").arg(p.x()).arg(p.y()).arg(left).arg(where(cell->record()));
    }
};

} // namespace InputTest
