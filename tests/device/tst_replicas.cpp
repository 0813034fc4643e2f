/*
 * Builds the on-screen replicas of many keypad and keyboard models and checks their cells, mode
 * controls and stored choices, in several tests against an open virtual keypad. The usual path is
 * to register a pad under a serial number, construct a view with the same model and serial, call
 * initWidget() to build the replica and then open the device on the pad. Tests that look at no
 * packets leave the pad out. User settings, the profile manager and the virtual keypads outlive a
 * single view, so init() brings them back to a known state before each test.
 */
#include "kxtestenv.h"
#include "kxkeyboardsettingsstandin.h"

#include "devicetesthelpers.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/devicepacket.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "device/kxknobbackground.h"
#include "device/kxlightknolabel.h"
#include "devicemodel/replicalayout.h"
#include "devicemodel/utilities_keylayout.h"
#include "devicemodel/utilities_packet.h"
#include "profile/kxprofilemanager.h"
#include "device/kxdevicebackgrounddisplaywidget.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

using DeviceTest::VirtualPad;

namespace {

// Names a profile of the "replicas" fixture directory. It can only be loaded after that directory
// has been copied into the user's profile path, because init() resets the user data before each
// test.
const QString kFixtureId = QStringLiteral("RPLC0000-AAAA-BBBB-CCCC-DDDDDDDDDDDD.kxProfile");

// The view with its replica's members in reach.
class ViewProbe : public KXDeviceDisplayWidget
{
public:
    using KXDeviceDisplayWidget::deviceCheckTimer;
    using KXDeviceDisplayWidget::directionLeftButton;
    using KXDeviceDisplayWidget::directionRightButton;
    using KXDeviceDisplayWidget::keyboardKeyArea;
    using KXDeviceDisplayWidget::keyboardLayoutIndex;
    using KXDeviceDisplayWidget::keyboardPictureButton;
    using KXDeviceDisplayWidget::keyboardPictureLabel;
    using KXDeviceDisplayWidget::knobModeButton;
    using KXDeviceDisplayWidget::knobScreenStrip;
    using KXDeviceDisplayWidget::KXDeviceDisplayWidget;
    using KXDeviceDisplayWidget::noUseDeviceButton;
    using KXDeviceDisplayWidget::slidePagesButton;
    using KXDeviceDisplayWidget::slideScenesButton;
    using KXDeviceDisplayWidget::stripLeftArrow;
    using KXDeviceDisplayWidget::stripRightArrow;
    using KXDeviceDisplayWidget::touchbarModeButton;
};

// Opens the view's device on its virtual keypad the way the canvas does.
bool openOnPad(KXDeviceDisplayWidget &view, const QString &modelKey, const QString &serial)
{
    // The two ids, the HID usage and the serial number together select the pad, so the view must
    // be given the same model and serial that the pad was added with.
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
    const Utilities::HidUsage hid = Utilities::hidUsageOf(modelKey);
    const QPointer<KXDevice> device = view.openDevice(qint32(ids.first), qint32(ids.second), serial, hid.usagePage,
                                                      hid.usage, quint8(hid.reportId));
    // openDevice() may hand back nothing, so the pointer is tested before the device is asked. A
    // device that exists but did not open counts as a failure too.
    return device && device->isHidDeviceOpen();
}

// The view's cells without the hidden cell the constructor adds for interactive backgrounds.
QList<KXActionCanvasLabel *> replicaCells(const KXDeviceDisplayWidget &view)
{
    // This is a local copy of the list, so taking the first entry out below does not change the
    // view's own cells.
    QList<KXActionCanvasLabel *> cells = view.getGridCells();
    // The extra cell is recognised by its controller name and only looked for at the front. With
    // it gone, index i in the result matches index i in the plan's cells, which the comparison in
    // builtFromThePlan() relies on.
    if (!cells.isEmpty() && cells.first()->record().getController() == QLatin1String("Feflev961"))
        cells.removeFirst();
    return cells;
}

// Gives the text form that action records use for their place, so the result can be looked up
// directly among a page's records. A point with x 2 and y 1 becomes "2,1", and a location whose
// point is (-1, -1) becomes "-1,-1".
QString coordinatesOf(const QString &modelKey, int location)
{
    const QPoint p = Utilities::getCoordinatesByLocation(modelKey, location);
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// The search starts at the parent, so a widget of the named class is not its own ancestor.
// inherits() follows the meta-object chain, so an ancestor of a derived class counts as well.
bool hasAncestor(QWidget *widget, const char *className)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (w->inherits(className))
            return true;
    }
    return false;
}

} // namespace

// Qt Test runs init() and cleanup() around each data row and not just around each function, so one
// model's row cannot see what another row stored or registered.
class TestReplicas : public QObject
{
    Q_OBJECT

    // Keyboard views read the settings' keyboard system; these tests keep none.
    KXKeyboardSettingsStandIn keyboardSettings;
private slots:
    // Stored strip modes, slide choices and directions would otherwise leak into later tests,
    // several of which depend on a serial number with nothing stored for it.
    void init()
    {
        KXTest::resetUserData();
        KXProfileManager::release();
        KXVirtualDevices::clear();
    }

    // Views and pads that are locals of a test function are already destroyed when this runs. Qt
    // Test calls it after a failed test as well, so a pad left behind by an early return is still
    // removed.
    void cleanup()
    {
        KXVirtualDevices::clear();
        KXProfileManager::release();
    }

    // Each kind of replica built for a virtual keypad: its cells, in list order, are those of the
    // model's plan, carry the view's device and serial number, sit where the plan puts them, and
    // take the actions of a page at their coordinates.
    void builtFromThePlan_data()
    {
        // The cell count is written out for each row instead of being taken from the plan. If the
        // plan and the view both lost the same cell they would still agree with each other, but
        // not with this number.
        QTest::addColumn<QString>("modelKey");
        QTest::addColumn<int>("cellCount");
        QTest::newRow("key grid") << "Kexora[Xustor338]" << 15;
        QTest::newRow("key grid with extra keys") << "Kvegev534V3" << 18;
        QTest::newRow("screens right") << "Kexora[Xustor338S]" << 18;
        QTest::newRow("screens left") << "Vavral471-1" << 18;
        QTest::newRow("screens above") << "Trobex-47" << 18;
        QTest::newRow("six keys") << "Vubril-233" << 6;
        QTest::newRow("five by three") << "Kexora[Nuvram142]" << 15;
        QTest::newRow("small grid") << "Bajem90Mini" << 6;
        QTest::newRow("screen behind keys") << "Bajem90" << 32;
        QTest::newRow("screen behind keys, family 10") << "ZETOLBajem90" << 32;
        QTest::newRow("screen behind keys with knobs") << "Feflev961" << 18;
        QTest::newRow("knobs, three rows") << "Kvasal-Krezek7" << 12;
        QTest::newRow("knobs, scene buttons") << "Krezek7-R" << 9;
        QTest::newRow("knob strip and key caps") << "Kvasal-Mequal71" << 18;
        QTest::newRow("knob screens") << "Drijom_52" << 14;
        QTest::newRow("touch strip") << "Zatrek77Pro" << 14;
        QTest::newRow("knob screens without strip") << "Kvasal-Zatrek77" << 14;
        QTest::newRow("screen modes") << "Vipel107V3" << 12;
        QTest::newRow("screen modes, family 13") << "Kepov373" << 12;
        QTest::newRow("keyboard") << "Yiflan8Pro" << 9;
        QTest::newRow("keyboard board") << "XUDRAK" << 65;
        QTest::newRow("scene buttons") << "Kvasal-Vralo88" << 25;
    }

    // The replica is built first and the device opened afterwards, so the cells checked below must
    // already know the view's device and serial number or learn them on opening.
    void builtFromThePlan()
    {
        QFETCH(QString, modelKey);
        QFETCH(int, cellCount);
        const QString serial = QStringLiteral("RP1");
        const VirtualPad pad = VirtualPad::add(modelKey, serial);
        QVERIFY(pad.pad);

        ViewProbe view(modelKey, serial);
        view.initWidget(modelKey, 2);
        QVERIFY(openOnPad(view, modelKey, serial));

        // The plan is worked out again here from the model key alone, independently of the view,
        // and then serves as the expected value for each cell.
        const ReplicaLayout::Plan plan = ReplicaLayout::plan(modelKey);
        const QList<KXActionCanvasLabel *> cells = replicaCells(view);
        QCOMPARE(cells.size(), cellCount);
        QCOMPARE(cells.size(), plan.cells.size());
        QVERIFY(plan.cells.size() > 0);
        // List order matters: cell i is held against planned cell i, so two swapped cells fail on
        // their location even if the set of cells is right.
        for (int i = 0; i < cells.size(); ++i) {
            KXActionCanvasLabel *cell = cells.at(i);
            const ReplicaLayout::PlannedCell &planned = plan.cells.at(i);
            QCOMPARE(cell->record().getLocation(), planned.location);
            QCOMPARE(cell->record().getController(), planned.controller);
            // Minimum and maximum are both the planned size, which fixes the cell so that a layout
            // can neither stretch nor squeeze it.
            QCOMPARE(cell->minimumSize(), planned.size);
            QCOMPARE(cell->maximumSize(), planned.size);
            QCOMPARE(cell->record().getCurrentDevice(), view.getCurrentDevice().data());
            QCOMPARE(cell->record().getSerialNumber(), serial);
            QVERIFY(view.isAncestorOf(cell));
            // Comparing the two truth values catches both errors: a cell that should send its
            // picture but does not, and one that sends although the plan says it should not.
            QCOMPARE(cell->picture().getActionSendImageState() == KXCellPicture::SendImageOn, planned.sendsImage);
            // A knob cell may sit at some depth inside its background, so the whole chain of
            // parents is searched. The index in the failure message tells which cell of the row is
            // misplaced.
            if (planned.group == ReplicaLayout::Group::Knob)
                QVERIFY2(hasAncestor(cell, "KXKnobBackground"), qPrintable(QString::number(i)));
            // Cells of these groups live in a panel of their own. Being a descendant of the view,
            // as checked above, is not enough for them; the view must not be their direct parent.
            if (planned.group == ReplicaLayout::Group::ScreenPanel || planned.group == ReplicaLayout::Group::KnobStrip
                || planned.group == ReplicaLayout::Group::LeftPanel)
                QVERIFY(cell->parentWidget() != &view);
            // In these two families the keys lie on the background widget itself, so here the
            // direct parent is compared and not just some ancestor.
            if (plan.family == ReplicaLayout::Family::Bajem90 || plan.family == ReplicaLayout::Family::Feflev961) {
                if (planned.group == ReplicaLayout::Group::KeyGrid)
                    QCOMPARE(cell->parentWidget(), view.getBackGroundDisplayWidget());
            }
        }
        // The background widget has to exist for these two families and has to be absent for the
        // others, hence the comparison of two booleans instead of a plain check for non-null.
        const bool screenBehindKeys = plan.family == ReplicaLayout::Family::Bajem90
                                      || plan.family == ReplicaLayout::Family::Feflev961;
        QCOMPARE(view.getBackGroundDisplayWidget() != nullptr, screenBehindKeys);

        // A page of the fixture profile fills every cell whose coordinates it names.
        QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("replicas")),
                                              Utilities::getKexoraProfilePath(), true));
        // Loading has to come after the copy above, as the fixture's profile is not in the user's
        // profile directory until then.
        const ProfileData page = KXProfileManager::instance()->loadProfile(kFixtureId);
        QVERIFY(page.isValid());
        // Keyed by coordinates, so if two records named the same place the later one would replace
        // the earlier one and become the expected action.
        QHash<QString, ActionData> records;
        for (const ActionData &record : readProfileActions(page))
            records.insert(record.coordinates, record);
        view.updateActionData(page, false);
        int filled = 0;
        for (KXActionCanvasLabel *cell : cells) {
            if (cell->record().getController() == QLatin1String("btn"))
                continue; // the scene buttons keep their own profile
            const QString coordinates = coordinatesOf(modelKey, cell->record().getLocation());
            const ActionData action = cell->record().getActionData();
            // A location without coordinates gives "-1,-1" and must stay empty even if the page
            // had a record under that text. It therefore takes the else branch, like a cell whose
            // coordinates the page does not name.
            if (records.contains(coordinates) && coordinates != QLatin1String("-1,-1")) {
                QCOMPARE(action.ActionID, records.value(coordinates).ActionID);
                QCOMPARE(action.coordinates, coordinates);
                ++filled;
            } else {
                QVERIFY2(action.UUID.isEmpty(), qPrintable(coordinates));
            }
        }
        // Without this minimum the loop could pass with each cell in the else branch, for instance
        // when the coordinates of the page and of the model do not meet at all.
        QVERIFY2(filled >= 2, qPrintable(QString::number(filled)));
        // The device is closed while the pad still exists. The locals are destroyed in reverse
        // order, so the view also goes before the pad.
        view.closeDevice();
    }

    // A model key that matches no replica must still give a usable widget: no cells, but a layout,
    // the reopen button, the repeating check timer and the hidden picture button, so that code
    // using those members does not meet a null pointer.
    void unknownModelGetsAShell()
    {
        ViewProbe view(QStringLiteral("NoSuchKeypad"), QStringLiteral("X1"));
        view.initWidget(QStringLiteral("NoSuchKeypad"), 2);
        QVERIFY(view.getGridCells().isEmpty());
        QVERIFY(view.noUseDeviceButton);
        QVERIFY(view.deviceCheckTimer);
        QVERIFY(!view.deviceCheckTimer->isSingleShot());
        // The view is never shown here, so isVisible() would be false for any child. isHidden()
        // tells whether the child itself is hidden, which is why these tests use it. The pointer
        // is tested first to keep a missing button from crashing the run.
        QVERIFY(view.keyboardPictureButton && view.keyboardPictureButton->isHidden());
        QCOMPARE(view.keyboardPictureButton->size(), QSize(20, 92));
        QVERIFY(view.layout());
    }

    // Some families take the direction handed to initWidget() and others report 2 whatever they
    // are given. No pad is needed, because the value is known once the replica is built.
    void directionIsRecordedByItsFamilies_data()
    {
        QTest::addColumn<QString>("modelKey");
        QTest::addColumn<int>("direction");
        QTest::newRow("Xustor338S keeps it") << "Kexora[Xustor338S]" << 3;
        QTest::newRow("Feflev961 keeps it") << "Givram562E" << 0;
        QTest::newRow("Xustor338 does not") << "Sorzu9" << 2;
        QTest::newRow("Bajem90 does not") << "Bajem90" << 2;
    }

    void directionIsRecordedByItsFamilies()
    {
        QFETCH(QString, modelKey);
        QFETCH(int, direction);
        KXDeviceDisplayWidget view(modelKey, QStringLiteral("D1"));
        // The value passed in is 3, or 0 for the one model, and never 2. That way a result of 2
        // can only mean that the passed direction was not kept.
        view.initWidget(modelKey, modelKey == QLatin1String("Givram562E") ? 0 : 3);
        QCOMPARE(view.getDisplayDirection(), direction);
    }

    // The stored strip mode comes back with the replica; the mode buttons swap the controls.
    void stripModeRestoredAndSwitched()
    {
        const QString model = QStringLiteral("Zatrek77Pro");
        // The mode is stored before the view exists, because building the replica is the moment
        // when it is read back.
        Utilities::setTouchBarMode(model, QStringLiteral("S1"), true);
        const VirtualPad pad = VirtualPad::add(model, QStringLiteral("S1"));
        QVERIFY(pad.pad);
        ViewProbe view(model, QStringLiteral("S1"));
        view.initWidget(model, 2);
        // With the device open, the later click on the mode button can reach the pad as a packet.
        QVERIFY(openOnPad(view, model, QStringLiteral("S1")));
        QVERIFY(view.getTouchBarWidget());
        QVERIFY(!view.getTouchBarWidget()->isHidden());
        QVERIFY(!view.stripLeftArrow->isHidden());
        QVERIFY(!view.stripRightArrow->isHidden());
        QVERIFY(view.knobScreenStrip->isHidden());
        QVERIFY(view.slidePagesButton->isHidden());
        QVERIFY(view.touchbarModeButton->isChecked());
        // While the strip is in use the knob screens are hidden, and they must also stop sending,
        // or they would draw over the strip's picture on the device.
        for (KXActionCanvasLabel *cell : view.knobScreenStrip->findChildren<KXActionCanvasLabel *>())
            QCOMPARE(cell->picture().getActionSendImageState(), KXCellPicture::SendImageOff);
        // There is one light label for each of the four knobs, in knob order: the entry at index 3
        // carries location 3.
        QCOMPARE(view.getLightKnobLabels().size(), 4);
        QCOMPARE(view.getLightKnobLabels().at(3)->getLoaction(), 3);

        // Back to knob mode: stored, the strip cleared once, the knob screens send again, one
        // image request each in cell order.
        QList<int> sent;
        // The expected order is collected from the same findChildren() walk that connects the
        // signals, so the comparison with the sent list checks the order of the requests as well
        // as their number.
        QList<int> knobLocations;
        for (KXActionCanvasLabel *cell : view.knobScreenStrip->findChildren<KXActionCanvasLabel *>()) {
            knobLocations << cell->record().getLocation();
            connect(cell, &KXActionCanvasLabel::sigSendThisPixmap, this,
                    [&sent, cell] { sent << cell->record().getLocation(); });
        }
        // The count is zero before the click, so the single packet found afterwards must come from
        // the click and not from building the view or opening the device.
        QCOMPARE(pad.packets("BGCLE").size(), 0);
        view.knobModeButton->click();
        // The packet is polled for, since it may reach the pad after click() has returned. The
        // pictures are compared without waiting once it is there.
        QTRY_COMPARE(pad.packets("BGCLE").size(), 1);
        QCOMPARE(pad.packets("BGCLE").first(), DevicePacket::touchStripClear());
        QCOMPARE(sent, knobLocations);
        // The click has to change the stored mode as well as the visible controls, or the next
        // view on this serial number would come up in strip mode again.
        QVERIFY(!Utilities::isTouchBarMode(model, QStringLiteral("S1")));
        QVERIFY(view.getTouchBarWidget()->isHidden());
        QVERIFY(view.stripLeftArrow->isHidden());
        QVERIFY(!view.knobScreenStrip->isHidden());
        QVERIFY(!view.slidePagesButton->isHidden());
        // The comparison of the two lists above would also hold if both were empty; this number
        // rules that out.
        QCOMPARE(sent.size(), 4);
        view.closeDevice();
        // Closing the device does not switch the knob screens off again: the send state follows
        // the mode, not the connection.
        for (KXActionCanvasLabel *cell : view.knobScreenStrip->findChildren<KXActionCanvasLabel *>())
            QCOMPARE(cell->picture().getActionSendImageState(), KXCellPicture::SendImageOn);

        // A second view of the model with strip mode off comes up in knob mode.
        ViewProbe other(model, QStringLiteral("S2"));
        // Nothing was ever stored for S2 and no pad is opened for it, so this shows the mode that
        // a device starts with.
        other.initWidget(model, 2);
        QVERIFY(other.getTouchBarWidget()->isHidden());
        QVERIFY(!other.knobScreenStrip->isHidden());
        QVERIFY(other.knobModeButton->isChecked());
    }

    // The light count of 0 appears both with and without a strip, so the lights cannot be derived
    // from the strip and need a column of their own.
    void stripControlsByModel_data()
    {
        QTest::addColumn<QString>("modelKey");
        QTest::addColumn<bool>("strip");
        QTest::addColumn<int>("lights");
        QTest::addColumn<bool>("slideChoice");
        QTest::newRow("strip device") << "Golval80Pro" << true << 4 << true;
        QTest::newRow("strip device with plain knobs") << "Fetriv730" << true << 0 << true;
        QTest::newRow("no strip") << "Kvasal-Zatrek77" << false << 0 << true;
        QTest::newRow("no strip, no slide choice") << "JITEMPRO" << false << 0 << false;
    }

    void stripControlsByModel()
    {
        QFETCH(QString, modelKey);
        QFETCH(bool, strip);
        QFETCH(int, lights);
        QFETCH(bool, slideChoice);
        ViewProbe view(modelKey, QStringLiteral("C1"));
        view.initWidget(modelKey, 2);
        // On a model without a strip these members stay null instead of pointing to hidden
        // widgets, so code that uses them has to test them first.
        QCOMPARE(view.getTouchBarWidget() != nullptr, strip);
        QCOMPARE(view.stripLeftArrow != nullptr, strip);
        QCOMPARE(view.knobModeButton != nullptr, strip);
        QCOMPARE(view.getLightKnobLabels().size(), lights);
        // These models have four knobs, each shown either as a light label or as a knob
        // background. With 4 lights no background is left (4 - 4 = 0); with none there are 4.
        QCOMPARE(view.findChildren<KXKnobBackground *>().size(), 4 - lights);
        // Unlike the strip controls, the slide buttons exist on all four models and are merely
        // hidden where there is no choice to make, so they can be dereferenced without a test.
        QCOMPARE(!view.slidePagesButton->isHidden(), slideChoice);
        QCOMPARE(!view.slideScenesButton->isHidden(), slideChoice);
    }

    void slideChoiceStoredPerDevice()
    {
        const QString model = QStringLiteral("Kvasal-Zatrek77");
        // Starting from a stored 0 makes the click a real change. 0 goes with the scenes button
        // and 1 with the pages button.
        Utilities::setSlideSwitchMode(0, QStringLiteral("W1"));
        ViewProbe view(model, QStringLiteral("W1"));
        view.initWidget(model, 2);
        QVERIFY(view.slideScenesButton->isChecked());
        view.slidePagesButton->click();
        QCOMPARE(Utilities::getSlideSwitchMode(QStringLiteral("W1")), 1);
        // W2 was never written and still reads 0, so the click has stored the choice for W1 alone.
        QCOMPARE(Utilities::getSlideSwitchMode(QStringLiteral("W2")), 0);
        // A fresh view on the same serial number has no state in memory from the first one; its
        // checked button can only come from the stored value.
        ViewProbe again(model, QStringLiteral("W1"));
        again.initWidget(model, 2);
        QVERIFY(again.slidePagesButton->isChecked());
    }

    void directionButtons()
    {
        const QString model = QStringLiteral("Vipel107V3");
        const VirtualPad pad = VirtualPad::add(model, QStringLiteral("V1"));
        QVERIFY(pad.pad);
        // This is a second QSettings object on the file that the view uses. sync() writes out what
        // was set here and picks up what was written elsewhere, so it has to come before a view
        // reads and before a value is checked.
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        // The style sheet is compared as text, so the run of spaces after the brace is part of the
        // expected value.
        const QString highlight = QStringLiteral("QPushButton {    border: 2px solid #00c1ff;}");

        // Stored 2: no highlight either side.
        settings.setValue(QStringLiteral("Direction"), 2);
        settings.sync();
        {
            ViewProbe view(model, QStringLiteral("V1"));
            view.initWidget(model, 2);
            QVERIFY(view.directionLeftButton->styleSheet().isEmpty());
            QVERIFY(view.directionRightButton->styleSheet().isEmpty());
        }

        // Nothing stored and the device open: left is sent, stored and shown.
        settings.remove(QStringLiteral("Direction"));
        settings.sync();
        ViewProbe view(model, QStringLiteral("V1"));
        // Here the device is opened before initWidget(), the reverse of the other tests, so that
        // the replica can send its first direction while it is being built.
        QVERIFY(openOnPad(view, model, QStringLiteral("V1")));
        view.initWidget(model, 2);
        QCOMPARE(view.directionLeftButton->styleSheet(), highlight);
        // The stored value and the bytes sent run opposite ways: left stores 0 and sends 00 01,
        // right stores 1 and sends 00 00. The length is given explicitly because the data contains
        // zero bytes, at which a plain string would end.
        QTRY_COMPARE(pad.pad->screen().direction, QByteArray("\x00\x01", 2));
        settings.sync();
        QCOMPARE(settings.value(QStringLiteral("Direction")).toInt(), 0);

        // A click within the interval after the last accepted one is ignored. The interval is
        // made long here so that a slow machine cannot let it pass before the click.
        view.setDirectionClickIntervalForTesting(600000);
        view.directionRightButton->click();
        // Posted events are run before looking, so that an effect of the click that was merely
        // queued would show up here.
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(view.directionLeftButton->styleSheet(), highlight);
        view.setDirectionClickIntervalForTesting(20);
        // Past the 20 ms.
        QVERIFY(KXTest::passDelay(30));
        view.directionRightButton->click();
        QCOMPARE(view.directionRightButton->styleSheet(), highlight);
        QVERIFY(view.directionLeftButton->styleSheet().isEmpty());
        QTRY_COMPARE(pad.pad->screen().direction, QByteArray("\x00\x00", 2));
        settings.sync();
        QCOMPARE(settings.value(QStringLiteral("Direction")).toInt(), 1);
        // Too soon after the last accepted click: nothing. (A long interval again, so that a slow
        // machine cannot let it pass.)
        view.setDirectionClickIntervalForTesting(600000);
        view.directionRightButton->click();
        // 7 is a value that neither button stores. An accepted left click would replace it with 0,
        // so finding 7 afterwards proves that the click was dropped before anything was written.
        settings.setValue(QStringLiteral("Direction"), 7);
        settings.sync();
        view.directionLeftButton->click();
        settings.sync();
        QCOMPARE(settings.value(QStringLiteral("Direction")).toInt(), 7);
        view.setDirectionClickIntervalForTesting(20);

        // With the device closed the choice is stored but the highlight stays.
        QVERIFY(KXTest::passDelay(30));
        // The wait above comes first so that the next click is not dropped for being too early;
        // what it shows must depend only on the device being closed.
        view.closeDevice();
        view.directionLeftButton->click();
        settings.sync();
        QCOMPARE(settings.value(QStringLiteral("Direction")).toInt(), 0);
        // The choice is now left (0) in the settings while the highlight still marks right, the
        // last direction that went to an open device.
        QCOMPARE(view.directionRightButton->styleSheet(), highlight);
    }

    // No pad is registered at first, so the device cannot open. Whether the button appears then
    // depends on the automatic detection setting and on the periodic check, not on the failure
    // alone.
    void helpButtonOnlyForADeviceThatCannotOpen()
    {
        const QString model = QStringLiteral("Sorzu9");
        ViewProbe view(model, QStringLiteral("H1"));
        view.initWidget(model, 2);
        // The fixed size makes the button's place predictable: centred across the 800 pixels, and
        // at (600 - 60) / 2 + 130 = 400 from the top.
        view.resize(800, 600);
        view.show();
        QVERIFY(view.noUseDeviceButton->isHidden());
        QVERIFY(view.deviceCheckTimer->isActive());
        QCOMPARE(view.deviceCheckTimer->interval(), 5000);
        QCOMPARE(view.noUseDeviceButton->pos(),
                 QPoint((800 - view.noUseDeviceButton->width()) / 2, (600 - 60) / 2 + 130));

        Utilities::setAutomaticallyDetect(false);
        // Restarting with 5 ms replaces the interval of 5000 ms, so several checks fit into the 60
        // ms wait. With detection switched off they must leave the button hidden.
        view.deviceCheckTimer->start(5);
        // The check has come, more than once.
        QVERIFY(KXTest::passDelay(60));
        QVERIFY(view.noUseDeviceButton->isHidden());

        Utilities::setAutomaticallyDetect(true);
        QTRY_VERIFY(!view.noUseDeviceButton->isHidden());

        // Once the device opens the reopen button goes away.
        const VirtualPad pad = VirtualPad::add(model, QStringLiteral("H1"));
        QVERIFY(pad.pad);
        view.noUseDeviceButton->click();
        // The result is read directly after the click, so the button has to open the device within
        // its click handler.
        QVERIFY(view.getCurrentDevice()->isHidDeviceOpen());
        QVERIFY(view.noUseDeviceButton->isHidden());
        // More checks come during this wait, with detection still on, and must not bring the
        // button back for an open device.
        QVERIFY(KXTest::passDelay(60));
        QVERIFY(view.noUseDeviceButton->isHidden());
        // The check belongs to a visible view: hiding it stops the timer, so views in the
        // background do not keep looking for their devices.
        view.hide();
        QVERIFY(!view.deviceCheckTimer->isActive());
        view.closeDevice();
    }

    void keyboardPictureToggles()
    {
        const QString model = QStringLiteral("Yiflan8ProEU");
        // The temporary QSettings object is destroyed at the end of this statement, which writes
        // the value out before the view is created.
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("KexoraCurrentDevice/Device"), model);
        // Declared before the view, so it is destroyed after it and the view never holds a pointer
        // to a dead window.
        QWidget mainWindow;
        ViewProbe view(model, QStringLiteral("K1"));
        view.initWidget(model, 2);
        QCOMPARE(view.keyboardKeyArea->pos(), QPoint(252, 40));
        QCOMPARE(view.keyboardPictureLabel->size(), QSize(450, 384));

        // Without a main window the toggle does nothing.
        view.keyboardPictureButton->click();
        QCOMPARE(view.keyboardPictureLabel->size(), QSize(450, 384));

        view.setMainWindow(&mainWindow, nullptr);
        view.keyboardPictureButton->click();
        QCOMPARE(view.keyboardPictureLabel->size(), QSize(1024, 384));
        // The key area keeps its distance of 198 from the right edge of the picture: 1024 - 198 =
        // 826 when wide, and 450 - 198 = 252 when narrow.
        QCOMPARE(view.keyboardKeyArea->pos(), QPoint(1024 - 198, 40));
        QCOMPARE(view.keyboardLayoutIndex, 2);
        QCOMPARE(mainWindow.minimumSize(), QSize(1550, 800));

        view.keyboardPictureButton->click();
        QCOMPARE(view.keyboardPictureLabel->size(), QSize(450, 384));
        QCOMPARE(view.keyboardKeyArea->pos(), QPoint(252, 40));
        QCOMPARE(mainWindow.minimumSize(), QSize(1200, 800));
        // QWIDGETSIZE_MAX is Qt's value for no limit. The way back must not leave the window with
        // a fixed maximum, or the user could no longer enlarge it.
        QCOMPARE(mainWindow.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    }

    // The scene buttons do not take their actions from the page on show. They have a profile of
    // their own, named after the model, whose actions are already in place when the replica has
    // been built.
    void sceneButtonsHaveTheirOwnActions()
    {
        const QString model = QStringLiteral("Kvasal-Vralo88");
        ViewProbe view(model, QStringLiteral("B1"));
        view.initWidget(model, 2);
        QStringList ids;
        QString profile;
        for (KXActionCanvasLabel *cell : view.getGridCells()) {
            if (cell->record().getController() != QLatin1String("btn"))
                continue;
            const ActionData action = cell->record().getActionData();
            QCOMPARE(action.UUID, QStringLiteral("com.brenwick.kexora.profile.rotate"));
            QCOMPARE(action.Name, QStringLiteral("Scene Shift"));
            QVERIFY(!cell->acceptDrops());
            ids << action.ActionID;
            // Overwritten on each pass, so it ends up holding the name from the last scene button.
            profile = cell->record().getCurrentProfileName();
        }
        QCOMPARE(ids.size(), 7);
        // The set drops duplicates, so a size of 7 means that no two buttons share an action id.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), 7);
        QCOMPARE(profile, QStringLiteral("btn_Kvasal-Vralo88"));

        // A second view finds the button profile in place.
        ViewProbe again(model, QStringLiteral("B2"));
        again.initWidget(model, 2);
        // The scene buttons come at the end of the cell list, so last() is one of them. The
        // profile name contains the model but no serial number, which is why B2 gets the same one
        // as B1.
        QCOMPARE(again.getGridCells().last()->record().getCurrentProfileName(), profile);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included below the
// class for the meta-object code to be compiled.
KX_TEST(TestReplicas)
#include "tst_replicas.moc"
