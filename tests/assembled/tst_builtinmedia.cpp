/*
 * Drives the media libraries the way a user does: right-click a key, choose a menu entry, select a
 * thumbnail, apply. The outcome is then read at the far end, from the key's record or the page's
 * manifest and from the pictures the simulated keypad received. Playing is proved by comparing
 * pictures over time, so a resting picture is taken before the step that should change it. The two
 * effect tests share a fixture that installs the profile, adds the keypad and opens the library;
 * its open() must succeed before its cell and library are used.
 */
#include "pluginsupport.h"

#include "background/kxbackgroundlibrary.h"
#include "background/kxmotiongraphlibrary.h"
#include "background/kxriqualbackgroundstyle.h"
#include "background/librarysection.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/uiprompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

// The libraries a key's menu opens list the videos and press effects the program ships, and the
// one the user applies reaches the keypad.
class TestBuiltinMedia : public QObject
{
    Q_OBJECT

    template <typename Library>
    static Library *openedLibrary()
    {
        // Stays null if no visible library of this type turns up within 5 seconds. The wait's own
        // result is dropped because callers test the pointer.
        Library *found = nullptr;
        (void)KXTest::waitFor(
            [&] {
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    // Visibility matters as well as type: a closed library may still exist as a
                    // hidden top-level widget.
                    if (auto *library = qobject_cast<Library *>(widget); library && library->isVisible())
                        found = library;
                }
                return found != nullptr;
            },
            5000);
        return found;
    }

    // The file names behind the thumbnails, sorted so that a comparison doesn't depend on the
    // order in which the library lays them out. Expected lists must therefore be in alphabetical
    // order.
    static QStringList names(const QList<QLabel *> &labels)
    {
        QStringList list;
        for (QLabel *label : labels)
            list << QFileInfo(label->property("videoPath").toString()).fileName();
        list.sort();
        return list;
    }

    // The first key of the view that holds an action (the profile put one there).
    static KXActionCanvasLabel *placedCell(KXDeviceDisplayWidget *view)
    {
        // Gives null while no cell holds an action yet, which lets open() poll it until the
        // profile has reached the view.
        for (KXActionCanvasLabel *candidate : view->getGridCells()) {
            if (!candidate->record().getThisActionUUID().isEmpty())
                return candidate;
        }
        return nullptr;
    }

    // The key's own menu, answered with one of its entries.
    static void chooseFromMenu(KXActionCanvasLabel *cell, const QString &entry, QStringList *offered)
    {
        // The script has to exist before the click, and it stays alive through the wait below so
        // that it can answer a menu that opens late.
        UiPrompts::Script menu;
        menu.then([entry, offered](const UiPrompts::Request &request) {
            *offered = request.entries;
            return UiPrompts::Answer::choose(entry);
        });
        QTest::mouseClick(cell, Qt::RightButton, Qt::NoModifier, cell->rect().center());
        // A failure here returns from this helper alone. The caller carries on, finds no library
        // and reports the entries that were offered.
        QTRY_COMPARE(menu.asked().size(), 1);
    }

    // Finds a cell by its location number whether or not it holds an action, so it also works on a
    // keypad without an installed profile. Gives null if no cell has that location.
    static KXActionCanvasLabel *cellAt(KXDeviceDisplayWidget *view, int location)
    {
        for (KXActionCanvasLabel *cell : view->getGridCells()) {
            if (cell->record().getLocation() == location)
                return cell;
        }
        return nullptr;
    }

    // A Givram562E whose first key holds an action (`actionId`), with the motion-effect library
    // opened from that key's menu once `open` says so.
    struct EffectLibraryOnKey
    {
        explicit EffectLibraryOnKey(const QString &actionId)
            : folder(AssembledPlugins::installProfile(
                QStringLiteral("Givram562E"), QStringLiteral("FX000001"),
                {{QStringLiteral("0,0"),
                  AssembledPlugins::pluginAction(QStringLiteral("com.brenwick.kexora.page.indicator"), actionId)}}))
            , pads(Assembled::addKeypads(QStringLiteral("Givram562E:FX000001")))
        {
        }

        // Runs the steps from keypad view to loaded thumbnails, each with a limit on its wait. On
        // false, `why` says which step failed; `cell` and `library` may then still be null.
        bool open()
        {
            KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Givram562E"),
                                                               QStringLiteral("FX000001"));
            // The condition also stores the cell it finds. A null view ends the test before
            // placedCell() would dereference it.
            if (!view || !KXTest::waitFor([&] { return (cell = placedCell(view)) != nullptr; }, 5000)) {
                why = QStringLiteral("no keypad view with the placed key");
                return false;
            }
            QStringList entries;
            chooseFromMenu(cell, QStringLiteral("Motion Effects"), &entries);
            library = openedLibrary<KXMotionGraphLibrary>();
            if (!library) {
                why = QStringLiteral("no library; the menu offered: ") + entries.join(QStringLiteral(", "));
                return false;
            }
            if (!KXTest::waitFor([this] { return library->thumbnailsLoaded(); }, 5000)) {
                why = QStringLiteral("the thumbnails did not load");
                return false;
            }
            return true;
        }

        // The order of these members matters, since they are built from top to bottom: the profile
        // is written, the keypad is added, and then the window opens and finds both. Destruction
        // runs the other way, so the window goes before this fixture's hold on the keypads.
        const QString folder;
        const QList<std::shared_ptr<KXVirtualDevice>> pads;
        Assembled::Window window;
        KXActionCanvasLabel *cell = nullptr;
        KXMotionGraphLibrary *library = nullptr;
        QString why;
    };

private slots:
    void init()
    {
        Assembled::prepare();
        // Marks the keypad as connected before, so that first-connection questions don't get in
        // the way of the scripted menu.
        Utilities::setFirstConnection(QStringLiteral("Givram562E"), QStringLiteral("FX000001"), false);
    }

    void backgroundLibraryListsTheShippedVideosAndPlaysOne()
    {
        const auto pads = Assembled::addKeypads(QStringLiteral("Bajem90E:BG000001"));
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(QStringLiteral("Bajem90E"), QStringLiteral("BG000001"));
        QVERIFY(view);
        // No profile is installed in this test, so the key is taken by location instead of by its
        // action.
        KXActionCanvasLabel *cell = cellAt(view, 1);
        QVERIFY(cell);
        QStringList entries;
        chooseFromMenu(cell, QStringLiteral("Background Library"), &entries);

        auto *library = openedLibrary<KXBackgroundLibrary>();
        QVERIFY2(library, qPrintable(entries.join(QStringLiteral(", "))));
        QTRY_VERIFY(library->thumbnailsLoaded());
        QCOMPARE(names(library->labels()), (QStringList{"Aurora.mp4", "Embers.mp4", "Lattice.mp4", "Tide.mp4"}));
        for (QLabel *label : library->labels())
            QVERIFY(!label->pixmap().isNull());

        // The user picks a video and applies it; the editor opens on it and sets it.
        QLabel *aurora = nullptr;
        for (QLabel *label : library->labels()) {
            // The leading slash makes the whole file name match, not just the end of a longer one.
            if (label->property("videoPath").toString().endsWith(QLatin1String("/Aurora.mp4")))
                aurora = label;
        }
        QTest::mouseClick(aurora, Qt::LeftButton);
        QTest::mouseClick(library->applyButton(), Qt::LeftButton);
        // The view may have no editor until the library's choice is applied, hence the null check
        // ahead of isVisible().
        QTRY_VERIFY(view->getBackgroundStyle() && view->getBackgroundStyle()->isVisible());
        KXRiqualBackGroundStyle *editor = view->getBackgroundStyle();
        QVERIFY(editor->isVideoFile());
        // Fetches the current picture at each call; without a background the result is a null
        // image.
        auto background = [&pads] { return pads.first()->screen().backgrounds.value(0); };
        const QImage before = background();
        QTest::mouseClick(editor->applyButton(), Qt::LeftButton);

        // The keypad's screen plays the video: its background picture keeps changing.
        QTRY_VERIFY_WITH_TIMEOUT(!background().isNull() && background() != before, 20000);
        // The first change could come from a still picture. A second change, away from this one,
        // shows that frames keep arriving.
        const QImage shown = background();
        QTRY_VERIFY_WITH_TIMEOUT(background() != shown, 10000);
    }

    void motionEffectLibraryListsTheShippedEffectsAndAKeyPlaysOne()
    {
        EffectLibraryOnKey opened(QStringLiteral("d4d4d4d4-0000-4000-8000-000000000004"));
        QVERIFY2(opened.open(), qPrintable(opened.why));
        const auto &pads = opened.pads;
        KXActionCanvasLabel *cell = opened.cell;
        KXMotionGraphLibrary *library = opened.library;
        QCOMPARE(names(library->keyEffectSection()->labels),
                 (QStringList{"Confetti.gif", "Petals.gif", "Pulse.gif", "Ripple.gif", "Sparkle.gif"}));
        // Each thumbnail looks as the effect will over the key: drawn on transparency, not on white.
        for (QLabel *label : library->labels()) {
            const QImage thumbnail = label->pixmap().toImage();
            const QString name = label->property("videoPath").toString();
            QVERIFY2(thumbnail.hasAlphaChannel(), qPrintable(name));
            // Both counts must be above zero: a thumbnail painted on white has 0 clear pixels, an
            // empty one 0 drawn. A partly transparent pixel counts as drawn.
            int clear = 0, drawn = 0;
            for (int y = 0; y < thumbnail.height(); ++y) {
                for (int x = 0; x < thumbnail.width(); ++x)
                    ++(qAlpha(thumbnail.pixel(x, y)) == 0 ? clear : drawn);
            }
            QVERIFY2(clear > 0 && drawn > 0,
                     qPrintable(QStringLiteral("%1: %2 clear, %3 drawn").arg(name).arg(clear).arg(drawn)));
        }
        // The section opens on a click of its header; the user takes the ripple for this key.
        QTest::mouseClick(library->keyEffectSection()->header, Qt::LeftButton);
        QLabel *ripple = nullptr;
        for (QLabel *label : library->keyEffectSection()->labels) {
            QCOMPARE(label->size(), QSize(80, 80));
            if (label->property("videoPath").toString().endsWith(QLatin1String("/Ripple.gif")))
                ripple = label;
        }
        // The thumbnail can be clicked once its section has unfolded, so the click waits for that.
        QTRY_VERIFY(ripple->isVisible());
        QTest::mouseClick(ripple, Qt::LeftButton);
        QTest::mouseClick(library->applyButton(), Qt::LeftButton);

        // The key keeps a copy of the effect in its page and plays it when pressed.
        const QString copy = cell->record().getSettings().value(QStringLiteral("motionEffects")).toString();
        // The setting holds a bare file name, which is resolved against the Images folder of the
        // key's current profile path.
        QVERIFY(!copy.isEmpty());
        QVERIFY(QFileInfo::exists(cell->record().getCurrentProfilePath() + QStringLiteral("/Images/") + copy));
        // Waits for the key's ordinary picture first. If `resting` were null, that picture's
        // arrival would pass for the effect in the comparison after the press.
        QTRY_VERIFY(!pads.first()->keyImage(cell->record().getLocation()).isNull());
        const QImage resting = pads.first()->keyImage(cell->record().getLocation());
        // Press and release are sent separately, so the key is still down while the picture is
        // awaited.
        QVERIFY(
            Assembled::control({{"cmd", "press"}, {"serial", "FX000001"}, {"location", cell->record().getLocation()}}));
        QTRY_VERIFY_WITH_TIMEOUT(pads.first()->keyImage(cell->record().getLocation()) != resting, 10000);
        QVERIFY(Assembled::control(
            {{"cmd", "release"}, {"serial", "FX000001"}, {"location", cell->record().getLocation()}}));
    }

    // The whole-screen effects sit in a section of their own; the one the user applies becomes
    // the page's effect and plays over the whole screen, beyond the pressed key. With random
    // play a press draws one of the shipped whole-screen effects instead.
    void wholeScreenEffectsAreListedAndOnePlaysOverTheScreen_data()
    {
        // The number serves twice: as the index chosen in the play setting box and as the value
        // expected under motionGraphModeRandom in the manifest.
        QTest::addColumn<int>("playSetting");
        QTest::newRow("the chosen effect") << 0;
        QTest::newRow("a random shipped effect") << 1;
    }
    void wholeScreenEffectsAreListedAndOnePlaysOverTheScreen()
    {
        QFETCH(int, playSetting);
        EffectLibraryOnKey opened(QStringLiteral("d4d4d4d4-0000-4000-8000-000000000005"));
        QVERIFY2(opened.open(), qPrintable(opened.why));
        const QString &folder = opened.folder;
        const auto &pads = opened.pads;
        KXActionCanvasLabel *cell = opened.cell;
        KXMotionGraphLibrary *library = opened.library;
        LibrarySection *screenEffects = library->screenEffectSection();
        QCOMPARE(names(screenEffects->labels),
                 (QStringList{"Bloom.gif", "Shockwave.gif", "Starburst.gif", "Vortex.gif"}));
        QLabel *shockwave = nullptr;
        for (QLabel *label : screenEffects->labels) {
            QCOMPARE(label->size(), QSize(80, 80));
            QVERIFY(!label->pixmap().isNull());
            if (label->property("videoPath").toString().endsWith(QLatin1String("/Shockwave.gif")))
                shockwave = label;
        }
        // The section starts folded, so its thumbnails exist and have pictures but can't be seen
        // until the header is clicked.
        QVERIFY(!shockwave->isVisible());
        QTest::mouseClick(screenEffects->header, Qt::LeftButton);
        QTRY_VERIFY(shockwave->isVisible());
        QTest::mouseClick(shockwave, Qt::LeftButton);
        QCOMPARE(library->selectedLabel(), shockwave);
        // One whole-screen effect serves every key: there is no "UseAll" choice for it.
        QVERIFY(library->useAllBox()->isHidden());
        // Chosen before the apply click so that it is saved together with the effect.
        library->playSettingBox()->setCurrentIndex(playSetting);
        QTest::mouseClick(library->applyButton(), Qt::LeftButton);

        // Read from disk without a wait, so the page must have been saved by the time the apply
        // click returns.
        const QJsonObject page =
            QJsonDocument::fromJson(KXTest::readFile(folder + QStringLiteral("/manifest.json"))).object();
        QCOMPARE(page.value(QStringLiteral("motionGraphModeAllorKey")).toInt(), 1);
        QCOMPARE(page.value(QStringLiteral("motionGraphModeRandom")).toInt(), playSetting);
        // Expected in both rows: with random play, too, the page keeps a copy of the effect the
        // user selected.
        const QString copy = page.value(QStringLiteral("allMotionEffects")).toString();
        QVERIFY(!copy.isEmpty());
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/Images/") + copy));

        // Held down, the key plays the effect over the screen: the picture changes across more
        // than the key pitch of 163 pixels, which a key-sized effect never reaches.
        auto screen = [&pads] { return pads.first()->screen().backgrounds.value(0); };
        const QImage resting = screen();
        // Gives the distance between the leftmost and rightmost changed columns. Changes at
        // columns 100 and 300 give 200, which passes the limit of 163; changes at 100 and 180 give
        // 80, which doesn't. A gap between them counts as well, since only the outer columns
        // matter.
        auto changedWidth = [&resting](const QImage &shown) {
            if (shown.isNull())
                return 0;
            const QImage before = resting.isNull() ? QImage() : resting.convertToFormat(QImage::Format_RGB32);
            const QImage after = shown.convertToFormat(QImage::Format_RGB32);
            // Starting values that the first changed pixel replaces through qMin and qMax. If
            // nothing changed, the result is negative: for a picture 800 wide, -1 - 800 = -801,
            // which can't pass the limit.
            int left = after.width(), right = -1;
            // Looking at every second row and column is enough for a width this coarse and keeps
            // the repeated checks quick.
            for (int y = 0; y < after.height(); y += 2) {
                for (int x = 0; x < after.width(); x += 2) {
                    // Without a resting picture, or outside its bounds, the pixel is taken to have
                    // been black.
                    const QRgb was = before.isNull() || !before.valid(x, y) ? qRgb(0, 0, 0) : before.pixel(x, y);
                    // Grey values must differ by more than 40, so slight differences in shade
                    // don't count as the effect.
                    if (qAbs(qGray(after.pixel(x, y)) - qGray(was)) > 40) {
                        left = qMin(left, x);
                        right = qMax(right, x);
                    }
                }
            }
            return right - left;
        };
        QVERIFY(
            Assembled::control({{"cmd", "press"}, {"serial", "FX000001"}, {"location", cell->record().getLocation()}}));
        // Frames differ in how far the effect reaches, so the screen is polled until one is wide
        // enough. The message fetches the screen again and may describe a later frame than the one
        // checked.
        QTRY_VERIFY2_WITH_TIMEOUT(changedWidth(screen()) > 163,
                                  qPrintable(
                                      QStringLiteral("changed across %1 of %2 pixels (resting picture %3)")
                                          .arg(changedWidth(screen()))
                                          .arg(screen().width())
                                          .arg(resting.isNull() ? QStringLiteral("none") : QStringLiteral("sent"))),
                                  10000);
        // Released only after the check, because the effect is to be seen while the key is held.
        QVERIFY(Assembled::control(
            {{"cmd", "release"}, {"serial", "FX000001"}, {"location", cell->record().getLocation()}}));
    }
};

KX_TEST(TestBuiltinMedia)
#include "tst_builtinmedia.moc"
