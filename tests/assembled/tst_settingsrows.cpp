#include "settingssupport.h"

#include "background/kxriqualbackgroundstyle.h"
#include "common/customstyleitemdelegate.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/kxlightknolabel.h"
#include "devicemodel/utilities_lightbackground.h"
#include "settings/lightstriprows.h"
#include "settings/toggleswitch.h"
#include "settings/zatrek77promenus.h"
#include "upload/devicemediauploadwindow.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>

namespace {

// A press of the mouse button on a control, delivered to it also while its row is off screen.
void press(QWidget *widget, Qt::MouseButton button)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent event(QEvent::MouseButtonPress, centre, widget->mapToGlobal(centre), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

int packetsNamed(const std::shared_ptr<KXVirtualDevice> &pad, const QString &note)
{
    int count = 0;
    for (const KXVirtualLogEntry &entry : pad->log())
        count += entry.note == note ? 1 : 0;
    return count;
}

} // namespace

// The rows of the Device tab that no model shows yet, or that the settings keep off screen:
// they are built in the dialog of the window and do their work when reached.
class TestSettingsRows : public QObject
{
    Q_OBJECT

    // The window with one keypad taken in and the dialog open on its Device tab.
    struct Opened
    {
        std::shared_ptr<KXVirtualDevice> pad;
        std::unique_ptr<Assembled::Window> window;
        KXSetting *dialog = nullptr;
    };
    static bool open(Opened &opened, const QString &model, const QString &serial)
    {
        opened.pad = Assembled::addKeypads(model + QLatin1Char(':') + serial).value(0);
        opened.window = std::make_unique<Assembled::Window>();
        if (!opened.pad || !opened.window->waitForKeypad(model, serial) || !SettingsDialog::waitForDialogDevice(serial))
            return false;
        opened.dialog = SettingsDialog::openDeviceTab(*opened.window);
        return opened.dialog != nullptr;
    }

private slots:
    void init() { Assembled::prepare(); }

    // The keyboards keep their screen-off setting in three choices; the row is off screen, and
    // its choice is stored in the keyboard's own times and handed to the keyboard.
    void keyboardScreenOffChoices()
    {
        Opened opened;
        QVERIFY(open(opened, QStringLiteral("Yiflan8ProUS"), QStringLiteral("KBD00001")));
        QComboBox *keyboard = opened.dialog->keyboardScreenOffComboBox();
        QVERIFY(keyboard);
        QCOMPARE(keyboard->count(), 3);
        QVERIFY(!keyboard->isVisible());
        QVERIFY(!opened.dialog->screenOffComboBox()->isVisible());

        keyboard->setCurrentIndex(0);
        keyboard->setCurrentIndex(2);
        QCOMPARE(Utilities::getScreenOffTime(QStringLiteral("Yiflan8ProUS"), QStringLiteral("KBD00001")),
                 qint64(600000));
        QCOMPARE(opened.dialog->currentDevice()->screenOffTimeout(), 600000);
        keyboard->setCurrentIndex(1);
        QCOMPARE(Utilities::getScreenOffTime(QStringLiteral("Yiflan8ProUS"), QStringLiteral("KBD00001")),
                 qint64(300000));
        QCOMPARE(opened.dialog->currentDevice()->screenOffTimeout(), 300000);
    }

    // The light switch row: off screen while no strip takes it; its switch slides, is kept per
    // keypad and switches the strip off and back on at its stored brightness.
    void lightSwitchRow()
    {
        Opened opened;
        QVERIFY(open(opened, QStringLiteral("Bajem90E"), QStringLiteral("LSW00001")));
        LightStripToggleSwitch *row = opened.dialog->lightStripSwitchRow();
        QVERIFY(row);
        QVERIFY(!row->isVisible());
        ToggleSwitch *toggle = row->toggleSwitch();
        QCOMPARE(toggle->size(), QSize(40, 20));
        QCOMPARE(toggle->sizeHint(), QSize(32, 16));
        QVERIFY(!toggle->isChecked());
        const QString key = QStringLiteral("DeviceLedOn/Bajem90ELSW00001");
        const auto stored = [&key] {
            return QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat).value(key);
        };

        press(toggle, Qt::RightButton);
        QVERIFY(!toggle->isChecked());
        QVERIFY(!stored().isValid());

        press(toggle, Qt::LeftButton);
        QVERIFY(toggle->isChecked());
        QCOMPARE(stored().toBool(), true);
        QTRY_COMPARE(toggle->offset(), 20);
        press(toggle, Qt::LeftButton);
        QCOMPARE(stored().toBool(), false);
        QTRY_COMPARE(opened.pad->screen().lightBrightness, 0);
        QTRY_COMPARE(toggle->offset(), 0);

        Utilities::saveDeviceLightBrightness(QStringLiteral("Bajem90E"), 42, QStringLiteral("LSW00001"));
        press(toggle, Qt::LeftButton);
        QTRY_COMPARE(opened.pad->screen().lightBrightness, 42);
    }

    // The light menu of the Zatrek77Pro family stays off screen; a colour chosen for "all"
    // lights is kept for each, reaches the keypad's four lights and colours the view's lights.
    void zatrek77ProLightMenu()
    {
        // The family is sold where Chinese is the language; connecting it then asks nothing.
        Utilities::saveLanguage(Utilities::getSimplifiedChineseCode(KXCoreConfiguration::getSoftwareUUID()));
        Opened opened;
        QVERIFY(open(opened, QStringLiteral("Zatrek77Pro"), QStringLiteral("ZLM00001")));
        Zatrek77ProLightStripMenu *menu = opened.dialog->lightStripMenuRow();
        QVERIFY(menu);
        menu->show();
        QVERIFY(!menu->isVisible());
        QVERIFY(dynamic_cast<CustomStyleItemDelegate *>(menu->lightSelector()->itemDelegate()));

        const QColor chosen(10, 20, 30);
        QList<int> lights;
        connect(menu, &Zatrek77ProLightStripMenu::colorChanged, this, [&lights](int light) { lights.append(light); });
        menu->lightSelector()->setCurrentIndex(menu->lightSelector()->findText(QStringLiteral("all")));
        opened.pad->clearLog();
        UiPrompts::Script user;
        user.then(UiPrompts::Answer::pickColor(chosen));
        menu->colorButton()->click();

        QCOMPARE(lights, (QList<int>{0, 1, 2, 3}));
        for (int light = 0; light < 4; ++light)
            QCOMPARE(Utilities::getLightColor(QStringLiteral("Zatrek77Pro"), QStringLiteral("ZLM00001"), light),
                     chosen.name());
        QTRY_COMPARE(packetsNamed(opened.pad, QStringLiteral("SETLB")), 4);
        const QByteArray colours = opened.pad->screen().lights.left(12);
        QCOMPARE(colours, QByteArray("\x0a\x14\x1e\x0a\x14\x1e\x0a\x14\x1e\x0a\x14\x1e", 12));
        const QList<KXLightKnoLabel *> viewLights = opened.window->shownView()->getLightKnobLabels();
        QVERIFY(!viewLights.isEmpty());
        for (KXLightKnoLabel *light : viewLights)
            QCOMPARE(light->styleSheet(), QStringLiteral("background-color: rgb(10, 20, 30);"));
    }

    // The background menu of the same family stays off screen; its entries act on the first
    // key of the shown view.
    void zatrek77ProBackgroundMenu()
    {
        Utilities::saveLanguage(Utilities::getSimplifiedChineseCode(KXCoreConfiguration::getSoftwareUUID()));
        Opened opened;
        QVERIFY(open(opened, QStringLiteral("Zatrek77Pro"), QStringLiteral("ZBM00001")));
        Zatrek77ProBackgroundMenu *menu = opened.dialog->backgroundMenuRow();
        QVERIFY(menu);
        menu->setVisible(true);
        QVERIFY(!menu->isVisible());
        QCOMPARE(menu->backgroundActions().size(), 5);

        KXDeviceDisplayWidget *view = opened.window->shownView();
        QVERIFY(!view->getBackgroundStyle());
        menu->backgroundActions().at(1)->trigger();
        QPointer<KXRiqualBackGroundStyle> editor = view->getBackgroundStyle();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        editor->close();
    }

    // The lists of the General and Device tabs draw their entries without the focus frame.
    void dialogListsDrawWithoutFocusFrame()
    {
        Opened opened;
        QVERIFY(open(opened, QStringLiteral("Xamon49E"), QStringLiteral("CMB00001")));
        QList<QComboBox *> lists = opened.dialog->page(KXSetting::DevicePage)->findChildren<QComboBox *>();
        lists += opened.dialog->page(KXSetting::GeneralPage)->findChildren<QComboBox *>();
        QVERIFY(lists.size() > 5);
        for (QComboBox *list : lists)
            QVERIFY2(dynamic_cast<CustomStyleItemDelegate *>(list->itemDelegate()), qPrintable(list->itemText(0)));
    }

    // So do the slot lists of the screensaver upload windows, opened from the keypad's view.
    void uploadListsDrawWithoutFocusFrame()
    {
        Utilities::saveLanguage(Utilities::getSimplifiedChineseCode(KXCoreConfiguration::getSoftwareUUID()));
        Assembled::addKeypads(QStringLiteral("Vipel107V3:UPL00001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Vipel107V3"), QStringLiteral("UPL00001"));
        QVERIFY(view);
        // The screensaver mode shows the button that opens the window.
        const auto button = [view](const char *key) -> QAbstractButton * {
            const QString caption = LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
            for (QAbstractButton *each : view->findChildren<QAbstractButton *>()) {
                if (each->text() == caption && each->isVisible())
                    return each;
            }
            return nullptr;
        };
        QTRY_VERIFY(view->isVisible());
        QAbstractButton *mode = button("ScreensaverMode");
        QVERIFY(mode);
        QTest::mouseClick(mode, Qt::LeftButton);
        QAbstractButton *edit = nullptr;
        QTRY_VERIFY((edit = button("EditScreensaver")));
        QTest::mouseClick(edit, Qt::LeftButton);
        DeviceMediaUploadWindow *upload = nullptr;
        QTRY_VERIFY((upload = [] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<DeviceMediaUploadWindow *>(widget); found && found->isVisible())
                    return found;
            }
            return static_cast<DeviceMediaUploadWindow *>(nullptr);
        }()));
        QComboBox *slotList = upload->findChild<QComboBox *>();
        QVERIFY(slotList);
        QVERIFY(dynamic_cast<CustomStyleItemDelegate *>(slotList->itemDelegate()));
        upload->close();
    }
};

KX_TEST(TestSettingsRows)
#include "tst_settingsrows.moc"
