#include "assembledwindow.h"

#include "app/kexoradevicerules.h"
#include "common/utilities.h"
#include "common/utilities_settings.h"
#include "edition/kxcoreconfiguration.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

// Two keypads on a first start: each gets the pictures of its own default profile; after a
// restart the window shows the keypad the user had in front; and the title tells a keypad in
// front that could not be opened from one that is not there.
class TestTwoKeypads : public QObject
{
    Q_OBJECT

    static int picturesOn(const std::shared_ptr<KXVirtualDevice> &pad, int keys)
    {
        int count = 0;
        for (int location = 0; location < 256 && count < keys; ++location)
            count += pad->keyImage(location).isNull() ? 0 : 1;
        return count;
    }

private slots:
    void init() { Assembled::prepare(); }

    void bothKeypadsGetTheirPicturesOnAFirstStart()
    {
        const auto pads = Assembled::addKeypads(QStringLiteral("Xamon49E:FIRST001,Golval80EPro:SECOND01"));
        QCOMPARE(pads.size(), 2);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("FIRST001")));
        QVERIFY(window.waitForKeypad(QStringLiteral("Golval80EPro"), QStringLiteral("SECOND01")));
        // Every key of the first page of each, not only of the keypad in front.
        for (const auto &pad : pads)
            QVERIFY2(KXTest::waitFor([&] { return picturesOn(pad, 14) == 14; }, 10000),
                     qPrintable(pad->serialNumber() + QStringLiteral(": %1 pictures").arg(picturesOn(pad, 14))));
    }

    void theKeypadInFrontIsShownAfterARestart()
    {
        const QString keypads = QStringLiteral("Xamon49E:FIRST001,Golval80EPro:SECOND01");
        Assembled::addKeypads(keypads);
        {
            Assembled::Window window;
            QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("FIRST001")));
            KXDeviceDisplayWidget *second = window.waitForKeypad(QStringLiteral("Golval80EPro"),
                                                                 QStringLiteral("SECOND01"));
            QVERIFY(second);
            // The user brings the second keypad to the front in the profile panel.
            window->profilePanel()->setCurrentDisplayDevice(
                KexoraDeviceRules::displayText(QStringLiteral("Golval80EPro"), QStringLiteral("SECOND01")),
                QStringLiteral("SECOND01"));
            QTRY_COMPARE(window.shownView(), second);
        }
        // The next start, the same two keypads, found in the order they were found before.
        KXPluginManager::allowNewInstanceForTesting();
        Assembled::addKeypads(keypads);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("FIRST001")));
        KXDeviceDisplayWidget *second = window.waitForKeypad(QStringLiteral("Golval80EPro"),
                                                             QStringLiteral("SECOND01"));
        QVERIFY(second);
        // Past the delays after which another keypad could have taken the front.
        QVERIFY(KXTest::passDelay(1500));
        QCOMPARE(window.shownView(), second);
        QCOMPARE(Utilities::getCurrentSerialNumber(), QStringLiteral("SECOND01"));
    }

    // The keypad in front refuses to open while the other one opens: the title says that this
    // keypad could not be opened, not that none was found; once it is unplugged none is found,
    // and plugged in again and opened it is connected.
    void theTitleSaysTheKeypadInFrontCouldNotBeOpened()
    {
        const QString title = KXCoreConfiguration::getSoftwareName() + QStringLiteral(" - ");
        const auto pads = Assembled::addKeypads(QStringLiteral("Xamon49E:FIRST001,Golval80EPro:SECOND01"));
        QCOMPARE(pads.size(), 2);
        for (const auto &pad : pads)
            Assembled::knownKeypad(pad->modelKey(), pad->serialNumber());
        Utilities::saveCurrentDevice(QStringLiteral("Xamon49E"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("FIRST001"));
        const auto refusing = KXVirtualDevices::find(QStringLiteral("FIRST001"));
        refusing->setOpenFails(true);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Golval80EPro"), QStringLiteral("SECOND01")));
        QTRY_VERIFY(
            window.shownView()
            && window.shownView()
                   == window->actionCanvas()->getDeviceWidget(QStringLiteral("Xamon49E"), QStringLiteral("FIRST001")));
        QTRY_COMPARE(window->windowTitle(), title + QStringLiteral("This keypad could not be opened"));

        refusing->unplug();
        QTRY_COMPARE(window->windowTitle(), title + QStringLiteral("No device detected!"));
        refusing->setOpenFails(false);
        refusing->replug();
        QTRY_VERIFY(refusing->isOpen());
        QTRY_COMPARE(window->windowTitle(), title + QStringLiteral("Device connected"));
    }

    // Both keypads refuse to open: the offer of help shows on the view in front, and on the
    // other one as soon as the user chooses it, not only on the view that was in front when its
    // keypad failed, and not only at the next of the view's checks.
    void theHelpShowsOnEveryKeypadThatCouldNotBeOpened()
    {
        const QString title = KXCoreConfiguration::getSoftwareName() + QStringLiteral(" - ");
        const auto pads = Assembled::addKeypads(QStringLiteral("Xamon49E:FIRST001,Golval80EPro:SECOND01"));
        QCOMPARE(pads.size(), 2);
        for (const auto &pad : pads) {
            Assembled::knownKeypad(pad->modelKey(), pad->serialNumber());
            pad->setOpenFails(true);
        }
        Utilities::saveCurrentDevice(QStringLiteral("Xamon49E"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("FIRST001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *first = nullptr;
        KXDeviceDisplayWidget *second = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (first = window->actionCanvas()->getDeviceWidget(QStringLiteral("Xamon49E"), QStringLiteral("FIRST001")))
                && (second = window->actionCanvas()->getDeviceWidget(QStringLiteral("Golval80EPro"),
                                                                     QStringLiteral("SECOND01"))),
            20000);
        QTRY_VERIFY(window.shownView() == first);
        QTRY_COMPARE(window->windowTitle(), title + QStringLiteral("This keypad could not be opened"));
        QPushButton *help = Assembled::connectionHelp(window);
        QVERIFY(help);
        QCOMPARE(help->parentWidget(), first);

        window->profilePanel()->setCurrentDisplayDevice(KexoraDeviceRules::displayText(QStringLiteral("Golval80EPro"),
                                                                                       QStringLiteral("SECOND01")),
                                                        QStringLiteral("SECOND01"));
        QTRY_COMPARE(window.shownView(), second);
        QTRY_COMPARE(window->windowTitle(), title + QStringLiteral("This keypad could not be opened"));
        // Once the choice has been shown, with the title.
        QVERIFY(KXTest::settle());
        const QString helpText = LanguageUtilities::instance()->getTranslation(QStringLiteral("noUseDevice"),
                                                                               QString());
        QPushButton *shown = nullptr;
        for (QPushButton *button : second->findChildren<QPushButton *>()) {
            if (button->text() == helpText && button->isVisible())
                shown = button;
        }
        QVERIFY2(shown, "no help on the second keypad that could not be opened");
        QVERIFY(!help->isVisible());
    }
};

KX_TEST(TestTwoKeypads)
#include "tst_twokeypads.moc"
