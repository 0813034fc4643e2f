#include "canvas/kxactioncanvaswidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"

#include "canvas/canvasinputroutes.h"
#include "canvas/canvaswindowservices.h"
#include "canvas/inputlogreading.h"
#include "cell/builtinactionexecutor.h"
#include "cell/cellinputoperations.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_firmwareflags.h"

#include <QComboBox>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QSet>

// Device input: every key, knob, strip and button event of a device arrives in handleKeyEvents.
// The choice of what to do is made by CanvasInput::decide from the event, the device's cells
// and the settings read now; this file only gathers those facts and runs the operations.

namespace {

using ActionKinds::kRoutine;

// The input log lines also go here; off unless turned on (QT_LOGGING_RULES="kexora.input=true").
Q_LOGGING_CATEGORY(inputLog, "kexora.input", QtWarningMsg)

// The view's cells for the dispatch: a place costs nothing to read, the facts of a cell are
// read only for the cells the event touches.
class ViewCells : public CanvasInput::CellSource
{
public:
    ViewCells(const QList<KXActionCanvasLabel *> &cells, CellInputOperations &calls)
        : cells(cells)
        , calls(calls)
    {
    }
    int count() const override { return int(cells.size()); }
    int location(int index) const override { return cells.at(index)->record().getLocation(); }
    CanvasInput::CellFacts facts(int index) const override
    {
        KXActionCanvasLabel *cell = cells.at(index);
        CanvasInput::CellFacts fact;
        fact.location = cell->record().getLocation();
        fact.controller = cell->record().getController();
        fact.actionUUID = cell->record().getActionUUID();
        fact.recordUUID = cell->record().getThisActionUUID();
        fact.hasAction = calls.haveAction(cell);
        fact.pluginAction = !fact.actionUUID.isEmpty() && !BuiltinActionExecutor::isBuiltin(fact.actionUUID);
        if (fact.actionUUID == kRoutine)
            fact.cycleMode = cell->record().getmultiactionCycleModeIndex();
        return fact;
    }

private:
    const QList<KXActionCanvasLabel *> &cells;
    CellInputOperations &calls;
};

} // namespace

bool KXActionCanvasWidget::inputLogRead() const
{
    return KXServices::get<InputLogReading>().isInputLogRead();
}

bool KXActionCanvasWidget::inputScreenLocked() const
{
    return KXServices::get<CanvasWindowServices>().isScreenLock();
}

QPointer<KXDeviceDisplayWidget> KXActionCanvasWidget::viewShowingDevice(KXDevice *tmpDevice) const
{
    // A view whose device is gone matches a null device, as the page commands expect.
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        if (view && view->getCurrentDevice().data() == tmpDevice)
            return view;
    }
    return nullptr;
}

void KXActionCanvasWidget::handleKeyEvents(KXDevice *tmpDevice, int actionLocation, int keyEvent)
{
    if (!tmpDevice)
        return;
    handleKeyEvents(getDeviceWidget(tmpDevice->getCurrentDeviceUUID(), tmpDevice->serialNumber()), tmpDevice,
                    actionLocation, keyEvent);
}

void KXActionCanvasWidget::handleKeyEvents(QPointer<KXDeviceDisplayWidget> view, KXDevice *tmpDevice,
                                           int actionLocation, int keyEvent)
{
    QMutexLocker locker(&inputMutex);
    if (!tmpDevice || !view)
        return;

    const QString model = tmpDevice->getCurrentDeviceUUID();
    const QString serial = tmpDevice->serialNumber();
    const QList<KXActionCanvasLabel *> list = view->getActionCanvasLabelList();
    if (list.isEmpty())
        return;

    CellInputOperations &calls = KXServices::get<CellInputOperations>();
    // Only the cells the event touches have their facts gathered.
    const ViewCells source(list, calls);

    // Only what the device's route needs is read; settings are read afresh for every event.
    CanvasInput::Event event;
    event.modelKey = model;
    event.code = actionLocation;
    event.value = keyEvent;
    event.screenLocked = inputScreenLocked();
    event.touchSlide = touchSlideEnabled;
    event.touchClick = touchClickEnabled;
    event.hasOsComboBox = !keyboardOsComboBox.isNull();
    const bool logRead = inputLogRead();
    event.logWanted = logRead || inputLog().isDebugEnabled();
    switch (CanvasInput::routeFor(model)) {
    case CanvasInput::Route::KeyMap:
        if (CanvasInput::isBajem90Button(model, actionLocation, keyEvent))
            event.bajem90Toggle = Utilities::getBajem90ToggleSwitch();
        break;
    case CanvasInput::Route::Zatrek77:
    case CanvasInput::Route::TouchStrip:
        if (CanvasInput::readsStripSettings(actionLocation)) {
            event.stripMode = Utilities::isTouchBarMode(model, serial);
            event.slideSwitchMode = Utilities::getSlideSwitchMode(serial);
        }
        break;
    case CanvasInput::Route::Tonfov62: {
        // The shared entry stays for the readers that know only it; the device's own flag
        // comes first, so two keypads with different firmware each keep their own keys.
        const QString sharedKey = Utilities::tonfovFirmwareKey();
        if (!Utilities::Dev_firmware_Ver.contains(sharedKey))
            Utilities::Dev_firmware_Ver.insert(sharedKey, false);
        event.newerFirmware = Utilities::Dev_firmware_Ver.deviceFlag(model, serial, sharedKey);
        break;
    }
    default: break;
    }

    const QList<CanvasInput::Op> ops = CanvasInput::decide(event, source);
    if (ops.isEmpty())
        return;

    // A cell's action may take a while and may change pages, so the cells the steps name are
    // held weakly and checked again before each step.
    QList<QPointer<KXActionCanvasLabel>> cells(list.size());
    for (const CanvasInput::Op &op : ops) {
        if (op.cell >= 0 && op.cell < list.size())
            cells[op.cell] = list.at(op.cell);
    }
    const QPointer<KXDevice> device(tmpDevice);
    for (const CanvasInput::Op &op : ops) {
        KXActionCanvasLabel *cell = op.cell >= 0 ? cells.at(op.cell).data() : nullptr;
        if (op.cell >= 0 && !cell)
            continue;
        using K = CanvasInput::OpKind;
        switch (op.kind) {
        case K::Log: {
            const QString line = LanguageUtilities::instance()->isChineseInterface()
                                     ? op.text
                                     : CanvasInput::englishLogLine(op.text);
            qCDebug(inputLog).noquote() << line;
            if (logRead)
                emit sigPrintLog(line);
            break;
        }
        case K::PressedLook: calls.onKeyDown(cell, op.arg == 1); break;
        case K::SendPixmap: calls.sendThisPixmap(cell); break;
        case K::UpdatePixmap: calls.updateThisPixmap(cell); break;
        case K::CompletePress: calls.performAction(cell, true, true, 50, QString(), -1); break;
        case K::KeyDown: calls.performActionKeyDown(cell); break;
        case K::KeyUp: calls.performActionKeyUp(cell); break;
        case K::KnobPress: calls.performActionKnob(cell, KXActionCanvasLabel::KnobPress, op.arg == 1, QString()); break;
        case K::KnobTurn:
            calls.performActionKnob(cell,
                                    op.arg == 1 ? KXActionCanvasLabel::KnobTurnIncrease
                                                : KXActionCanvasLabel::KnobTurnDecrease,
                                    false, QString());
            break;
        case K::DialUp: calls.dialUp(cell); break;
        case K::PreviousProfile: emit sigSwitchToPreviousProfile(model, serial); break;
        case K::DefaultProfile: emit sigSwitchToDefaultProfile(model, serial); break;
        case K::NextProfile: emit sigSwitchToNextProfile(model, serial); break;
        case K::PreviousPage:
            if (device && view)
                view->gotoPreviousPage();
            break;
        case K::NextPage:
            if (device && view)
                view->gotoNextPage();
            break;
        case K::GotoPage:
            if (device && view)
                view->gotoPage(op.arg);
            break;
        case K::ChangeMode:
            if (device && view)
                view->changeMode(op.arg);
            break;
        case K::RestartScreenOff:
            if (device && (op.arg == 0 || view))
                device->setScreenOffTimeout(-1);
            break;
        case K::CellPreviousPage: emit cell->runner().sigPreviousPage(); break;
        case K::CellNextPage: emit cell->runner().sigNextPage(); break;
        case K::ChangeDisplayMode:
            if (view)
                view->changeDisplayMode(op.arg, 255);
            break;
        case K::OsComboIndex:
            if (keyboardOsComboBox)
                keyboardOsComboBox->setCurrentIndex(op.arg);
            break;
        case K::SetStripMode:
            if (view)
                view->changeZatrek77ProTouchbarMode(op.arg == 1);
            break;
        case K::StripScroll:
        case K::StripRecordX:
        case K::StripItemDown:
        case K::StripItemUp: {
            KXActionTouchBarWidget *strip = view ? view->getTouchBarWidget() : nullptr;
            if (!strip)
                break;
            if (op.kind == K::StripScroll)
                strip->setCoreX(op.arg);
            else if (op.kind == K::StripRecordX)
                strip->getTouchbarLoactionFromX(op.arg);
            else if (op.kind == K::StripItemDown)
                strip->performActionKeyDownItem(strip->getTouchbarLoactionFromX(op.arg));
            else
                strip->performActionKeyUpItem(strip->getTouchbarLoactionFromX(op.arg));
            break;
        }
        }
    }
}

bool KXActionCanvasWidget::handleKeyEventsThread()
{
    return false;
}

void KXActionCanvasWidget::gotoPreviousPage(KXDevice *tmpDevice)
{
    if (const QPointer<KXDeviceDisplayWidget> view = viewShowingDevice(tmpDevice))
        view->gotoPreviousPage();
}

void KXActionCanvasWidget::gotoNextPage(KXDevice *tmpDevice)
{
    if (const QPointer<KXDeviceDisplayWidget> view = viewShowingDevice(tmpDevice))
        view->gotoNextPage();
}

void KXActionCanvasWidget::gotoPage(KXDevice *tmpDevice, int page)
{
    if (const QPointer<KXDeviceDisplayWidget> view = viewShowingDevice(tmpDevice))
        view->gotoPage(page);
}

void KXActionCanvasWidget::AcKeyDown(const QPoint &point, bool left)
{
    // The contexts of the plugins that show a full-screen image now; leaving full-screen mode
    // removes a context, so touches stop reaching that plugin.
    QSet<QString> contexts;
    for (const QString &context : std::as_const(fullScreenContexts))
        contexts.insert(context);
    if (contexts.isEmpty())
        return;
    // Every device's cells count: the plugin that shows the image decides what a touch means.
    CellInputOperations &calls = KXServices::get<CellInputOperations>();
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (contexts.contains(cell->record().getContext()))
            calls.sendDeviceCoordinates(cell, point, left);
    }
}

void KXActionCanvasWidget::AcKeyUp(const QPoint &point, bool left)
{
    AcKeyDown(point, left);
}

bool KXActionCanvasWidget::IshandleYiflan8ProSignal(int code, int /*value*/)
{
    const int letter = code & 0xFF;
    return letter == 'W' || letter == 'M';
}

void KXActionCanvasWidget::handleYiflan8ProSignal(int code, int value)
{
    if (!IshandleYiflan8ProSignal(code, value))
        return;
    const QPointer<KXDeviceDisplayWidget> view = currentDisplayWidget;
    if (!view)
        return;
    const bool windows = (code & 0xFF) == 'W';
    // Lighting brightness, mode and speed come packed in the value's three low bytes.
    view->setReportedKeyboardValues(value, windows);
    view->UpDateSettingSkinCap();
    view->ControlqWincMac(windows);
}
