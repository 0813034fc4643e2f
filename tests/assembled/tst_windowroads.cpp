#include "pluginsupport.h"

#include "kxtestzip.h"

#include "app/kxapplication.h"
#include "app/kxdebugger.h"
#include "app/kxpropertyanimationtips.h"
#include "app/kxsystemtrayicon.h"
#include "app/pastewidget.h"
#include "catalogue/kxactiontreewidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "edition/kxcoreconfiguration.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_keylayout.h"
#include "images/kxiconlibrary.h"
#include "inspector/forms/kxmultiactionform.h"
#include "inspector/kxpropertyinspectorwidget.h"
#include "keyboard/kxreplacewidget.h"
#include "kxlibrary/kxplatformrecorder.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxpages.h"
#include "profileui/kxprofileeditor.h"
#include "profileui/kxprofilelistwidget.h"
#include "settings/kxsetting.h"
#include "settingssupport.h"
#include "upload/kxgifdisplaylabel.h"
#include "upload/kxgiforpicturelabel.h"

#include <QComboBox>
#include <QListWidget>
#include <QCheckBox>
#include <QMenu>
#include <QTextEdit>
#include <QTreeWidgetItem>

// Roads of the window that a user takes with a click, a key or a file, each ending where the
// user sees it: the debug window, a tip, the keypad's screen, the dialogs.

namespace {

QString translated(const char *key)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
}

// The cell that holds the action of that id (its context is the id without dashes).
KXActionCanvasLabel *cellHolding(KXDeviceDisplayWidget *view, const QString &actionId)
{
    const QString context = QString(actionId).remove(QLatin1Char('-'));
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        if (cell->record().getContext() == context)
            return cell;
    }
    return nullptr;
}

// The place ("column,row") a profile gives the cell at a location of the model.
QString placeOf(const QString &model, int location)
{
    const QPoint place = Utilities::getCoordinatesByLocation(model, location);
    return QStringLiteral("%1,%2").arg(place.x()).arg(place.y());
}

// The view of a keypad this edition does not take in (the models of other editions), made and
// opened by the canvas as it does for every keypad that connects.
// A keypad of another edition: a user's list refuses it (this build never connects one), so
// the library's own registry makes it.
std::shared_ptr<KXVirtualDevice> keypadOfAnotherEdition(const QString &model, const QString &serial)
{
    QString error;
    const auto pad = KXVirtualDevices::add(model, serial, &error, false);
    if (!pad)
        qWarning() << "virtual keypad not made:" << error;
    return pad;
}

KXDeviceDisplayWidget *viewOfAnotherEdition(Assembled::Window &window, const KXVirtualDevice &pad)
{
    KXDeviceDisplayWidget *view = window->actionCanvas()->createDeviceWidget(pad.modelKey(), pad.serialNumber());
    if (!view)
        return nullptr;
    const KXHidDeviceInfo info = pad.hidInfo();
    if (!view->openDevice(info.vendorId, info.productId, info.serialNumber, info.usagePage, info.usage, 0))
        return nullptr;
    view->show();
    return view;
}

bool control(const QString &command, const QString &serial, int location)
{
    return Assembled::control(
        {{QStringLiteral("cmd"), command}, {QStringLiteral("serial"), serial}, {QStringLiteral("location"), location}});
}

} // namespace

class TestWindowRoads : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }
    void cleanup() { KXPlatformRecorder::stop(); }

    // The touch strip's swipe switch of the settings dialog acts on the next swipe: a swipe
    // shows in the debug window only while it is on.
    void touchSlideSwitchActsAtOnce()
    {
        const QString model = QStringLiteral("Zatrek77ProE");
        const QString serial = QStringLiteral("TSW00001");
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, serial));
        KXDebugger *debug = window->debugger();
        debug->show();
        KXSetting *dialog = SettingsDialog::openDeviceTab(window);
        QVERIFY(dialog);
        QCheckBox *slide = dialog->touchSlideCheckBox();
        QTRY_VERIFY(slide->isVisible());
        QVERIFY(slide->isChecked());
        // The debug window writes the line in the interface's language (English here).
        const QString swipeLine = QStringLiteral("Touch strip swiped left");
        auto swipe = [&] {
            return Assembled::control({{QStringLiteral("cmd"), QStringLiteral("key")},
                                       {QStringLiteral("serial"), serial},
                                       {QStringLiteral("code"), 56},
                                       {QStringLiteral("value"), 1}});
        };

        slide->click();
        QVERIFY(!slide->isChecked());
        debug->textView()->clear();
        QVERIFY(swipe());
        // The window has the swipe and has done with it.
        QVERIFY(Assembled::inputHandled(serial));
        QVERIFY(!debug->textView()->toPlainText().contains(swipeLine));

        slide->click();
        QVERIFY(swipe());
        QTRY_VERIFY(debug->textView()->toPlainText().contains(swipeLine));
    }

    // An action package opened with the program lands on the copy list, and a tip says so.
    void actionPackageTipSaysWhereItGoes()
    {
        const QString package = KXTest::homeDir() + QStringLiteral("/Greeting.kxaction");
        const QJsonObject manifest{{QStringLiteral("Name"), QStringLiteral("Greeting")},
                                   {QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.system.text")},
                                   {QStringLiteral("Controller"), QStringLiteral("Keypad")},
                                   {QStringLiteral("Settings"), QJsonObject()},
                                   {QStringLiteral("States"),
                                    QJsonArray{QJsonObject{{QStringLiteral("Image"), QString()}}}}};
        QVERIFY(KXTest::makeZip(package, {{QStringLiteral("manifest.json"), QJsonDocument(manifest).toJson()}}));
        Assembled::Window window;
        // What a file opened with the program hands over.
        Assembled::handOver(window, package);
        KXPropertyAnimationTips *tips = window->animationTips();
        QTRY_VERIFY(tips->isVisible());
        QCOMPARE(tips->firstTextLabel().text(), translated("TheOperationHasBeenCopiedToTheClipboard").arg("Greeting"));
        QCOMPARE(tips->secondTextLabel().text(), translated("YouCanPasteThisToAnyKey"));
        QCOMPARE(window->copyRecordList()->size(), 1);
    }

    // A scene exported from its menu in the Scene tab is written, and the user is told where:
    // an import shows its new scene, an export shows nothing else.
    void sceneExportSaysWhereItWent()
    {
        Assembled::addKeypads(QStringLiteral("Xamon49E:ROAD0009"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("ROAD0009")));
        Assembled::dismissUsageQuestion();
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog && SettingsDialog::showTab(dialog, QStringLiteral("Scene")));
        auto *scenes = dialog->profileEditor()->findChild<QListWidget *>(QStringLiteral("profileListWidget"));
        QVERIFY(scenes && scenes->count() > 0);
        const QRect row = scenes->visualItemRect(scenes->item(0));
        QTest::mouseClick(scenes->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        const QString target = KXTest::homeDir() + QStringLiteral("/Exported.KXProfile");
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::choose(translated("Export")))
            .then(UiPrompts::Answer::pickFile(target))
            .then(UiPrompts::Answer::press(QMessageBox::Ok));
        QTest::mouseClick(scenes->viewport(), Qt::RightButton, Qt::NoModifier, row.center());
        QTRY_COMPARE_WITH_TIMEOUT(prompts.asked().size(), 3, 10000);
        const UiPrompts::Request told = prompts.asked().at(2);
        QCOMPARE(told.kind, UiPrompts::Kind::Information);
        QVERIFY2(told.text.contains(QDir::toNativeSeparators(target)), qPrintable(told.text));
        QVERIFY(QFileInfo(target).size() > 0);
        dialog->close();
    }

    // The Scene tab's remove button asks about the chosen scene by its name, in the question's
    // own quotes on one line.
    void sceneRemovalAsksByName()
    {
        Assembled::addKeypads(QStringLiteral("Xamon49E:ROAD0010"));
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(QStringLiteral("Xamon49E"), QStringLiteral("ROAD0010")));
        Assembled::dismissUsageQuestion();
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog && SettingsDialog::showTab(dialog, QStringLiteral("Scene")));
        auto *scenes = dialog->profileEditor()->findChild<QListWidget *>(QStringLiteral("profileListWidget"));
        QVERIFY(scenes && scenes->count() > 1);
        QListWidgetItem *last = scenes->item(scenes->count() - 1);
        QTest::mouseClick(scenes->viewport(), Qt::LeftButton, Qt::NoModifier, scenes->visualItemRect(last).center());
        auto *remove = dialog->profileEditor()->findChild<QPushButton *>(QStringLiteral("removeButton"));
        QVERIFY(remove);
        QTRY_VERIFY(remove->isEnabled());
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::No));
        QTest::mouseClick(remove, Qt::LeftButton);
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().text,
                 translated("RemoveSceneToolTips").arg(last->data(KXProfileListWidget::NameRole).toString()));
        dialog->close();
    }

    // The tray's Exit closes every sub-window the user opened; the icon library goes with the
    // window.
    void exitClosesTheSubWindows()
    {
        Utilities::setShowQueryExitApplicationDialogFlag(false);
        auto window = std::make_unique<Assembled::Window>();
        auto *library = (*window)->findChild<QPushButton *>(QStringLiteral("iconLibraryOpener"));
        QVERIFY(library);
        QTest::mouseClick(library, Qt::LeftButton);
        QPointer<KXIconLibrary> icons = (*window)->iconLibraryWindow();
        QTRY_VERIFY(icons && icons->isVisible());
        KXSetting *dialog = SettingsDialog::open(*window);
        QVERIFY(dialog);

        KXSystemTrayIcon *tray = nullptr;
        QTRY_VERIFY((tray = (*window)->findChild<KXSystemTrayIcon *>()));
        QVERIFY(tray->contextMenu());
        QAction *exit = tray->contextMenu()->actions().last();
        exit->trigger();
        QVERIFY(!dialog->isVisible());
        QVERIFY(!icons || !icons->isVisible());
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!icons);
    }

    // An action double-clicked in the list is marked on the key that took it; showing another
    // page ends the marks.
    void doubleClickedActionIsMarkedUntilThePageChanges()
    {
        const QString model = QStringLiteral("Bajem90E");
        const QString serial = QStringLiteral("DBL00001");
        AssembledPlugins::installProfile(model, serial, QJsonObject());
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY(view);
        KXActionTreeWidget *tree = window->actionCatalogue();
        QTreeWidgetItem *row = nullptr;
        QTRY_VERIFY([&] {
            for (int i = 0; i < tree->topLevelItemCount() && !row; ++i) {
                QTreeWidgetItem *category = tree->topLevelItem(i);
                for (int c = 0; c < category->childCount(); ++c) {
                    if (category->child(c)
                            ->data(0, KXActionTreeWidget::DataRole)
                            .toJsonObject()
                            .value("UUID")
                            .toString()
                        == QLatin1String("com.brenwick.kexora.system.text"))
                        row = category->child(c);
                }
            }
            return row != nullptr;
        }());
        if (!row->parent()->isExpanded())
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row->parent()).center());
        QTRY_VERIFY(row->parent()->isExpanded());
        tree->scrollToItem(row);
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(row).center());

        PasteWidget *marks = nullptr;
        QTRY_VERIFY((marks = window->pasteWidget()) && marks->isPreviewRunning());
        QTRY_COMPARE(marks->markers().size(), 1);

        auto *pages = qobject_cast<KXPages *>(view->getPageBar());
        QVERIFY(pages && pages->addPageButton);
        QTest::mouseClick(pages->addPageButton, Qt::LeftButton);
        QVERIFY(pages->lastAddedPageButton);
        QTest::mouseClick(pages->lastAddedPageButton, Qt::LeftButton);
        // Well before the marks' own five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!marks->isPreviewRunning(), 1500);
        QVERIFY(marks->markers().isEmpty());
    }

    // The profile list beside the view takes the look of the shown device's family.
    void profileListFollowsTheDeviceFamily_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("keyboardLook");
        QTest::newRow("keyboard") << "Yiflan8ProUS" << true;
        QTest::newRow("keypad") << "Bajem90E" << false;
    }
    void profileListFollowsTheDeviceFamily()
    {
        QFETCH(QString, model);
        QFETCH(bool, keyboardLook);
        const QString serial = QStringLiteral("STY00001");
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        QVERIFY(window.waitForKeypad(model, serial));
        QTRY_COMPARE(window->profilePanel()->profileList()->styleSheet().contains(QStringLiteral("#232323")),
                     keyboardLook);
    }

    // A running toggle names its step in the inspector while the key is shown there.
    void toggleNamesItsRunningStep()
    {
        const QString model = QStringLiteral("Bajem90E");
        const QString serial = QStringLiteral("TGL00001");
        const QString id = QStringLiteral("a7a7a7a7-0000-4000-8000-000000000007");
        const QJsonObject delay{{QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.multiactions.delay")},
                                {QStringLiteral("Settings"), QJsonObject{{QStringLiteral("Delay"), 10}}}};
        QJsonObject toggle = AssembledPlugins::pluginAction(QStringLiteral("com.brenwick.kexora.multiactions.toggle"),
                                                            id);
        toggle.insert(QStringLiteral("Actions"), QJsonArray{delay, delay});
        AssembledPlugins::installProfile(model, serial, {{QStringLiteral("0,0"), toggle}});
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY(view);
        KXActionCanvasLabel *key = nullptr;
        QTRY_VERIFY((key = cellHolding(view, id)));
        // The user picks the key on screen: the inspector shows the toggle.
        QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
        auto *form = window->propertyInspector()->findChild<KXMultiActionForm *>();
        QVERIFY(form);
        QTRY_VERIFY(form->showsCurrentStep());
        QCOMPARE(form->currentStepText(), translated("CurrentStepBy").arg(0));

        // Each press runs a step and moves on; the line names the step the toggle is at.
        for (int press = 0; press < 2; ++press) {
            const QString before = form->currentStepText();
            QVERIFY(control(QStringLiteral("click"), serial, key->record().getLocation()));
            QTRY_VERIFY(form->currentStepText() != before);
            QCOMPARE(form->currentStepText(),
                     translated("CurrentStepBy")
                         .arg(key->record().getThisSettings().value(QStringLiteral("Index")).toInt()));
        }
    }

    // The keyboard's Windows/Mac key switches the settings dialog's system choice.
    void keyboardSystemKeySwitchesTheDialog()
    {
        const QString model = QStringLiteral("Yiflan8ProUS");
        const QString serial = QStringLiteral("OSK00001");
        const QString id = QStringLiteral("b8b8b8b8-0000-4000-8000-000000000008");
        AssembledPlugins::installProfile(
            model, serial,
            {{QStringLiteral("0,0"),
              AssembledPlugins::pluginAction(QStringLiteral("com.brenwick.kexora.device.yiflan8proWinqMac"), id)}});
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        QSignalSpy connected(window->actionCanvas(), &KXActionCanvasWidget::sigDeviceConnected);
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY(view);
        KXActionCanvasLabel *key = nullptr;
        QTRY_VERIFY((key = cellHolding(view, id)));
        // The choice is read once the window has taken the keyboard in: taking it in sets the
        // choice to the keyboard's own system.
        QTRY_VERIFY_WITH_TIMEOUT(!connected.isEmpty(), 20000);
        QComboBox *system = window->settingsDialog()->osComboBox();
        const QString before = system->currentText();
        QVERIFY(control(QStringLiteral("click"), serial, key->record().getLocation()));
        QTRY_VERIFY_WITH_TIMEOUT(system->currentText() != before, 15000);
        QCOMPARE(system->currentText(),
                 before == QLatin1String("Windows") ? QStringLiteral("Mac") : QStringLiteral("Windows"));
    }

    // The screen-mode keypads show their GIF player, or keep their screensaver slots (hidden,
    // as nothing shows them). The GIF keypad runs in the language of its market, where nothing
    // asks to switch; the slots' keypad belongs to another edition.
    void screenModeKeypadsGetTheirMediaWidgets()
    {
        Assembled::prepare(QStringLiteral("zh_CN"));
        Utilities::saveLanguage(Utilities::getSimplifiedChineseCode(KXCoreConfiguration::getSoftwareUUID()));
        const auto pads = Assembled::addKeypads(QStringLiteral("Vipel107V3:MED00001"));
        QCOMPARE(pads.size(), 1);
        const auto saverPad = keypadOfAnotherEdition(QStringLiteral("Kepov373"), QStringLiteral("MED00002"));
        QVERIFY(saverPad);
        Assembled::Window window;
        KXDeviceDisplayWidget *gifs = window.waitForKeypad(QStringLiteral("Vipel107V3"), QStringLiteral("MED00001"));
        QVERIFY(gifs);
        auto *player = gifs->findChild<KXGifDisplayLabel *>();
        QVERIFY(player);
        QVERIFY(!player->text().isEmpty());
        KXDeviceDisplayWidget *savers = viewOfAnotherEdition(window, *saverPad);
        QVERIFY(savers);
        auto *saverSlots = savers->findChild<KXGifOrPictureLabel *>();
        QVERIFY(saverSlots);
        QVERIFY(saverSlots->isHidden());
        QCOMPARE(saverSlots->slotList()->count(), 4);
    }

    // The F keys of the keyboard take their functions from the row under its keys: the popup
    // of a key stores the choice, and closing it sends the keyboard its table.
    void functionKeyRowSendsTheTable()
    {
        const QString model = QStringLiteral("Vubril233");
        const QString serial = QStringLiteral("FKY00001");
        const QList<std::shared_ptr<KXVirtualDevice>> pads{keypadOfAnotherEdition(model, serial)};
        QVERIFY(pads.first());
        Assembled::Window window;
        // A keyboard of another edition.
        KXDeviceDisplayWidget *view = viewOfAnotherEdition(window, *pads.first());
        QVERIFY(view);
        QTRY_VERIFY(pads.first()->isOpen());
        auto *row = view->findChild<QWidget *>(QStringLiteral("functionKeyRow"));
        QVERIFY(row);
        QTRY_VERIFY(row->isVisible());
        const QList<QPushButton *> keys = row->findChildren<QPushButton *>();
        QCOMPARE(keys.size(), 12);
        QPushButton *f3 = nullptr;
        for (QPushButton *key : keys) {
            if (key->property("buttonId").toInt() == 2)
                f3 = key;
        }
        QVERIFY(f3);
        QTest::mouseClick(f3, Qt::LeftButton);
        KXReplaceWidget *popup = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *candidate = qobject_cast<KXReplaceWidget *>(widget); candidate && candidate->isVisible())
                popup = candidate;
        }
        QVERIFY(popup);
        QTest::mouseClick(popup->optionButton(11), Qt::LeftButton); // "VolumePlus"
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QTRY_COMPARE(pads.first()->screen().functionKeys.mid(8, 4), QByteArray::fromHex("01E90000"));
    }

    // A microphone knob shows the microphone's level, as the desktop reports it.
    void microphoneKnobShowsTheLevel()
    {
        KXPlatformRecorder::start();
        KXPlatformRecorder::setMicrophoneVolume(37);
        const QString model = QStringLiteral("Feflev961");
        const QString serial = QStringLiteral("MIC00001");
        const QString id = QStringLiteral("c9c9c9c9-0000-4000-8000-000000000009");
        Utilities::setFirstConnection(model, serial, false);
        QJsonObject knob = AssembledPlugins::pluginAction(QStringLiteral("com.brenwick.kexora.quickcontrol.microphone"),
                                                          id);
        knob.insert(QStringLiteral("Controller"), QStringLiteral("Knob"));
        AssembledPlugins::installProfile(model, serial, {{placeOf(model, 16), knob}});
        Assembled::addKeypads(model + QLatin1Char(':') + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(model, serial);
        QVERIFY(view);
        KXActionCanvasLabel *cell = nullptr;
        QTRY_VERIFY((cell = cellHolding(view, id)));
        QTRY_COMPARE(cell->record().getTmpDisplayString(), QStringLiteral("37%"));
    }
};

KX_TEST(TestWindowRoads)
#include "tst_windowroads.moc"
