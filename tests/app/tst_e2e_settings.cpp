#include "kxtestenv.h"

#include "apptestsupport.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "settings/kxsetting.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <memory>

// The settings dialog in the window: opened from the top bar, it follows the keypad in front,
// and a setting changed there reaches that keypad.
class TestE2eSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;
    const QString model = QStringLiteral("Xamon49E");
    const QString serial = QStringLiteral("SET00001");

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init() { QVERIFY(AppTest::startWindow(window, pad, model, serial)); }

    void cleanup() { AppTest::stopWindow(window, pad); }

    void openedFromTheWindowFollowsTheKeypad()
    {
        KXSetting *dialog = window->settingsDialog();
        QVERIFY(dialog);
        QVERIFY(dialog->isHidden());
        auto *button = window->findChild<QAbstractButton *>("settingsButton");
        QVERIFY(button);
        button->click();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->serialNumberLabel()->text(),
                 LanguageUtilities::instance()->getTranslation("DeviceNotDetected", "?"));

        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        QTRY_VERIFY(dialog->currentDevice());
        QCOMPARE(dialog->serialNumberLabel()->text(), serial);

        // Screen-off time chosen in the dialog runs on that keypad's connection.
        dialog->toolButton(KXSetting::DevicePage)->click();
        dialog->screenOffComboBox()->setCurrentIndex(0);
        QCOMPARE(dialog->currentDevice()->screenOffTimeout(), 60000);
        QCOMPARE(Utilities::getScreenOffTime(model, serial), qint64(60000));

        // The rotation reaches the canvas: the keypad's keys are drawn again.
        const quint64 before = pad->recordCount();
        dialog->rotationComboBox()->setCurrentIndex(2);
        QTRY_VERIFY(pad->recordCount() > before);
    }
};

KX_TEST(TestE2eSettings)
#include "tst_e2e_settings.moc"
