#include "assembledwindow.h"
#include "keysupport.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/kxradiobutton.h"
#include "common/utilities_language.h"
#include "common/utilities_system.h"
#include "controls/listenhotkeyinputbutton.h"
#include "inspector/forms/kxhotkeyform.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keyboard/yiflan8prokeycapskinwidget.h"
#include "keyboard/yiflan8prowebwidget.h"
#include "kxlibrary/kxkeytranslation.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "profileui/kxdeviceprofilemanagewidget.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>

#include <X11/keysym.h>

// A new user plugs in a keyboard: the window provisions the profiles the program ships for its
// model, starts on the keyboard profile, lists it first under the keyboard's own header with the
// program's desktop profile under the scenes header; its screen keys show the chosen key-cap
// style, each titled with the key it types.
class TestKeyboardProfile : public QObject
{
    Q_OBJECT

private slots:
    void startsOnItsShippedKeyboardProfile_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("desktop");
        QTest::newRow("Yiflan8ProUS") << "Yiflan8ProUS"
                                      << "en"
                                      << "Desktop Controller";
        QTest::newRow("Yiflan8ProEU") << "Yiflan8ProEU"
                                      << "en"
                                      << "Desktop Controller";
        // The plain model is the Chinese region's keyboard: an English start asks to switch.
        QTest::newRow("Yiflan8Pro, Chinese") << "Yiflan8Pro"
                                             << "zh_CN"
                                             << "桌面控制";
    }
    void startsOnItsShippedKeyboardProfile()
    {
        QFETCH(QString, model);
        QFETCH(QString, language);
        QFETCH(QString, desktop);
        Assembled::prepare(language);
        if (language == QLatin1String("zh_CN"))
            Utilities::saveLanguage(0);
        const QString serial = QStringLiteral("KBP00001");
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY(view);
        QTRY_VERIFY(window.shownView() == view);

        KXDeviceProfileManageWidget *panel = window->profilePanel();
        QTRY_VERIFY(panel->keyboardHeaderButton() && panel->keyboardHeaderButton()->isVisible());
        // The header heads the list and the keyboard profile comes right under it, chosen.
        QCOMPARE(panel->profileLayout()->itemAt(0)->widget(), panel->keyboardHeaderButton());
        auto *keyboard = qobject_cast<KXRadioButton *>(panel->profileLayout()->itemAt(1)->widget());
        QVERIFY(keyboard);
        QCOMPARE(keyboard->text(), QStringLiteral("Keyboard"));
        QTRY_VERIFY(keyboard->isChecked());
        const ProfileInformation entry = panel->entryOf(keyboard);
        QCOMPARE(entry.deviceUUID, model);
        bool marked = false;
        QVERIFY(Utilities::hasIsKeyBoardField(entry.kxProfilePath + QStringLiteral("/manifest.json"), &marked));
        QVERIFY(marked);

        // The desktop profile shipped beside it is one of the scenes, below their header.
        QPushButton *scenes = panel->scenesHeaderButton();
        QVERIFY(scenes && scenes->isVisible());
        QStringList below;
        for (int i = panel->profileLayout()->indexOf(scenes) + 1; i < panel->profileLayout()->count(); ++i) {
            if (auto *button = qobject_cast<KXRadioButton *>(panel->profileLayout()->itemAt(i)->widget()))
                below << button->text();
        }
        QVERIFY2(below.contains(desktop), qPrintable(below.join(QLatin1String(", "))));

        // The six screen keys type on this desktop the six keys their pictures name.
        const QSet<quint32> named{XK_Prior, XK_Next, XK_Home, XK_End, XK_Insert, XK_Delete};
        auto pad = KXVirtualDevices::find(serial);
        QVERIFY(pad);
        KXPlatformRecorder::start();
        QSet<quint32> typed;
        for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
            if (cell->record().getController() != QLatin1String("Keypad")
                || cell->record().getThisActionUUID().isEmpty())
                continue;
            const QJsonObject settings = cell->record().getSettings();
            const int code = settings.value(QStringLiteral("Hotkeys"))
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(QStringLiteral("VKeyCode"))
                                 .toInt();
            const quint32 keysym = KXKeyTranslation::keysymForMacKey(quint16(code));
            QVERIFY2(named.contains(keysym),
                     qPrintable(QStringLiteral("key at %1 types %2").arg(cell->record().getLocation()).arg(code)));
            KXPlatformRecorder::clear();
            QVERIFY(pad->clickKey(pad->keyCodeForLocation(cell->record().getLocation())));
            QTRY_VERIFY2(!KXPlatformRecorder::calls()
                              .filter(QStringLiteral("SimulatedKeyboardEvent::sendKeyDown(%1)").arg(code))
                              .isEmpty(),
                         qPrintable(KXPlatformRecorder::calls().join(QLatin1Char('\n'))));
            typed.insert(keysym);
        }
        KXPlatformRecorder::stop();
        QCOMPARE(typed, named);

        // Each screen key shows the chosen key-cap style's picture of its place and is titled
        // with the key it types.
        const QStringList skin = Yiflan8ProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths();
        const QList<KXActionCanvasLabel *> cells = view->getActionCanvasLabelList();
        QSet<QString> titles;
        for (KXActionCanvasLabel *cell : view->skinKeyCells()) {
            const QString title = cell->record().getTitle(0);
            QVERIFY2(!title.isEmpty(), qPrintable(QStringLiteral("key at %1").arg(cell->record().getLocation())));
            titles.insert(title);
            const QString shown = KXCellRecord::imagesFilePath(
                cell->record().getCurrentProfilePath(),
                cell->record().getStates().at(0).toObject().value(QStringLiteral("Image")).toString());
            QFile picture(shown);
            QFile wanted(skin.value(int(cells.indexOf(cell))));
            QVERIFY2(picture.open(QIODevice::ReadOnly) && wanted.open(QIODevice::ReadOnly),
                     qPrintable(shown + QLatin1String(" / ") + wanted.fileName()));
            QVERIFY(picture.readAll() == wanted.readAll());
        }
        QCOMPARE(titles.size(), 6);
    }

    // The six screen keys of the shipped keyboard profile each show the chosen style's picture
    // of the key they type, the hotkey field names that key as this desktop's keyboard does, and
    // each works as a key of a keyboard (Long Press): down on the press, repeating while held,
    // up on the release.
    void sixKeysShowAndNameTheKeysTheyType()
    {
        Assembled::prepare();
        const QString model = QStringLiteral("Yiflan8ProUS");
        const QString serial = QStringLiteral("KBP00002");
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY(view);
        QTRY_VERIFY(window.shownView() == view);
        Assembled::dismissUsageQuestion();
        auto pad = KXVirtualDevices::find(serial);
        QVERIFY(pad);

        // The keys a style pictures, in the order of its pictures, and their names here.
        const QList<int> styleKeys{114, 115, 116, 117, 119, 121};
        const QHash<int, QString> names{{114, "Insert"}, {115, "Home"}, {116, "PgUp"},
                                        {117, "Delete"}, {119, "End"},  {121, "PgDown"}};
        const QStringList style = Yiflan8ProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths();
        QVERIFY(style.size() >= styleKeys.size());
        KXPlatformRecorder::start();
        QSet<int> typed;
        for (KXActionCanvasLabel *cell : view->skinKeyCells()) {
            const int code = cell->record()
                                 .getSettings()
                                 .value(QStringLiteral("Hotkeys"))
                                 .toArray()
                                 .at(0)
                                 .toObject()
                                 .value(QStringLiteral("VKeyCode"))
                                 .toInt();
            const QString where = QStringLiteral("key at %1 types %2").arg(cell->record().getLocation()).arg(code);
            QVERIFY2(styleKeys.contains(code), qPrintable(where));
            typed.insert(code);

            QFile shown(KXCellRecord::imagesFilePath(
                cell->record().getCurrentProfilePath(),
                cell->record().getStates().at(0).toObject().value(QStringLiteral("Image")).toString()));
            QFile wanted(style.at(int(styleKeys.indexOf(code))));
            QVERIFY2(shown.open(QIODevice::ReadOnly) && wanted.open(QIODevice::ReadOnly), qPrintable(where));
            QVERIFY2(shown.readAll() == wanted.readAll(), qPrintable(where + QLatin1String(": ") + wanted.fileName()));

            Assembled::selectKey(cell);
            KXHotkeyForm *form = nullptr;
            QTRY_VERIFY2((form = window->propertyInspector()->findChild<KXHotkeyForm *>()) && form->isVisible(),
                         qPrintable(where));
            QTRY_COMPARE(form->captureButton(2)->toolTip(), names.value(code));
            QVERIFY2(form->clickModeButton(1)->isChecked(), qPrintable(where));

            const QString down = QStringLiteral("SimulatedKeyboardEvent::sendKeyDown(%1)").arg(code);
            const QString up = QStringLiteral("SimulatedKeyboardEvent::sendKeyUp(%1)").arg(code);
            const int key = pad->keyCodeForLocation(cell->record().getLocation());
            KXPlatformRecorder::clear();
            QVERIFY(pad->pressKey(key));
            QTRY_VERIFY2(KXPlatformRecorder::calls().filter(down).size() >= 2,
                         qPrintable(KXPlatformRecorder::calls().join(QLatin1Char('\n'))));
            QVERIFY2(KXPlatformRecorder::calls().filter(up).isEmpty(), qPrintable(where));
            QVERIFY(pad->releaseKey(key));
            QTRY_VERIFY2(!KXPlatformRecorder::calls().filter(up).isEmpty(), qPrintable(where));
        }
        KXPlatformRecorder::stop();
        QCOMPARE(typed.size(), styleKeys.size());
    }
};

KX_TEST(TestKeyboardProfile)
#include "tst_keyboardprofile.moc"
