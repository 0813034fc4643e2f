/*
 * Opens secondary windows by the roads a user takes and compares where each one lands with the
 * window it was opened from. The usual path is to connect a simulated keypad under a serial of the
 * test's own, wait for its view, put the main window at a known place, open the window under test
 * and hand both windows to standsCentred. Places are settled before anything is opened, since a
 * window is measured against where its opener stands at that moment. Two tests run over data rows,
 * and the row's "road" picks the branch that does the opening.
 */
#include "keysupport.h"
#include "pluginsupport.h"
#include "settingssupport.h"
#include "windowplace.h"

#include "background/kxbackgroundlibrary.h"
#include "background/kxriqualbackgroundstyle.h"
#include "images/kxiconlibrary.h"
#include "kxservicestandin.h"
#include "profileui/kxdeviceprofilemanagewidget.h"
#include "profileui/kxprofileeditor.h"

#include "common/serviceaddress.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "update/kxconnecthelptipswidget.h"
#include "update/kxupdatecheckversion.h"
#include "update/updater.h"
#include "update/updaterfirmware.h"
#include "common/uiprompts.h"
#include "inspector/forms/kxstreamingactions.h"
#include "streaming/obspropertyinspector.h"

#include <QDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include <memory>

// The windows that open over the main window stand centred on the window that opened them (as
// far as the screen lets them), not in the screen's corner, and so do the questions asked over
// a window; the libraries, the settings and the background editor close on Escape as a dialog
// does. The OBS connection window opens by itself only once, and the form then says why nothing
// is connected.

namespace {

using WindowPlace::standsCentred;

// Escape pressed where the window has the keyboard, once it is the active window.
bool closesOnEscape(QWidget *window)
{
    // Activation is only a request to the window system, so the key waits until it is granted. A
    // window that never becomes active gives false, just as one that ignores Escape does.
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return false;
    // A real key press reaches the focused child first and climbs to the window only if it is not
    // accepted. Sending it to the child therefore also catches a field that keeps Escape for
    // itself; without a focused child the window gets it directly.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
    // Being hidden counts as closed. The window object has to outlive the wait, which keeps asking
    // it.
    return KXTest::waitFor([window] { return !window->isVisible(); });
}

// Finds a window by its class rather than through its opener. Null while none is visible lets
// callers repeat the search inside QTRY_VERIFY until the window appears.
template <typename Window>
Window *shownTopLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        // The visibility test passes over instances that exist but are not shown, so a window
        // built ahead of its use is not taken for an opened one.
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test, one with a _data twin once for each row, and init()
// before every such run, so no row builds on the keypads or windows of another.
class TestWindowPlaces : public QObject
{
    Q_OBJECT

    // The main window away from the screen's corner, so that a window left there shows.
    static void placeMainWindow(Assembled::Window &window)
    {
        // At 700 x 520 and 60,40 the middle of the window is at 410,300. A 400 x 300 window
        // centred on it belongs near 210,150, far enough from 0,0 to tell the two apart.
        window->resize(700, 520);
        window->move(60, 40);
        // A move may take effect later than the call, so the place is waited for. A failure here
        // marks the test as failed but returns from this helper only.
        QTRY_COMPARE(window->pos(), QPoint(60, 40));
    }

private slots:
    void init() { Assembled::prepare(); }

    void theObsConnectionWindowOpensOnceAndCentred()
    {
        const QString serial = QStringLiteral("PLACE001");
        // Installed before the keypad and the window exist, so the two OBS keys are there when the
        // profile is loaded. Positions "0,0" and "1,0" are the keys fetched below with keyAt(view,
        // 0, 0) and keyAt(view, 1, 0).
        AssembledPlugins::installProfile(
            QStringLiteral("Xamon49E"), serial,
            {{QStringLiteral("0,0"),
              AssembledPlugins::pluginAction(QStringLiteral("com.brenwick.kexora.obsstudio.record"),
                                             QStringLiteral("obs-0001"))},
             {QStringLiteral("1,0"),
              AssembledPlugins::pluginAction(QStringLiteral("com.brenwick.kexora.obsstudio.stream"),
                                             QStringLiteral("obs-0002"))}});
        Assembled::addKeypads(QStringLiteral("Xamon49E:") + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), serial);
        QVERIFY(view);
        placeMainWindow(window);

        KXActionCanvasLabel *record = Assembled::keyAt(view, 0, 0);
        KXActionCanvasLabel *stream = Assembled::keyAt(view, 1, 0);
        QVERIFY(record && stream);
        // Selecting the key is all the test does: the connection window has to open from that
        // alone, without a click on the form.
        Assembled::selectKey(record);
        QVERIFY(KXStreamingActions::instance() && KXStreamingActions::instance()->obsPanel());
        OBSPropertyInspector *panel = KXStreamingActions::instance()->obsPanel();
        QWidget *connection = panel->connectionWindow();
        QTRY_VERIFY(connection->isVisible());
        QVERIFY2(standsCentred(connection, window.get()),
                 qPrintable(QStringLiteral("at %1,%2").arg(connection->x()).arg(connection->y())));
        // Closed as a user would dismiss it, so that finding it visible later can only mean it was
        // opened again.
        connection->close();

        // Other OBS keys afterwards: the window stays closed, the form says why.
        Assembled::selectKey(stream);
        // Each selection is waited for until the form shows its action. Otherwise the second could
        // overtake the first, and the form might never have changed keys at all.
        QTRY_COMPARE(panel->displayedActionUUID(), QStringLiteral("com.brenwick.kexora.obsstudio.stream"));
        Assembled::selectKey(record);
        QTRY_COMPARE(panel->displayedActionUUID(), QStringLiteral("com.brenwick.kexora.obsstudio.record"));
        // Past the short delays with which the form may open the window.
        QVERIFY(KXTest::passDelay(300));
        // That something does not happen cannot be polled for: the check would pass at once. Hence
        // the fixed delay before it.
        QVERIFY(!connection->isVisible());
        auto *status = panel->findChild<QLabel *>(QStringLiteral("status"));
        QVERIFY(status && status->isVisible());
        QCOMPARE(
            status->text(),
            QStringLiteral(
                "Not connected: no connection to OBS Studio has been made yet. Use “View Connection Info” to connect."));
    }

    void theBackgroundLibraryOpensCentred()
    {
        const QString serial = QStringLiteral("PLACE002");
        Assembled::addKeypads(QStringLiteral("Bajem90E:") + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Bajem90E"), serial);
        QVERIFY(view);
        // The first start's question is answered first: the library is to have the keyboard.
        Assembled::dismissUsageQuestion();
        placeMainWindow(window);
        KXActionCanvasLabel *cell = nullptr;
        for (KXActionCanvasLabel *candidate : view->getGridCells()) {
            // The loop does not stop at a match, so the last cell with location 1 is used.
            if (candidate->record().getLocation() == 1)
                cell = candidate;
        }
        QVERIFY(cell);
        // The answer is scripted before the right click that brings up the menu. One entry in
        // asked() then shows that the click led to exactly one menu.
        UiPrompts::Script menu;
        menu.then(
            [](const UiPrompts::Request &) { return UiPrompts::Answer::choose(QStringLiteral("Background Library")); });
        QTest::mouseClick(cell, Qt::RightButton, Qt::NoModifier, cell->rect().center());
        QTRY_COMPARE(menu.asked().size(), 1);
        KXBackgroundLibrary *library = nullptr;
        // The assignment is part of the condition, so every retry searches again and the pointer
        // is set once the window is up.
        QTRY_VERIFY((library = shownTopLevel<KXBackgroundLibrary>()));
        QVERIFY2(standsCentred(library, window.get()),
                 qPrintable(QStringLiteral("at %1,%2").arg(library->x()).arg(library->y())));
        QVERIFY(closesOnEscape(library));
    }

    // The windows opened from the main window by the user's roads: the top bar's buttons, the
    // settings' update check, a key's background menu, the help of a keypad that stays closed
    // and the newer firmware offered to a keypad that connects. Each is titled by what it is
    // (the translation of the key in "title"), not by the program's name.
    void windowsOfTheMainWindowOpenCentred_data()
    {
        QTest::addColumn<QString>("road");
        // Decides two things: how the window is closed at the end, and whether the first start's
        // question is dismissed beforehand, since Escape needs the keyboard to be free for the
        // window.
        QTest::addColumn<bool>("escapeCloses");
        QTest::addColumn<QString>("title");
        QTest::newRow("settings") << QStringLiteral("settings") << true << QStringLiteral("Setting");
        // Shares its title key with the row above because both roads end in the same settings
        // dialog.
        QTest::newRow("scene panel's edit button") << QStringLiteral("scene edit") << true << QStringLiteral("Setting");
        QTest::newRow("icon library") << QStringLiteral("icon library") << true << QStringLiteral("IconLibrary");
        QTest::newRow("app updates") << QStringLiteral("app updates") << false << QStringLiteral("AppUpdates");
        QTest::newRow("background editor")
            << QStringLiteral("background editor") << true << QStringLiteral("ScreenBackgroundTitle");
        QTest::newRow("connection wizard") << QStringLiteral("connection wizard") << false << QStringLiteral("Tips");
        QTest::newRow("firmware update") << QStringLiteral("firmware update") << false
                                         << QStringLiteral("UpdateFirmware");
    }

    void windowsOfTheMainWindowOpenCentred()
    {
        QFETCH(QString, road);
        QFETCH(bool, escapeCloses);
        QFETCH(QString, title);
        const QString serial = QStringLiteral("PLACE003");
        const auto pads = Assembled::addKeypads(QStringLiteral("Bajem90E:") + serial);
        // Set before the main window is created, so that already its first attempt to open the
        // keypad fails and the help is offered.
        if (road == QLatin1String("connection wizard"))
            pads.first()->setOpenFails(true);
        Assembled::Window window;
        if (escapeCloses)
            Assembled::dismissUsageQuestion();
        placeMainWindow(window);
        // Declared outside the branch that fills it, so the service keeps answering until the test
        // ends; within the branch it would be gone before the window is checked.
        std::unique_ptr<KXServiceStandIn> firmwareService;
        auto translated = [](const char *key) {
            return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
        };
        QWidget *opened = nullptr;
        if (road == QLatin1String("settings")) {
            opened = SettingsDialog::open(window);
        } else if (road == QLatin1String("scene edit")) {
            auto *edit = window->profilePanel()->findChild<QPushButton *>(QStringLiteral("editProfileButton"));
            QVERIFY(edit);
            QTRY_VERIFY(edit->isVisible());
            QTest::mouseClick(edit, Qt::LeftButton);
            // The button gives no pointer back, so the dialog is taken from its shared instance
            // after the click.
            opened = KXSetting::GetInstance();
            QTRY_VERIFY(opened && opened->isVisible());
        } else if (road == QLatin1String("icon library")) {
            auto *opener = window->findChild<QPushButton *>(QStringLiteral("iconLibraryOpener"));
            QVERIFY(opener && opener->isVisible());
            QTest::mouseClick(opener, Qt::LeftButton);
            QTRY_VERIFY((opened = shownTopLevel<KXIconLibrary>()));
        } else if (road == QLatin1String("app updates")) {
            KXSetting *dialog = SettingsDialog::open(window);
            QVERIFY(dialog);
            QVERIFY(SettingsDialog::showTab(dialog, QStringLiteral("General")));
            // Puts the dialog's corner near the main window's middle. The update window is
            // measured against the main window below, so one centred on the settings instead would
            // fail.
            dialog->move(400, 300);
            QTest::mouseClick(dialog->checkForUpdatesButton(), Qt::LeftButton);
            QTRY_VERIFY(window->updater() && window->updater()->isVisible());
            opened = window->updater();
        } else if (road == QLatin1String("background editor")) {
            KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Bajem90E"), serial);
            QVERIFY(view);
            KXActionCanvasLabel *cell = Assembled::keyAt(view, 0, 0);
            QVERIFY(cell);
            // The menu entry is chosen by its translated text, looked up from the same table as
            // the titles.
            const QString entry = translated("CapImage");
            UiPrompts::Script menu;
            menu.then([entry](const UiPrompts::Request &) { return UiPrompts::Answer::choose(entry); });
            QTest::mouseClick(cell, Qt::RightButton, Qt::NoModifier, cell->rect().center());
            QTRY_COMPARE(menu.asked().size(), 1);
            QTRY_VERIFY((opened = shownTopLevel<KXRiqualBackGroundStyle>()));
        } else if (road == QLatin1String("firmware update")) {
            // The service offers newer firmware once the window stands; the keypad then connects
            // again and is offered it.
            QVERIFY(window.waitForKeypad(QStringLiteral("Bajem90E"), serial));
            pads.first()->setFirmwareVersion(QStringLiteral("1.0.2.5"));
            firmwareService = std::make_unique<KXServiceStandIn>();
            // The temporary QSettings writes its file when it is destroyed at the end of this
            // statement, so the address is stored before the keypad connects again.
            QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
                .setValue(kxUpdateCheckVersion::serviceKey(), firmwareService->baseUrl());
            const QJsonObject document{
                {"CurrentVersion",
                 QJsonObject{{KXCoreConfiguration::GetDevNameFromUpdateTool(QStringLiteral("Bajem90E")),
                              QJsonObject{{"Version", "1.0.2.6"}}}}}};
            firmwareService->route(
                "GET", QUrl(KXCoreConfiguration::getFirmwareInformationUrl(kxUpdateCheckVersion::serviceKey())).path(),
                KXServiceStandIn::Reply::with(200, QJsonDocument(document).toJson()));
            // Comes last: the keypad's version, the service address and the reply must all be in
            // place when the new connection sets off the check.
            QVERIFY(Assembled::control({{"cmd", "replug"}, {"serial", serial}}));
            QTRY_VERIFY_WITH_TIMEOUT((opened = shownTopLevel<UpdaterFirmware>()), 20000);
        } else {
            QPushButton *help = Assembled::connectionHelp(window);
            QVERIFY(help);
            QTest::mouseClick(help, Qt::LeftButton);
            QTRY_VERIFY(KXConnectHelpTipsWidget::instance()->isVisible());
            opened = KXConnectHelpTipsWidget::instance();
        }
        QVERIFY(opened && opened->isVisible());
        QVERIFY2(standsCentred(opened, window.get()),
                 qPrintable(QStringLiteral("at %1,%2").arg(opened->x()).arg(opened->y())));
        // Without this, a missing translation would pass the next comparison whenever the window
        // had no title either.
        QVERIFY(!translated(qPrintable(title)).isEmpty());
        QCOMPARE(opened->windowTitle(), translated(qPrintable(title)));
        if (escapeCloses)
            QVERIFY(closesOnEscape(opened));
        else if (road == QLatin1String("connection wizard"))
            KXConnectHelpTipsWidget::release();
        else
            opened->close();
    }

    // A question asked over a window stands centred on it, whatever box asks it: deleting a
    // key's action asks over the main window, removing a scene over the settings.
    void questionsOpenCentredOnTheirWindow_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("delete a key's action") << QStringLiteral("delete");
        QTest::newRow("remove a scene") << QStringLiteral("remove scene");
    }

    void questionsOpenCentredOnTheirWindow()
    {
        QFETCH(QString, road);
        const QString serial = QStringLiteral("PLACE004");
        Assembled::addKeypads(QStringLiteral("Xamon49E:") + serial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Xamon49E"), serial);
        QVERIFY(view);
        Assembled::dismissUsageQuestion();
        placeMainWindow(window);
        QWidget *over = window.get();
        std::function<void()> ask;
        if (road == QLatin1String("delete")) {
            KXActionCanvasLabel *key = nullptr;
            // The profile's actions may arrive after the view does, so the key is fetched again
            // until it carries one. An empty key would leave nothing to ask about.
            QTRY_VERIFY((key = Assembled::keyAt(view, 0, 0)) && !key->record().getThisActionUUID().isEmpty());
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
            Assembled::selectKey(key);
            ask = [&window] { QTest::keyClick(window.get(), Qt::Key_Delete); };
        } else {
            KXSetting *dialog = SettingsDialog::open(window);
            QVERIFY(dialog && SettingsDialog::showTab(dialog, QStringLiteral("Scene")));
            dialog->move(120, 90);
            QTRY_COMPARE(dialog->pos(), QPoint(120, 90));
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            auto *scenes = dialog->profileEditor()->findChild<QListWidget *>(QStringLiteral("profileListWidget"));
            QVERIFY(scenes && scenes->count() > 1);
            // visualItemRect gives viewport coordinates, which is why the click goes to the
            // viewport and not to the list itself.
            const QRect last = scenes->visualItemRect(scenes->item(scenes->count() - 1));
            QTest::mouseClick(scenes->viewport(), Qt::LeftButton, Qt::NoModifier, last.center());
            auto *remove = dialog->profileEditor()->findChild<QPushButton *>(QStringLiteral("removeButton"));
            QVERIFY(remove);
            // A click on a disabled button does nothing, and the question would never come.
            QTRY_VERIFY(remove->isEnabled());
            over = dialog;
            ask = [remove] { QTest::mouseClick(remove, Qt::LeftButton); };
        }
        // The question waits for its answer in a loop of its own: it is looked at from a timer,
        // then dismissed.
        QString where;
        bool centred = false;
        QTimer poll;
        // Looks for any visible QDialog instead of a certain class, so the check holds whichever
        // box asks. A box not yet exposed may still lack its final place, so it is waited for
        // first.
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *shown : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QDialog *>(shown);
                if (!box || !box->isVisible() || !KXTest::waitForExposed(box))
                    continue;
                // Stopped before measuring so that no later tick measures again; the place is read
                // before the box is dismissed.
                poll.stop();
                centred = standsCentred(box, over);
                where = QStringLiteral("%1 at %2,%3 over %4,%5 %6 x %7")
                            .arg(QString::fromLatin1(box->metaObject()->className()))
                            .arg(box->x())
                            .arg(box->y())
                            .arg(over->x())
                            .arg(over->y())
                            .arg(over->width())
                            .arg(over->height());
                // Answers in the negative and ends the box's own loop, which lets ask() return.
                box->reject();
                return;
            }
        });
        // Must run before ask(), which may not return until the box is gone. Timers still fire in
        // the box's loop, so the poll gets its turn there.
        poll.start(50);
        ask();
        // The text doubles as the sign that a box was met: it stays empty if none appeared. A 300
        // x 200 box centred over the main window would read "at 260,200 over 60,40 700 x 520",
        // from 60 + (700 - 300) / 2 and 40 + (520 - 200) / 2.
        QTRY_VERIFY(!where.isEmpty());
        QVERIFY2(centred, qPrintable(where));
    }

    void theDebugWindowOpensCentredOnTheSettings()
    {
        Assembled::Window window;
        placeMainWindow(window);
        KXSetting *dialog = SettingsDialog::open(window);
        QVERIFY(dialog);
        dialog->move(120, 90);
        QTRY_COMPARE(dialog->pos(), QPoint(120, 90));
        QVERIFY(dialog->versionLabel());
        // The version label sits on this tab and can be double-clicked only once the tab is shown.
        SettingsDialog::showTab(dialog, QStringLiteral("General"));
        QTRY_VERIFY(dialog->versionLabel()->isVisible());
        QTest::mouseDClick(dialog->versionLabel(), Qt::LeftButton);
        QWidget *debugger = nullptr;
        // The lambda is called anew on every retry. inherits() compares the class name at run
        // time, so the debug window's type need not be known here.
        QTRY_VERIFY([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->inherits("KXDebugger") && widget->isVisible())
                    debugger = widget;
            }
            return debugger != nullptr;
        }());
        QVERIFY2(standsCentred(debugger, dialog),
                 qPrintable(QStringLiteral("at %1,%2").arg(debugger->x()).arg(debugger->y())));
        debugger->close();
        dialog->close();
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its generated meta-object code has to be
// included after it.
KX_TEST(TestWindowPlaces)
#include "tst_windowplaces.moc"
