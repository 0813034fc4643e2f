#include "kxtestenv.h"

#include "apptestsupport.h"

#include "app/kexoradevicerules.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keyboard/yiflan8prokeycapskinwidget.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QComboBox>
#include <QTest>

#include <memory>

namespace {

const QString model = QStringLiteral("Sokvol92");
const QString serial = QStringLiteral("MQ000001");

} // namespace

// The window gives a Mequal71 keypad's view its key-cap skin strip: in a key-cap display mode a
// chosen slot reaches the keypad. The keyboards' skin page is there for the settings dialog.
class TestE2eKeycapSkins : public QObject
{
    Q_OBJECT

    std::unique_ptr<Kexora> window;
    std::shared_ptr<KXVirtualDevice> pad;

private slots:
    void initTestCase()
    {
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString("en");
    }

    void init() { QVERIFY(AppTest::startWindow(window, pad, model, serial)); }

    void cleanup() { AppTest::stopWindow(window, pad); }

    void keypadViewGetsItsSkinStrip()
    {
        QVERIFY(window->keycapSkinPage());
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        QPointer<KXDeviceDisplayWidget> view = window->actionCanvas()->getDeviceWidget(model, serial);
        QVERIFY(view);
        QComboBox *slotBox = view->getTtcomboBox();
        QVERIFY(slotBox);
        QCOMPARE(slotBox->count(), 5);

        view->changeDisplayMode(187);
        QTRY_VERIFY(slotBox->isVisibleTo(view));
        pad->clearLog();
        slotBox->setCurrentIndex(3);
        emit slotBox->activated(3);
        QTRY_VERIFY([&] {
            for (const KXVirtualLogEntry &entry : pad->log())
                if (entry.record.data == QByteArray("M_V\x04", 4))
                    return true;
            return false;
        }());
    }

    // The view has the window's property inspector: the key-cap modes put the keypad's board
    // there, the keys mode brings the select-an-action tip back, and the keyboard web mode's
    // restore shows a hidden panel again.
    void keycapModesShowTheBoardInTheInspector()
    {
        QVERIFY(AppTest::connectAndShowKeypad(*window, *pad, model, serial));
        QPointer<KXDeviceDisplayWidget> view = window->actionCanvas()->getDeviceWidget(model, serial);
        QVERIFY(view);
        KXPropertyInspectorWidget *panel = window->propertyInspector();
        QVERIFY(panel);
        for (int mode : {187, 204}) {
            view->changeDisplayMode(170);
            QCOMPARE(panel->currentView(), KXPropertyInspectorWidget::View::SelectTip);
            view->changeDisplayMode(mode);
            QCOMPARE(panel->currentView(), KXPropertyInspectorWidget::View::Board);
        }
        view->changeDisplayMode(170);
        QCOMPARE(panel->currentView(), KXPropertyInspectorWidget::View::SelectTip);

        window->show();
        panel->hide();
        view->RestoreDefaultKeyBoardWeb();
        QVERIFY(panel->isVisible());
    }
};

KX_TEST(TestE2eKeycapSkins)
#include "tst_e2e_keycapskins.moc"
