#include "kxcellservicesstandin.h"
#include "kxtestenv.h"

#include "apptestsupport.h"
#include "mainwindowtesthelpers.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "cell/cellinputoperations.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "profile/actiondata.h"
#include "device/kxdeviceconnectlistwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "device/kxdevicelistwidget.h"
#include "edition/kxcoreconfiguration.h"
#include "profile/kxprofilemanager.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace MainWindowTest;

// The whole road from enumeration to an open keypad, through the real canvas: the window
// connects a virtual keypad, shows it, hands its key presses to the right cell, follows its
// unplugging and replugging, screen lock and sleep, and redraws it from another profile.
class TestE2eMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;
    const QString model = QStringLiteral("Xamon49E");
    const QString serial = QStringLiteral("E2E00001");

    // The window enumerates; true when the canvas made a view for the keypad.
    bool connectKeypad()
    {
        window->connectToDevices();
        return !window->actionCanvas()->getDeviceWidget(model, serial).isNull();
    }

    QString status(const char *key) const
    {
        return KXCoreConfiguration::getSoftwareName() + " - "
               + LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
    }

    // Connects the keypad and makes it the shown device, as the profile panel's switcher does.
    bool showKeypad()
    {
        if (!connectKeypad())
            return false;
        if (!KXTest::waitFor([this] { return pad->isOpen(); }))
            return false;
        return QMetaObject::invokeMethod(window.get(), "onUsbDeviceChanged",
                                         Q_ARG(QString, KexoraDeviceRules::displayText(model, serial)),
                                         Q_ARG(QString, serial));
    }

    KXActionCanvasLabel *cellAt(int location) const
    {
        return AppTest::cellAtLocation(*window, model, serial, location);
    }

    bool keypadListed()
    {
        for (const QPointer<KXDevice> &device : window->getDeviceconnectlist()) {
            if (device && device->getSerialNumber() == serial)
                return true;
        }
        return false;
    }

    // Records every action the canvas runs for a key: the cell and the action it held then.
    struct Run
    {
        QString model;
        QString serial;
        int location = -1;
        QString actionId;
    };
    // The cells as device input asks them; only a whole press is watched.
    struct RunRecorder : CellInputOperations
    {
        QList<Run> runs;
        void performAction(KXActionCanvasLabel *cell, bool, bool, int, const QString &, int) override
        {
            runs.append({cell->record().getCurrentDeviceUUID(), cell->record().getSerialNumber(),
                         cell->record().getLocation(), cell->record().getActionData().ActionID});
        }
        void onKeyDown(KXActionCanvasLabel *, bool) override {}
        void sendThisPixmap(KXActionCanvasLabel *) override {}
        void updateThisPixmap(KXActionCanvasLabel *) override {}
        void performActionKeyDown(KXActionCanvasLabel *) override {}
        void performActionKeyUp(KXActionCanvasLabel *) override {}
        void performActionKnob(KXActionCanvasLabel *, KnobActionType, bool, const QString &) override {}
        void dialUp(KXActionCanvasLabel *) override {}
        bool haveAction(KXActionCanvasLabel *cell) override { return !cell->record().getActionData().UUID.isEmpty(); }
        void sendDeviceCoordinates(KXActionCanvasLabel *, const QPoint &, bool) override {}
    } recorder;
    QList<Run> &runs = recorder.runs;
    void recordRuns() { KXServices::provide<CellInputOperations>(&recorder); }

    static ProfileInformation informationOf(const ProfileData &data)
    {
        ProfileInformation information(data.kxProfileName, data.kxProfilePath, data.deviceUUID, data.name);
        information.deviceSerialNumber = data.deviceSerialNumber;
        return information;
    }

    // Places an action titled `title` on the cell, in the page it shows now.
    static bool placeAction(KXCellRecord &record, const QString &actionId, const QString &title)
    {
        ActionData data;
        data.coordinates = QStringLiteral("%1,%2").arg(record.getColumn()).arg(record.getRow());
        data.UUID = QStringLiteral("com.brenwick.kexora.system.website");
        data.ActionID = actionId;
        data.Name = QStringLiteral("website");
        data.Controller = QStringLiteral("Keypad");
        data.Settings = QJsonObject{{"path", "http://127.0.0.1/"}};
        data.States = QJsonArray{QJsonObject{{"Title", title}}};
        return KXProfileManager::instance()->onInsertAction(record.getCurrentProfileName(),
                                                            record.getCurrentProfilePath(), data);
    }

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init() { QVERIFY(AppTest::startWindow(window, pad, model, serial)); }

    void cleanup()
    {
        KXCellServicesStandIn::provideInstead<CellInputOperations>();
        runs.clear();
        AppTest::stopWindow(window, pad);
    }

    void enumerationOpensAndShowsTheKeypad()
    {
        QVERIFY(connectKeypad());
        QTRY_VERIFY(pad->isOpen());
        KXActionCanvasWidget *canvas = window->actionCanvas();
        QPointer<KXDeviceDisplayWidget> view = canvas->getDeviceWidget(model, serial);
        QVERIFY(view);
        QTRY_VERIFY(window->getDeviceconnectlist().size() >= 1);
        QTRY_COMPARE(window->windowTitle(), status("DeviceConnected"));

        // The window makes it the shown device.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "onUsbDeviceChanged",
                                          Q_ARG(QString, KexoraDeviceRules::displayText(model, serial)),
                                          Q_ARG(QString, serial)));
        QCOMPARE(canvas->getCurrentDisplayWidget().data(), view.data());
    }

    // A key of the keypad runs the cell at its place on that keypad, once, and no other.
    void keyPressReachesItsCell_data()
    {
        QTest::addColumn<int>("location");
        QTest::newRow("first key") << 1;
        QTest::newRow("last key") << 15;
    }

    void keyPressReachesItsCell()
    {
        QFETCH(int, location);
        recordRuns();
        QVERIFY(showKeypad());
        QVERIFY(cellAt(location));

        QString error;
        QVERIFY2(pad->pressKey(location, &error), qPrintable(error));
        QTRY_COMPARE(runs.size(), 1);
        // The keypad's input is all in and what it posted has run.
        QTRY_VERIFY(pad->isInputHandedOver());
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().model, model);
        QCOMPARE(runs.first().serial, serial);
        QCOMPARE(runs.first().location, location);
    }

    // Without a recorder the cell itself runs its action: here a page key.
    void keyPressRunsTheCellsAction()
    {
        QVERIFY(showKeypad());
        for (int location : {4, 5}) {
            ActionData pageKey;
            pageKey.UUID = QStringLiteral("com.brenwick.kexora.page.goto");
            pageKey.Settings = QJsonObject{{QStringLiteral("PageIndex"), location}};
            cellAt(location)->setActionData(pageKey, false);
        }
        QSignalSpy target(&cellAt(4)->runner(), &KXCellRunner::sigGotoPage);
        QSignalSpy other(&cellAt(5)->runner(), &KXCellRunner::sigGotoPage);
        QVERIFY(pad->pressKey(4));
        QTRY_COMPARE(target.size(), 1);
        QCOMPARE(target.first().first().toInt(), 4);
        QCOMPARE(other.size(), 0);
    }

    // Pulling the keypad out reaches the window through the hot-plug monitor: the connection
    // closes, the title says so and the switcher drops it. Plugged in again it opens in the
    // same view and its keys work again. A keypad seen for the first time (the window started
    // on the model's empty view, as on a first start) becomes the current device by itself.
    void unplugAndReplugFollowTheKeypad_data()
    {
        QTest::addColumn<bool>("wasCurrent");
        QTest::newRow("current keypad") << true;
        QTest::newRow("keypad seen first") << false;
    }

    void unplugAndReplugFollowTheKeypad()
    {
        QFETCH(bool, wasCurrent);
        Kexora::timing().usbArrival = 10;
        recordRuns();
        if (wasCurrent) {
            QVERIFY(showKeypad());
        } else {
            window.reset();
            Utilities::saveCurrentSerialNumber(QString());
            window = std::make_unique<Kexora>();
            QVERIFY(connectKeypad());
            QTRY_COMPARE(Utilities::getCurrentSerialNumber(), serial);
            QCOMPARE(Utilities::getCurrentDevice(), model);
        }
        const QPointer<KXDeviceDisplayWidget> view = window->actionCanvas()->getDeviceWidget(model, serial);
        QVERIFY(view);
        QTRY_VERIFY(keypadListed());
        QTRY_COMPARE(window->windowTitle(), status("DeviceConnected"));

        pad->unplug();
        QTRY_VERIFY(!pad->isOpen());
        QTRY_COMPARE(window->windowTitle(), status("DeviceNotDetected"));
        QTRY_VERIFY(!keypadListed());
        QVERIFY(view);

        pad->replug();
        QTRY_VERIFY(pad->isOpen());
        QTRY_COMPARE(window->windowTitle(), status("DeviceConnected"));
        QTRY_VERIFY(keypadListed());
        QCOMPARE(window->actionCanvas()->getDeviceWidget(model, serial).data(), view.data());
        QCOMPARE(window->actionCanvas()->getDeviceWidgetList().size(), 1);
        QCOMPARE(window->actionCanvas()->getCurrentDisplayWidget().data(), view.data());
        QVERIFY(view->getCurrentDevice() && view->getCurrentDevice()->isHidDeviceOpen());

        QVERIFY(pad->pressKey(2));
        QTRY_COMPARE(runs.size(), 1);
        QCOMPARE(runs.first().location, 2);
    }

    // Choosing another profile reloads the replica from it: the key shows that profile's title,
    // and a press runs that profile's action.
    void profileSwitchRedrawsTheReplica()
    {
        KXProfileManager *profiles = KXProfileManager::instance();
        const ProfileData first = profiles->createProfile(model, serial);
        const ProfileData second = profiles->createProfile(model, serial);
        QVERIFY(first.isValid() && second.isValid());
        recordRuns();
        QVERIFY(showKeypad());
        const int location = 3;
        KXActionCanvasLabel *cell = cellAt(location);
        QVERIFY(cell);

        auto select = [this](const ProfileData &profile) {
            return QMetaObject::invokeMethod(window.get(), "onSelectProfile",
                                             Q_ARG(ProfileInformation, informationOf(profile)));
        };
        QVERIFY(select(first));
        QVERIFY(placeAction(cell->record(), QStringLiteral("action-first"), QStringLiteral("First")));
        const QString firstPage = cell->record().getCurrentProfilePath();
        QVERIFY(select(second));
        QVERIFY(cell->record().getCurrentProfilePath() != firstPage);
        QVERIFY(placeAction(cell->record(), QStringLiteral("action-second"), QStringLiteral("Second")));

        QVERIFY(select(first));
        QCOMPARE(cell->record().getTitle(-1), QStringLiteral("First"));
        QVERIFY(select(second));
        QCOMPARE(cell->record().getTitle(-1), QStringLiteral("Second"));
        QCOMPARE(cellAt(location), cell);

        QVERIFY(pad->pressKey(location));
        QTRY_COMPARE(runs.size(), 1);
        QCOMPARE(runs.first().actionId, QStringLiteral("action-second"));

        QVERIFY(select(first));
        QCOMPARE(cell->record().getTitle(-1), QStringLiteral("First"));
        QVERIFY(pad->pressKey(location));
        QTRY_COMPARE(runs.size(), 2);
        QCOMPARE(runs.last().actionId, QStringLiteral("action-first"));
    }

    // A locked screen keeps a keypad connected with its screen off; sleep closes it.
    void lockKeepsTheConnectionSleepClosesIt()
    {
        QVERIFY(connectKeypad());
        QTRY_VERIFY(pad->isOpen());
        window->disconnectFromDevices(true);
        QVERIFY(KXTest::passDelay(100));
        QVERIFY(pad->isOpen());
        window->disconnectFromDevices(false);
        QTRY_VERIFY(!pad->isOpen());
    }

    // One view per keypad: it is built (and its cells wired) once, and reused when the keypad
    // comes back.
    void newViewIsAnnouncedOnce()
    {
        QList<int> announced;
        connect(window->actionCanvas(), &KXActionCanvasWidget::sigConnectActionCanvasLabelSignal, this,
                [&announced](QList<KXActionCanvasLabel *> cells) { announced << int(cells.size()); });
        QVERIFY(connectKeypad());
        QTRY_VERIFY(pad->isOpen());
        QCOMPARE(window->actionCanvas()->getDeviceWidgetList().size(), 1);
        const int before = int(announced.size());
        QVERIFY(before <= 1);
        window->disconnectFromDevices(false);
        QTRY_VERIFY(!pad->isOpen());
        window->connectToDevices();
        QTRY_VERIFY(pad->isOpen());
        QCOMPARE(int(announced.size()), before);
        QCOMPARE(window->actionCanvas()->getDeviceWidgetList().size(), 1);
    }
};

KX_TEST(TestE2eMainWindow)
#include "tst_e2e_mainwindow.moc"
