/*
 * Qt Test cases that drive a real window with a virtual keypad and check what a user's clicks lead
 * to. A test first writes what it needs to disk (a profile, pictures, a plugin), then calls
 * start(), which adds the keypad and opens the window, so that files and profile are in place when
 * the window loads them. The helpers then find cells and windows, and answer menus from a script.
 * Results are read from cell records, the keypad's received pictures, the plugin log or the stored
 * profile, mostly by polling. cleanup() takes down the opened windows, the main window and the
 * keypad, in that order.
 */
#include "pluginsupport.h"

#include "../background/mediakit.h"

#include "background/kxbackgroundlibrarygivram562.h"
#include "background/kxmotiongraphlibrary.h"
#include "background/kxriqualprogress.h"
#include "background/librarysection.h"
#include "background/selectionwindow.h"
#include "catalogue/kxactiontreewidget.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "device/kxdevicebackgrounddisplaywidget.h"
#include "kxlibrary/kxvirtualdevice.h"
#include "profile/kxprofilemanager.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTreeWidgetItem>

// The backgrounds of a keypad whose keys sit in front of one screen, from a key's menu and the
// screen's own menu: the screen-region selector, the motion-effect library, the press effect on
// a still background, and a plugin's interactive background from its start to its reset.

namespace {

// Profiles, the first-connection setting and the virtual keypad have to name the same model, so
// they share this constant.
const QString kModel = QStringLiteral("Feflev961");

// Menu entries and titles are matched by their shown text, so the tests look up the text for a key
// and do not hard-code one language.
QString translated(const char *key)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
}

// The visible top-level window of that class, or null.
template <typename Window>
Window *shownWindow()
{
    // Top-level widgets that are hidden stay in this list, hence the visibility test. If two
    // windows of the class are visible, the first one in the list is returned.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

// The cell that holds the action of that id (its context is the id without dashes), or, for an
// empty id, the first cell of the controller kind.
KXActionCanvasLabel *cellOf(KXDeviceDisplayWidget *view, const QString &actionId,
                            const QString &controller = QStringLiteral("Keypad"))
{
    // For example "d4d4d4d4-0000-4000-8000-000000000004" becomes
    // "d4d4d4d4000040008000000000000004".
    const QString context = QString(actionId).remove(QLatin1Char('-'));
    for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
        // The controller counts only when the id is empty; with an id, a cell of another kind can
        // match too.
        if (actionId.isEmpty() ? cell->record().getController() == controller : cell->record().getContext() == context)
            return cell;
    }
    return nullptr;
}

// Opens the key's menu with a right click and chooses the entry.
void chooseFromKeyMenu(KXActionCanvasLabel *key, const char *entry)
{
    // The script has to exist before the click, because the menu is answered while the click is
    // being handled. That is also why the number of questions is checked straight after the click,
    // without waiting.
    UiPrompts::Script user;
    user.then(UiPrompts::Answer::choose(translated(entry)));
    QTest::mouseClick(key, Qt::RightButton, Qt::NoModifier, key->rect().center());
    QCOMPARE(user.asked().size(), 1);
    // The failure message joins the offered entries with "|", which shows whether the entry is
    // absent or only worded differently.
    QVERIFY2(user.asked().first().entries.contains(translated(entry)),
             qPrintable(user.asked().first().entries.join('|')));
}

// Whether the window's action list has a row for the action.
bool listed(Kexora &window, const QString &uuid)
{
    // The tree has two levels, categories and below them actions; only the children are compared.
    // Without a tree the loop does not run and the answer is false, so the caller can simply poll.
    const KXActionTreeWidget *tree = window.actionCatalogue();
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *category = tree->topLevelItem(i);
        for (int c = 0; c < category->childCount(); ++c) {
            if (category->child(c)
                    ->data(0, KXActionTreeWidget::DataRole)
                    .toJsonObject()
                    .value(QStringLiteral("UUID"))
                    .toString()
                == uuid)
                return true;
        }
    }
    return false;
}

// Looks for log lines that begin with the event, as in heard {"event":"keyDown". The event has to
// be the first field of the message, and the closing quote in the pattern keeps a longer event
// name from matching.
bool heardEvent(const QSignalSpy &heard, const QString &event)
{
    // A spy holds one argument list per emission; the log text is the signal's first argument.
    for (const QList<QVariant> &line : heard) {
        if (line.at(0).toString().startsWith(QStringLiteral("heard {\"event\":\"%1\"").arg(event)))
            return true;
    }
    return false;
}

// Whether a picture has a reddish pixel (a coarse scan is enough for a painted effect).
bool hasRed(const QImage &picture)
{
    // With steps of 4 a 64 by 64 picture takes 16 x 16 = 256 samples, and a red spot smaller than
    // 4 pixels can be missed. A null picture has no height and counts as not red.
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4) {
            if (AssembledPlugins::isReddish(picture.pixelColor(x, y)))
                return true;
        }
    }
    return false;
}

} // namespace

class TestKeyBackgrounds : public QObject
{
    Q_OBJECT

    std::unique_ptr<Assembled::Window> window;
    // Kept by the test so that it can read what the keypad received. Members are destroyed in
    // reverse order, which would drop this before the window; cleanup() therefore resets both by
    // hand, window first.
    std::shared_ptr<KXVirtualDevice> pad;

    // The window with the keypad in front of it.
    KXDeviceDisplayWidget *start(const QString &serial)
    {
        // The keypad was calibrated before: its first-connection question does not come.
        Utilities::setFirstConnection(kModel, serial, false);
        // The argument has the form model:serial, for example "Feflev961:SEL00001". The keypad is
        // added before the window is built, so it is already there when the window starts.
        const auto pads = Assembled::addKeypads(kModel + QLatin1Char(':') + serial);
        // On null no window has been created, so callers must check the result before they go on.
        if (pads.size() != 1)
            return nullptr;
        pad = pads.first();
        window = std::make_unique<Assembled::Window>();
        return window->waitForKeypad(kModel, serial);
    }

private slots:
    // Qt Test runs this before a test function and again before a further data row, so rows do not
    // share a window or keypad.
    void init() { Assembled::prepare(); }
    void cleanup()
    {
        // The windows the entries opened have no parent.
        QList<QPointer<QWidget>> opened;
        // The windows are collected first and deleted afterwards. Should deleting one take another
        // with it, its QPointer turns null and the later delete does nothing.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<SelectionWindow *>(widget) || qobject_cast<KXMotionGraphLibrary *>(widget)
                || qobject_cast<KXBackgroundLibraryGivram562 *>(widget))
                opened.append(widget);
        }
        for (const QPointer<QWidget> &widget : opened)
            delete widget.data();
        // The window goes before the keypad it was showing.
        window.reset();
        pad.reset();
    }

    // A key's (or knob's) screenshot and recording entries open the screen-region selector for
    // its area of the screen.
    void screenRegionEntriesOpenTheSelector_data()
    {
        // The first two columns say which cell is clicked and what is chosen; the last two are the
        // values expected in the selector's recordMode and keyArea.
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("recording");
        QTest::addColumn<bool>("keyArea");
        QTest::newRow("key screenshot") << "Keypad"
                                        << "CapShotScreen" << false << true;
        QTest::newRow("key recording") << "Keypad"
                                       << "ReCordVedio" << true << true;
        QTest::newRow("knob recording") << "Knob"
                                        << "ReCordVedio" << true << false;
    }
    void screenRegionEntriesOpenTheSelector()
    {
        QFETCH(QString, controller);
        QFETCH(QString, entry);
        QFETCH(bool, recording);
        QFETCH(bool, keyArea);
        KXDeviceDisplayWidget *view = start(QStringLiteral("SEL00001"));
        QVERIFY(view);
        // No profile is installed here, so there is no id to look for and the first cell of the
        // controller kind is taken.
        KXActionCanvasLabel *cell = cellOf(view, QString(), controller);
        QVERIFY(cell);
        // Makes sure that a selector found later was opened by the menu entry.
        QVERIFY(!shownWindow<SelectionWindow>());
        // The temporary byte array lives until the end of the full statement, so the pointer stays
        // valid for the whole call.
        chooseFromKeyMenu(cell, entry.toLatin1().constData());
        SelectionWindow *selector = nullptr;
        // The assignment is inside the polled condition, so it is repeated until a window shows
        // up; the inner parentheses keep it a single expression.
        QTRY_VERIFY((selector = shownWindow<SelectionWindow>()));
        QCOMPARE(selector->recordMode, recording);
        QCOMPARE(selector->keyArea, keyArea);
    }

    // A key's motion-effect library gives the key the effect picked there.
    void motionEffectLibraryGivesTheKeyItsEffect()
    {
        // The effect file has to be in the library folder before the library window opens and
        // loads its thumbnails.
        const QString library = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                + QStringLiteral("/motionGraphLib/motionGraphLib");
        KXTest::writeFile(library + QStringLiteral("/sparks.gif"), AssembledPlugins::animatedGif({Qt::red, Qt::blue}));
        const QString folder = AssembledPlugins::installProfile(
            kModel, QStringLiteral("MOT00001"),
            {{QStringLiteral("0,0"),
              AssembledPlugins::pluginAction(QStringLiteral("com.brenwick.kexora.system.text"),
                                             QStringLiteral("d4d4d4d4-0000-4000-8000-000000000004"))}});
        KXDeviceDisplayWidget *view = start(QStringLiteral("MOT00001"));
        QVERIFY(view);
        KXActionCanvasLabel *key = nullptr;
        QTRY_VERIFY((key = cellOf(view, QStringLiteral("d4d4d4d4-0000-4000-8000-000000000004"))));

        chooseFromKeyMenu(key, "MotionEffectsLib");
        KXMotionGraphLibrary *effects = nullptr;
        QTRY_VERIFY((effects = shownWindow<KXMotionGraphLibrary>()));
        // Both conditions are needed: first() on an empty label list would be invalid even when
        // loading is over.
        QTRY_VERIFY(effects->thumbnailsLoaded() && !effects->labels().isEmpty());
        QLabel *sparks = effects->labels().first();
        // A click needs a visible label, so a hidden one is brought up through its section's
        // header first. A label already on view is left alone.
        if (!sparks->isVisible())
            QTest::mouseClick(effects->keyEffectSection()->header, Qt::LeftButton);
        QTest::mouseClick(sparks, Qt::LeftButton);
        QCOMPARE(effects->selectedLabel(), sparks);
        QTest::mouseClick(effects->applyButton(), Qt::LeftButton);

        // The setting is filled some time after the click on apply, so it is polled. It holds a
        // file name relative to the profile's Images folder.
        QTRY_VERIFY(!key->record().getSettings().value(QStringLiteral("motionEffects")).toString().isEmpty());
        // The name is taken from the record and not assumed to be sparks.gif, so the check holds
        // whatever name the copy was given.
        const QString copied = folder + QStringLiteral("/Images/")
                               + key->record().getSettings().value(QStringLiteral("motionEffects")).toString();
        QVERIFY2(QFileInfo::exists(copied), qPrintable(copied));
    }

    // A held key plays its press effect over a still background: the screen's frame sender,
    // asleep while nothing moves, wakes for it.
    void pressOnAStillBackgroundPlaysTheEffect()
    {
        const QString serial = QStringLiteral("EFF00001");
        QJsonObject action = AssembledPlugins::pluginAction(QStringLiteral("com.brenwick.kexora.system.text"),
                                                            QStringLiteral("e5e5e5e5-0000-4000-8000-000000000005"));
        // The effect is set directly in the profile; the file it names is written below, before
        // the window starts.
        action.insert(QStringLiteral("Settings"),
                      QJsonObject{{QStringLiteral("motionEffects"), QStringLiteral("red.gif")}});
        const QString folder = AssembledPlugins::installProfile(kModel, serial, {{QStringLiteral("0,0"), action}},
                                                                {{QStringLiteral("motionGraphModeAllorKey"), 0},
                                                                 {QStringLiteral("useAllKey"), false}});
        // Both frames are red, so the check does not depend on which frame is showing when the
        // picture is read.
        KXTest::writeFile(folder + QStringLiteral("/Images/red.gif"),
                          AssembledPlugins::animatedGif({Qt::red, Qt::red}, 64));
        KXDeviceDisplayWidget *view = start(serial);
        QVERIFY(view);
        KXActionCanvasLabel *key = nullptr;
        QTRY_VERIFY((key = cellOf(view, QStringLiteral("e5e5e5e5-0000-4000-8000-000000000005"))));
        // The sender runs out its frames after the start and falls asleep.
        quint64 received = pad->recordCount();
        QElapsedTimer quiet;
        quiet.start();
        // Passes once no new record has arrived for more than 500 ms. A change in the count
        // restarts the clock: if the last record comes at 300 ms, the wait ends after 800 ms at
        // the earliest. Pressing earlier would not prove that a sleeping sender wakes up.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     if (pad->recordCount() != received) {
                                         received = pad->recordCount();
                                         quiet.restart();
                                     }
                                     return quiet.elapsed() > 500;
                                 }()),
                                 10000);
        // The baseline: with no red before the press, red seen afterwards comes from the effect.
        QVERIFY(!hasRed(pad->screen().backgrounds.value(0)));

        QVERIFY(Assembled::control({{QStringLiteral("cmd"), QStringLiteral("press")},
                                    {QStringLiteral("serial"), serial},
                                    {QStringLiteral("location"), key->record().getLocation()}}));
        // The key is still held here; the release is sent only after red has been seen.
        QTRY_VERIFY_WITH_TIMEOUT(hasRed(pad->screen().backgrounds.value(0)), 5000);
        QVERIFY(Assembled::control({{QStringLiteral("cmd"), QStringLiteral("release")},
                                    {QStringLiteral("serial"), serial},
                                    {QStringLiteral("location"), key->record().getLocation()}}));
    }

    // A stored background video that cannot play says why in the window's notice.
    void aVideoThatCannotPlaySaysWhy_data()
    {
        QTest::addColumn<QSize>("size"); // empty: bytes that are no video
        QTest::addColumn<QString>("told");
        // The width of 1920 is still within 1080p; it is the height, 1200 against 1080, that goes
        // over.
        QTest::newRow("larger than 1080p") << QSize(1920, 1200) << "BackgroundVideoOver1080p";
        // A default QSize is -1 by -1, so isEmpty() is true and the test takes the branch that
        // writes plain bytes.
        QTest::newRow("undecodable") << QSize() << "BackgroundVideoUnreadable";
    }
    void aVideoThatCannotPlaySaysWhy()
    {
        QFETCH(QSize, size);
        QFETCH(QString, told);
        const QString serial = QStringLiteral("VID00001");
        // The profile refers to the clip by file name; the clip itself is put into the Images
        // folder below, before the start.
        const QJsonObject placement{{QStringLiteral("FullPixMap_VEDIO_DEV"), QStringLiteral("clip.mp4")},
                                    {QStringLiteral("Full_leftValue_VEDIO_DEV"), 0},
                                    {QStringLiteral("Full_rightValue_VEDIO_DEV"), 100},
                                    {QStringLiteral("VEDIO_scale_w_Full"), 854},
                                    {QStringLiteral("VEDIO_scale_h_Full"), 480},
                                    {QStringLiteral("VEDIO_clipping_w_Full"), 854},
                                    {QStringLiteral("VEDIO_clipping_h_Full"), 480}};
        const QString folder = AssembledPlugins::installProfile(kModel, serial, QJsonObject(), placement);
        const QString clip = folder + QStringLiteral("/Images/clip.mp4");
        if (size.isEmpty()) {
            KXTest::writeFile(clip, QByteArray(4096, 'k'));
        } else {
            // The folder has to exist before the video is written; mkpath also succeeds if it is
            // already there.
            QDir().mkpath(QFileInfo(clip).path());
            MediaKit::Recipe recipe;
            recipe.width = size.width();
            recipe.height = size.height();
            recipe.frames = 3;
            QVERIFY(MediaKit::writeVideo(clip, recipe));
        }
        QVERIFY(start(serial));
        // The notice is looked up by object name and can be found while still hidden, so its
        // existence and its visibility are checked separately.
        auto *notice = window->get()->findChild<kxRiqualProgress *>(QStringLiteral("backgroundVideoNotice"));
        QVERIFY(notice);
        QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 10000);
        // Compared only after the notice is visible, as the title tells the two causes apart.
        QCOMPARE(notice->getTitle(), translated(told.toLatin1().constData()));
    }

    // A plugin's interactive background chosen from a key's library runs on the screen; the
    // screen's "Reset background" ends it.
    void interactiveBackgroundFromAKeyAndItsReset()
    {
        QVERIFY2(AssembledPlugins::peerInstalled(), "the ws package is missing: run scripts/install-deps.sh");
        const QString plugin =
            AssembledPlugins::installCommandPlugin(QStringLiteral("com.example.interactive.kxPlugin"), QJsonObject());
        AssembledPlugins::writePicture(plugin + QStringLiteral("/icon.png"), Qt::green);
        const QString serial = QStringLiteral("INT00001");
        AssembledPlugins::installProfile(kModel, serial, QJsonObject());
        KXDeviceDisplayWidget *view = start(serial);
        QVERIFY(view);
        // The spy is set up before the scene is chosen, so the keyDown line cannot go by
        // unrecorded.
        QSignalSpy heard(KXPluginServer::existingInstance(), &KXPluginServer::sigPrintLog);
        KXActionCanvasLabel *key = cellOf(view, QString());
        QVERIFY(key);
        // The action list has taken the plugin in.
        QTRY_VERIFY_WITH_TIMEOUT(listed(**window, QStringLiteral("com.example.interactive.scene")), 10000);

        chooseFromKeyMenu(key, "VideoBackgroundLibrary");
        KXBackgroundLibraryGivram562 *library = nullptr;
        QTRY_VERIFY((library = shownWindow<KXBackgroundLibraryGivram562>()));
        QCOMPARE(library->interactiveLabels().size(), 1);
        QLabel *scene = library->interactiveLabels().first();
        QTest::mouseClick(scene, Qt::LeftButton);
        QCOMPARE(library->selectedLabel(), scene);
        QTest::mouseClick(library->applyButton(), Qt::LeftButton);

        // The scene does not go onto the clicked key: its action is stored in a separate label
        // that the view keeps for the interactive background.
        KXActionCanvasLabel *hidden = view->getInteractiveBackgroundLabel();
        QVERIFY(hidden);
        QTRY_COMPARE(hidden->record().getThisActionUUID(), QStringLiteral("com.example.interactive.scene"));
        // The record above shows that the choice was taken over; this log line shows that the
        // event came through as well. The long limit leaves time for the plugin to start.
        QTRY_VERIFY_WITH_TIMEOUT(heardEvent(heard, QStringLiteral("keyDown")), 30000);

        // The screen's own menu: a right click beside the keys.
        KXDeviceBackGroundDisplayWidget *screen = view->getBackGroundDisplayWidget();
        QVERIFY(screen);
        // Drops the earlier lines, so a willDisappear found below must have come after this point.
        heard.clear();
        UiPrompts::Script user;
        user.then(UiPrompts::Answer::choose(translated("ResetBackground")));
        // The helper for keys clicks the centre of a cell; here the click goes to the screen
        // widget, close to its top left corner.
        QTest::mouseClick(screen, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(user.asked().size(), 1);
        // The label itself stays and only its action is emptied, so the pointer from before can
        // still be read.
        QTRY_VERIFY(hidden->record().getThisActionUUID().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(heardEvent(heard, QStringLiteral("willDisappear")), 10000);
        // The whole manifest is searched as text, so the scene's id would be noticed in whichever
        // field it was left.
        const QString stored = QString::fromUtf8(
            QJsonDocument(KXProfileManager::instance()
                              ->getProfileData(hidden->record().getCurrentMainProfileName(),
                                               hidden->record().getCurrentMainProfilePath())
                              .manifest)
                .toJson());
        QVERIFY2(!stored.contains(QStringLiteral("com.example.interactive.scene")), qPrintable(stored));
    }
};

// The class is declared in a .cpp file, so the moc output included below is needed for its
// Q_OBJECT code and test slots.
KX_TEST(TestKeyBackgrounds)
#include "tst_keybackgrounds.moc"
