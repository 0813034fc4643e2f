/*
 * Checks the bar of connected devices and the floating list that opens under it, using real device
 * objects opened on virtual keypads. connectDevices() registers a pad, opens a device on it and
 * appends the device to the bar, which feeds the list in turn. The list holds each connected
 * device, while the bar shows at most three, and a click on a list entry adds a device to the bar
 * or takes it out. The fixture owns the devices and the bar only refers to them, so the widgets
 * are torn down before the devices in cleanup().
 */
#include "kxtestenv.h"

#include "device/devicemodelfacts.h"
#include "device/kxdeviceconnectlabel.h"
#include "device/kxdeviceconnectlistwidget.h"
#include "device/kxdevicelistwidget.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

// The bar of connected devices and its floating list, fed with open virtual keypads.
namespace {

// The devices all use this one model, so their button texts differ only in the part that comes
// from the serial number.
const QString model = QStringLiteral("Kvasal-Krezek7");

QString nameOf(const QString &modelKey)
{
    return KXCoreConfiguration::getDeviceInfoName(modelKey);
}

// deleteLater() only posts an event. Sending the pending DeferredDelete events for all receivers
// (nullptr) deletes the widgets now, without going back to an event loop, so a test can see that a
// button is really gone.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Reduces a row of buttons to its devices, so that membership and order can be checked in one
// comparison of pointers.
QList<KXDevice *> devicesOf(const QList<KXDeviceConnectLabel *> &buttons)
{
    QList<KXDevice *> devices;
    for (KXDeviceConnectLabel *button : buttons)
        devices.append(button->getCurrDevice());
    return devices;
}

QList<bool> selectionOf(const QList<KXDeviceConnectLabel *> &buttons)
{
    QList<bool> selection;
    for (KXDeviceConnectLabel *button : buttons)
        selection.append(button->isSelected());
    return selection;
}

} // namespace

class TestSwitcher : public QObject
{
    Q_OBJECT

    std::vector<std::unique_ptr<KXDevice>> devices;
    // Parent of the bar and of the floating list, and so the owner of both. The raw bar pointer is
    // valid only from init() until this widget is reset in cleanup().
    std::unique_ptr<QWidget> host;
    KXDeviceConnectListWidget *bar = nullptr;

    // Opens `count` virtual keypads with serial numbers SN000001, SN000002, ... and hands them
    // to the bar in that order.
    void connectDevices(int count)
    {
        // The checks below return from this helper only; the calling test carries on after a
        // failure, with fewer devices than it asked for.
        const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(model);
        for (int i = 0; i < count; ++i) {
            // Numbering goes on from the devices already present, zero-padded to six digits. After
            // connectDevices(4), a call of connectDevices(1) opens SN000005 and does not reuse a
            // number.
            const QString serial = QStringLiteral("SN%1").arg(devices.size() + 1, 6, 10, QLatin1Char('0'));
            QString error;
            QVERIFY2(KXVirtualDevices::add(model, serial, &error, false), qPrintable(error));
            auto device = std::make_unique<KXDevice>();
            device->setCurrentDeviceUUID(model);
            device->openHidDevice(qint32(ids.first), qint32(ids.second), serial, -1, -1, 0);
            QVERIFY2(device->isHidDeviceOpen(), qPrintable(device->lastError()));
            // Appended only once it is open, because the button text needs the serial number and a
            // device that never opened has none. Moving the unique_ptr into the vector afterwards
            // does not move the device, so the bar's pointer stays good.
            bar->appendDevice(device.get());
            devices.push_back(std::move(device));
        }
    }

    // The index is the order of connection and stays the same through a test: removing a device
    // from the bar leaves the vector alone, and a destroyed device leaves an empty slot behind.
    KXDevice *device(int i) const { return devices.at(size_t(i)).get(); }
    KXDeviceListWidget *list() const { return bar->floatingList(); }

    // The bar's layout: its device buttons in order, a stretch, the arrow last.
    void verifyBarLayout()
    {
        // With three buttons the items are 0 to 2 for the buttons, 3 for the stretch and 4 for the
        // arrow, five in all. A removed button that left its layout item behind would make the
        // count too high.
        auto *layout = qobject_cast<QHBoxLayout *>(bar->layout());
        QVERIFY(layout);
        const QList<KXDeviceConnectLabel *> buttons = bar->deviceButtons();
        QCOMPARE(layout->count(), buttons.size() + 2);
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(layout->itemAt(i)->widget(), buttons.at(i));
        // spacerItem() is null for an item that holds a widget, so this proves that the stretch
        // sits between the last button and the arrow.
        QVERIFY(layout->itemAt(buttons.size())->spacerItem());
        QCOMPARE(layout->itemAt(buttons.size() + 1)->widget(), bar->arrowButton());
    }

private slots:
    // Runs once, before the first test, so the model facts are in place before any device or
    // widget is created.
    void initTestCase() { DeviceModelFacts::install(); }

    void init()
    {
        KXVirtualDevices::clear();
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        bar = new KXDeviceConnectListWidget(host.get());
        // An offset from the host's corner, so that a list placed without regard to the bar's
        // position would end up somewhere else than expected in arrowShowsTheListBelowTheBar().
        bar->move(10, 20);
        host->show();
        // Several tests check visibility, geometry and mouse clicks, which need a window that is
        // really on screen.
        QVERIFY(KXTest::waitForExposed(host.get()));
    }

    void cleanup()
    {
        // The order matters: the host takes the bar and the list with it while the devices still
        // exist, then the pending deletions run, then the devices go, and the virtual keypads they
        // were opened on go last.
        host.reset();
        flushDeletions();
        devices.clear();
        KXVirtualDevices::clear();
    }

    void labelText_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("expected");
        // At most four characters from the end of the serial are used: "ABCDEFGH" gives "_EFGH"
        // and "XY" gives "_XY". An empty serial adds nothing, not even the underscore.
        QTest::newRow("last four of the serial") << "ABCDEFGH" << nameOf(model) + "_EFGH";
        QTest::newRow("short serial whole") << "XY" << nameOf(model) + "_XY";
        QTest::newRow("no serial") << "" << nameOf(model);
    }

    void labelText()
    {
        QFETCH(QString, serial);
        QFETCH(QString, expected);
        // If the model had no name, the expected texts would shrink to the bare suffix and the
        // comparison would say little.
        QVERIFY(!nameOf(model).isEmpty());
        QCOMPARE(KXDeviceConnectLabel::displayText(model, serial), expected);
    }

    void labelTakesTheDevicesIdentity()
    {
        connectDevices(1);
        KXDeviceConnectLabel label(device(0));
        QCOMPARE(label.getDeviceUUID(), model);
        QCOMPARE(label.getSerialNumber(), QStringLiteral("SN000001"));
        QCOMPARE(label.getDisplayText(), nameOf(model) + "_0001");
        QCOMPARE(label.getCurrDevice(), device(0));
        // The floating list hides when it loses focus. A button that took the focus on a click
        // would set that off, so the buttons must never accept it.
        QCOMPARE(label.focusPolicy(), Qt::NoFocus);
        QVERIFY(!label.isSelected());

        // A device that never opened has no serial number yet.
        KXDevice closed;
        closed.setCurrentDeviceUUID(model);
        QCOMPARE(KXDeviceConnectLabel(&closed).getDisplayText(), nameOf(model));

        // A label without a device is allowed and answers with empty strings.
        const KXDeviceConnectLabel none(nullptr);
        QVERIFY(none.getDisplayText().isEmpty() && none.getDeviceUUID().isEmpty() && none.getSerialNumber().isEmpty());
    }

    void barAndListFollowConnections_data()
    {
        QTest::addColumn<int>("count");
        // The height follows the number of rows, with three entries to a row. Two and three
        // devices need one row and 54 pixels; five need a second row, which adds 34 and gives 88.
        QTest::addColumn<int>("listHeight");
        QTest::newRow("two devices") << 2 << 54;
        QTest::newRow("three devices") << 3 << 54;
        QTest::newRow("five devices") << 5 << 88;
    }

    void barAndListFollowConnections()
    {
        QFETCH(int, count);
        QFETCH(int, listHeight);
        connectDevices(count);

        QCOMPARE(bar->size(), QSize(440, 50));
        const int inBar = qMin(count, 3);
        QList<KXDevice *> expectedBar;
        QList<KXDevice *> expectedList;
        for (int i = 0; i < count; ++i) {
            expectedList.append(device(i));
            if (i < inBar)
                expectedBar.append(device(i));
        }
        QCOMPARE(devicesOf(bar->deviceButtons()), expectedBar);
        // This list counts each connected device, including those that found no place in the bar.
        QCOMPARE(bar->getDeviceconnectlist().size(), count);
        verifyBarLayout();
        // Up to the usual width each, side by side inside the bar, the arrow after them.
        bar->layout()->activate();
        // Holds the first free x position after the buttons seen so far, so a button that starts
        // before it overlaps its neighbour.
        int right = 0;
        for (int i = 0; i < inBar; ++i) {
            KXDeviceConnectLabel *button = bar->deviceButtons().at(i);
            QCOMPARE(button->text(), nameOf(model) + QStringLiteral("_%1").arg(i + 1, 4, 10, QLatin1Char('0')));
            QCOMPARE(button->height(), 40);
            // Three buttons at the full 140 take 420 of the bar's 440 pixels, which leaves little
            // for the arrow and the gaps, so the layout may narrow them, but not below 120.
            QVERIFY2(button->width() <= 140 && button->width() >= 120, qPrintable(QString::number(button->width())));
            QVERIFY2(button->x() >= right, qPrintable(QStringLiteral("%1 < %2").arg(button->x()).arg(right)));
            // QRect::right() is the last column inside the rectangle, hence the + 1. A button at x
            // 0 with width 140 has right() 139, and the next one may start at 140.
            right = button->geometry().right() + 1;
            QVERIFY(button->isVisible());
            // Selection means different things in the two places. In the bar it marks the current
            // device, and none has been picked yet; in the list it marks the entries shown in the
            // bar, so the first three are selected there.
            QVERIFY(!button->isSelected());
            QCOMPARE(button->styleSheet(), KXDeviceConnectLabel::unselectedStyle);
        }

        QVERIFY2(bar->arrowButton()->x() >= right && bar->arrowButton()->geometry().right() < bar->width(),
                 qPrintable(QString::number(bar->arrowButton()->x())));

        // The list: every device, three to a row, the first three selected.
        QCOMPARE(devicesOf(list()->deviceButtons()), expectedList);
        auto *grid = qobject_cast<QGridLayout *>(list()->layout());
        QVERIFY(grid);
        for (int i = 0; i < count; ++i) {
            KXDeviceConnectLabel *button = list()->deviceButtons().at(i);
            // The cell is read back from the grid itself. Entry 4, the fifth device, belongs in
            // row 4 / 3 = 1 and column 4 % 3 = 1.
            int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
            QCOMPARE(row, i / 3);
            QCOMPARE(column, i % 3);
            QCOMPARE(button->size(), QSize(140, 24));
            QCOMPARE(button->isSelected(), i < 3);
            QCOMPARE(button->styleSheet(),
                     i < 3 ? KXDeviceConnectLabel::selectedStyle : KXDeviceConnectLabel::unselectedStyle);
        }
        QCOMPARE(list()->selectedCount(), inBar);
        QCOMPARE(list()->height(), listHeight);
        QCOMPARE(list()->width(), 500);
        QVERIFY(list()->isHidden());
    }

    // A device already in the bar and a null pointer are both dropped without a trace. The
    // selected count is checked too, as counting a device twice would use up one of the three
    // places.
    void appendingTwiceOrNothingIsIgnored()
    {
        connectDevices(2);
        bar->appendDevice(device(0));
        bar->appendDevice(nullptr);
        QCOMPARE(bar->getDeviceconnectlist().size(), 2);
        QCOMPARE(bar->deviceButtons().size(), 2);
        QCOMPARE(list()->deviceButtons().size(), 2);
        QCOMPARE(list()->selectedCount(), 2);
    }

    void listSelectionIsLimitedToThree()
    {
        connectDevices(5);
        // A copy of the pointers, usable throughout this test because selecting and deselecting
        // keeps the list's own buttons; only those of the bar come and go.
        const QList<KXDeviceConnectLabel *> entries = list()->deviceButtons();

        // Three are selected: the fourth cannot join.
        entries.at(3)->click();
        QCOMPARE(selectionOf(list()->deviceButtons()), QList<bool>({true, true, true, false, false}));
        QCOMPARE(devicesOf(bar->deviceButtons()), QList<KXDevice *>({device(0), device(1), device(2)}));

        // Deselecting the second takes it out of the bar; then the fourth joins at the end.
        entries.at(1)->click();
        QCOMPARE(list()->selectedCount(), 2);
        QCOMPARE(devicesOf(bar->deviceButtons()), QList<KXDevice *>({device(0), device(2)}));
        entries.at(3)->click();
        QCOMPARE(list()->selectedCount(), 3);
        QCOMPARE(devicesOf(bar->deviceButtons()), QList<KXDevice *>({device(0), device(2), device(3)}));
        QCOMPARE(bar->deviceButtons().last()->text(), entries.at(3)->getDisplayText());
        verifyBarLayout();

        // Full again: the fifth still cannot join.
        entries.at(4)->click();
        QCOMPARE(selectionOf(list()->deviceButtons()), QList<bool>({true, false, true, true, false}));
        QCOMPARE(bar->deviceButtons().size(), 3);

        // A click that does not come from a device button changes nothing.
        QMetaObject::invokeMethod(list(), [this] { list()->onclickedBtn(); });
        QCOMPARE(list()->selectedCount(), 3);
    }

    void removingDevices()
    {
        connectDevices(5);
        // An unselected device leaves the list only; the count of selected stays.
        bar->removeDevice(device(4));
        QCOMPARE(list()->selectedCount(), 3);
        QCOMPARE(list()->deviceButtons().size(), 4);
        QCOMPARE(bar->deviceButtons().size(), 3);
        QCOMPARE(bar->getDeviceconnectlist().size(), 4);
        // Index 3 is now device(3), still unselected. That its click does nothing shows that
        // removing an unselected device did not free a place by mistake.
        list()->deviceButtons().at(3)->click();
        QCOMPARE(list()->selectedCount(), 3);
        QCOMPARE(bar->deviceButtons().size(), 3);

        // A selected device leaves the bar too, and frees a place.
        KXDeviceConnectLabel *gone = bar->deviceButtons().at(1);
        // Becomes null when the label is destroyed. It is read only after flushDeletions(), since
        // the label may be waiting for its deferred deletion until then.
        QPointer<KXDeviceConnectLabel> watch(gone);
        bar->removeDevice(device(1));
        QCOMPARE(list()->selectedCount(), 2);
        QCOMPARE(devicesOf(bar->deviceButtons()), QList<KXDevice *>({device(0), device(2)}));
        // Three entries remain, which fit in one row again, so the list shrinks back from 88 to
        // 54.
        QCOMPARE(list()->height(), 54);
        verifyBarLayout();
        flushDeletions();
        QVERIFY(watch.isNull());
        // The list now holds devices 0, 2 and 3, so index 2 is device(3), the one refused earlier
        // while the bar was full.
        list()->deviceButtons().at(2)->click();
        QCOMPARE(devicesOf(bar->deviceButtons()), QList<KXDevice *>({device(0), device(2), device(3)}));

        // A device that is not listed changes nothing.
        KXDevice stranger;
        bar->removeDevice(&stranger);
        QCOMPARE(bar->deviceButtons().size(), 3);
        QCOMPARE(list()->deviceButtons().size(), 3);
    }

    void barClickPicksTheCurrentDevice()
    {
        connectDevices(3);
        // The spy has to exist before the first click, as it records only signals sent after its
        // creation. Each entry carries the model as argument 0 and the serial number as argument
        // 1.
        QSignalSpy picked(bar, &KXDeviceConnectListWidget::sigSetCurrentDevice);
        const QList<KXDeviceConnectLabel *> buttons = bar->deviceButtons();
        QTest::mouseClick(buttons.at(1), Qt::LeftButton);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.at(0).at(0).toString(), model);
        QCOMPARE(picked.at(0).at(1).toString(), QStringLiteral("SN000002"));
        // The bar allows one current device: picking a button must clear the mark on the one
        // picked before, as the second click below shows.
        QCOMPARE(selectionOf(buttons), QList<bool>({false, true, false}));
        QCOMPARE(buttons.at(1)->styleSheet(), KXDeviceConnectLabel::selectedStyle);

        buttons.at(2)->click();
        QCOMPARE(picked.size(), 2);
        QCOMPARE(picked.at(1).at(1).toString(), QStringLiteral("SN000003"));
        QCOMPARE(selectionOf(buttons), QList<bool>({false, false, true}));
    }

    void currentDeviceStyleFollowsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<bool>>("selection");
        // The text is compared whole and with regard to case. A text that matches no button clears
        // the mark instead of leaving the old one.
        QTest::newRow("first") << nameOf(model) + "_0001" << QList<bool>({true, false});
        QTest::newRow("second") << nameOf(model) + "_0002" << QList<bool>({false, true});
        QTest::newRow("no such button") << nameOf(model) + "_9999" << QList<bool>({false, false});
        QTest::newRow("case differs") << nameOf(model).toUpper() + "_0001" << QList<bool>({false, false});
    }

    void currentDeviceStyleFollowsText()
    {
        QFETCH(QString, text);
        QFETCH(QList<bool>, selection);
        connectDevices(2);
        // The second button is selected beforehand, so the rows that expect it to be clear can
        // only pass if the update really removes an existing mark.
        bar->deviceButtons().at(1)->click();
        bar->updateCurrentDeviceStyle(text);
        QCOMPARE(selectionOf(bar->deviceButtons()), selection);
    }

    void arrowShowsTheListBelowTheBar()
    {
        connectDevices(4);
        QCOMPARE(bar->styleSheet(), KXDeviceConnectListWidget::barStyleListHidden);
        QCOMPARE(list()->styleSheet(), KXDeviceConnectListWidget::listStyleListHidden);
        // The list is a child of the host and not of the bar, as a child would be clipped to the
        // bar's 50 pixels of height. Its position is therefore in the host's coordinates.
        QCOMPARE(list()->parentWidget(), host.get());

        QTest::mouseClick(bar->arrowButton(), Qt::LeftButton);
        QVERIFY(list()->isVisible());
        // The bar stands at (10, 20) and is 50 high, so the list starts at x 10 and y 20 + 50 =
        // 70, flush with the bar's lower edge.
        QCOMPARE(list()->pos(), QPoint(10, 70));
        QCOMPARE(bar->styleSheet(), KXDeviceConnectListWidget::barStyleListShown);
        QCOMPARE(list()->styleSheet(), KXDeviceConnectListWidget::listStyleListShown);

        // Devices that connect while the list is open show up in it at once.
        connectDevices(1);
        // A child widget added to a parent that is already visible stays hidden until it is shown,
        // so the list has to show a late entry itself.
        QVERIFY(list()->deviceButtons().at(4)->isVisible());
        QVERIFY(list()->deviceButtons().at(0)->isVisible());

        QTest::mouseClick(bar->arrowButton(), Qt::LeftButton);
        QVERIFY(list()->isHidden());
        QCOMPARE(bar->styleSheet(), KXDeviceConnectListWidget::barStyleListHidden);
        QCOMPARE(list()->styleSheet(), KXDeviceConnectListWidget::listStyleListHidden);
    }

    void losingFocusHidesTheList_data()
    {
        QTest::addColumn<bool>("underMouse");
        QTest::newRow("mouse elsewhere") << false;
        QTest::newRow("mouse over the list") << true;
    }

    void losingFocusHidesTheList()
    {
        QFETCH(bool, underMouse);
        connectDevices(1);
        bar->arrowButton()->click();
        QVERIFY(list()->isVisible());
        // The attribute behind underMouse() is set by hand, so the result does not depend on where
        // the real pointer happens to be.
        list()->setAttribute(Qt::WA_UnderMouse, underMouse);
        QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(list(), &focusOut);
        // With the pointer over the list, a focus loss must not close it, or a click on one of its
        // own entries could hide it before the entry reacts. The bar's style has to follow the
        // list in both cases.
        QCOMPARE(list()->isVisible(), underMouse);
        QCOMPARE(bar->styleSheet(), underMouse ? KXDeviceConnectListWidget::barStyleListShown
                                               : KXDeviceConnectListWidget::barStyleListHidden);
    }

    void destroyedDeviceLeavesTheSwitcher()
    {
        connectDevices(4);
        QPointer<KXDeviceConnectLabel> barButton(bar->deviceButtons().at(0));
        // Destroys the device without a call to removeDevice(), so the switcher has to notice by
        // itself. The emptied slot stays in the vector, so device(1) still means the second
        // device.
        devices.front().reset();
        QCOMPARE(bar->getDeviceconnectlist().size(), 3);
        // A default QPointer is null, and so is one whose object has died; finding none means that
        // the dead entry was removed and not just left empty.
        QVERIFY(!bar->getDeviceconnectlist().contains(QPointer<KXDevice>()));
        QCOMPARE(devicesOf(bar->deviceButtons()), QList<KXDevice *>({device(1), device(2)}));
        QCOMPARE(devicesOf(list()->deviceButtons()), QList<KXDevice *>({device(1), device(2), device(3)}));
        // Four devices were connected and three selected. The destroyed one was among those three,
        // so two are left, and the fourth device does not move up by itself.
        QCOMPARE(list()->selectedCount(), 2);
        flushDeletions();
        QVERIFY(barButton.isNull());

        // The freed place can be taken.
        list()->deviceButtons().at(2)->click();
        QCOMPARE(devicesOf(bar->deviceButtons()), QList<KXDevice *>({device(1), device(2), device(3)}));
    }

    void classesAreKnownToTheMetaObjectSystem()
    {
        connectDevices(1);
        QObject *button = bar->deviceButtons().first();
        QVERIFY(qobject_cast<KXDeviceConnectLabel *>(button));
        // The cast to QObject first makes qobject_cast decide at run time from the meta-object,
        // which is what this test is about.
        QVERIFY(!qobject_cast<KXDeviceConnectLabel *>(static_cast<QObject *>(list())));
        QVERIFY(qobject_cast<KXDeviceListWidget *>(static_cast<QObject *>(list())));
        // className() gives the nearest class that has Q_OBJECT, so a class without the macro
        // would report the name of its base here.
        QCOMPARE(QString(bar->metaObject()->className()), QStringLiteral("KXDeviceConnectListWidget"));
        QCOMPARE(QString(list()->metaObject()->className()), QStringLiteral("KXDeviceListWidget"));
        QCOMPARE(QString(button->metaObject()->className()), QStringLiteral("KXDeviceConnectLabel"));
    }

    // The list's style sheet (background and border) shows although it is a plain widget.
    void listDrawsItsStyleSheet()
    {
        connectDevices(1);
        // grab() renders the widget into a pixmap even though the list is hidden, so the arrow
        // need not be clicked first.
        const QImage image = list()->grab().toImage();
        QCOMPARE(image.height(), 54);
        // The single entry is 140 wide and sits in the first of three columns, so the point (400,
        // 40) shows the list's own background. The point (250, 0) below lies in the topmost row of
        // pixels, where the border runs.
        QCOMPARE(QColor(image.pixel(400, 40)), QColor(0x2d, 0x2d, 0x2d));
        QCOMPARE(QColor(image.pixel(250, 0)), QColor(0x8e, 0x8e, 0x8e));
    }
};

KX_TEST(TestSwitcher)
#include "tst_switcher.moc"
