// The background libraries over fixture folders of generated videos and GIFs: what is listed
// and in which order, built-in files, deleting with confirmation, the motion-effect choice, and
// the interactive backgrounds plugins offer.
#include "kxtestenv.h"
#include "mediakit.h"

#include "background/kxbackgroundlibrary.h"
#include "background/kxbackgroundlibrarygivram562.h"
#include "background/kxmotiongraphlibrary.h"
#include "background/libraryframe.h"
#include "common/custommessagebox.h"
#include "common/kxbundle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// sendEvent delivers the press before it returns, so the tests can check the selection straight
// away, even in a window that was never shown. No release follows: the press alone has to select.
void press(QWidget *widget, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Writes a small video and gives it a modification time (seconds after a fixed moment).
void writeAt(const QString &path, int second, const QString &codec = QStringLiteral("mpeg4"))
{
    // QVERIFY leaves with a plain return, so this helper has to return void. A failure is recorded
    // for the running test but ends only the helper, and the test goes on with its next line.
    MediaKit::Recipe recipe;
    recipe.codec = codec;
    recipe.frames = 2;
    QVERIFY(MediaKit::writeVideo(path, recipe));
    // setFileTime needs an open file, and ReadWrite opens it without emptying it. This comes after
    // the video is written, since writing would set the time anew.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2024, 1, 1), QTime(12, 0)).addSecs(second),
                             QFileDevice::FileModificationTime));
}

// The labels carry their file in the dynamic property videoPath; a label without it would give an
// empty name here and so fail the comparison.
QStringList names(const QList<QLabel *> &labels)
{
    QStringList found;
    for (QLabel *label : labels)
        found << QFileInfo(label->property("videoPath").toString()).fileName();
    return found;
}

QJsonObject manifest(const QString &name, const QJsonArray &actions, bool interactive = true)
{
    QJsonObject object{{QStringLiteral("Name"), name}, {QStringLiteral("Actions"), actions}};
    // When not interactive, the key is left out altogether and not set to false.
    if (interactive)
        object.insert(QStringLiteral("InteractiveBackground"), true);
    return object;
}

QJsonObject action(const QString &name, int states, const QString &uuid = QStringLiteral("com.brenwick.bg.one"))
{
    // The states are empty objects, as only their number matters to these tests; 0 gives an empty
    // array, not a missing key.
    QJsonArray list;
    for (int i = 0; i < states; ++i)
        list << QJsonObject();
    return QJsonObject{{QStringLiteral("Name"), name},
                       {QStringLiteral("UUID"), uuid},
                       {QStringLiteral("Icon"), QStringLiteral("icon")},
                       {QStringLiteral("States"), list}};
}

} // namespace

// Each test lays out its files or plugin records first and opens the window afterwards. Video and
// GIF windows are used once thumbnailsLoaded() is true, while the interactive entries are there as
// soon as the window is built.
class TestLibraries : public QObject
{
    Q_OBJECT

private:
    QString userVideos;
    QString builtInVideos;
    // The shipped folder of the build stays as it is: the test lays out a Resources folder of its own.
    std::unique_ptr<QTemporaryDir> resources;

private slots:
    // Runs before each test. The order matters: the built-in folder is asked for only after the
    // Resources path points to the temporary folder. That built-in folder is not created here, so
    // tests that need shipped files make it themselves. The list of interactive actions is static
    // and would otherwise carry records from one test to the next.
    void init()
    {
        KXTest::resetUserData();
        userVideos = LibraryFrame::userFolder(QStringLiteral("videoBackground"));
        resources = std::make_unique<QTemporaryDir>();
        KXBundle::setResourcesPathForTesting(resources->path());
        builtInVideos = LibraryFrame::builtInFolder(QStringLiteral("videoBackground"));
        QDir().mkpath(userVideos);
        KXBackgroundLibraryGivram562::InteractivePluginActionList.clear();
    }

    void cleanup()
    {
        // The path is reset before the folder is deleted, so the bundle does not point to a folder
        // that is gone.
        KXBundle::setResourcesPathForTesting(QString());
        resources.reset();
        // The automatic answers capture local variables of the tests by reference, so they must
        // not outlive the test that set them.
        CustomMessageBox::clearAutoAnswer();
    }

    void listingOrderAndFilter()
    {
        QDir().mkpath(builtInVideos);
        writeAt(builtInVideos + QStringLiteral("/shipped.mp4"), 0);
        // b.mp4 and a.mp4 get the same time, so only the name can order them, and descending order
        // puts b first. old.MP4 is 20 seconds older and comes before both, although it is written
        // last of the three.
        writeAt(userVideos + QStringLiteral("/b.mp4"), 30);
        writeAt(userVideos + QStringLiteral("/a.mp4"), 30);
        writeAt(userVideos + QStringLiteral("/old.MP4"), 10);
        writeAt(userVideos + QStringLiteral("/.hidden.mp4"), 5);
        writeAt(userVideos + QStringLiteral("/other.mkv"), 5, QStringLiteral("ffv1"));
        KXTest::writeFile(userVideos + QStringLiteral("/broken.mp4"), "not a video");
        auto *library = new KXBackgroundLibrary(nullptr, 0);
        // broken.mp4 has the right ending and can only be dropped when decoding fails, so the list
        // is compared after loading has finished.
        QTRY_VERIFY(library->thumbnailsLoaded());
        // Built-in first; then oldest first, equal times by name descending; capitals count,
        // hidden files, other kinds and undecodable files do not.
        QCOMPARE(names(library->labels()), (QStringList{QStringLiteral("shipped.mp4"), QStringLiteral("old.MP4"),
                                                        QStringLiteral("b.mp4"), QStringLiteral("a.mp4")}));
        for (QLabel *label : library->labels())
            QCOMPARE(label->size(), QSize(130, 100));
        library->close();
    }

    void deletingAsksAndSparesBuiltIns()
    {
        QDir().mkpath(builtInVideos);
        writeAt(builtInVideos + QStringLiteral("/shipped.mp4"), 0);
        writeAt(userVideos + QStringLiteral("/mine.mp4"), 10);
        int asked = 0;
        // Captured by reference below, so assigning to it later changes what the next question
        // gets as its answer.
        QMessageBox::StandardButton answer = QMessageBox::No;
        CustomMessageBox::setAutoAnswer([&](const CustomMessageBox::Request &) {
            ++asked;
            return answer;
        });
        KXBackgroundLibrary library(nullptr, 0);
        QTRY_VERIFY(library.thumbnailsLoaded());
        // Built-in files are listed first, so index 0 is the shipped video although the user's
        // folder has one too.
        QLabel *shipped = library.labels().at(0);
        QLabel *mine = library.labels().at(1);

        press(shipped);
        QVERIFY(!library.isDeletable());
        QCOMPARE(library.deleteButton()->cursor().shape(), Qt::ForbiddenCursor);
        // The button can still be clicked for a built-in file; the click must end before the
        // question, which is why asked stays at 0.
        library.deleteButton()->click();
        QCOMPARE(asked, 0);
        QVERIFY(QFile::exists(builtInVideos + QStringLiteral("/shipped.mp4")));

        press(mine);
        QVERIFY(library.isDeletable());
        library.deleteButton()->click();
        QCOMPARE(asked, 1);
        QVERIFY(QFile::exists(userVideos + QStringLiteral("/mine.mp4")));
        // After No the selection stays, so the second click needs no new press on the label.
        answer = QMessageBox::Yes;
        library.deleteButton()->click();
        QVERIFY(!QFile::exists(userVideos + QStringLiteral("/mine.mp4")));
        QCOMPARE(library.labels().size(), 1);
        QVERIFY(!library.selectedLabel());
        // Nothing selected: Apply does nothing and the window stays.
        QSignalSpy chosen(&library, &KXBackgroundLibrary::sigSelectVideoPath);
        library.applyButton()->click();
        QCOMPARE(chosen.count(), 0);
    }

    void applySendsThePathAndCloses()
    {
        writeAt(userVideos + QStringLiteral("/mine.mp4"), 10);
        auto *library = new KXBackgroundLibrary(nullptr, 0);
        // Becomes null when the window is destroyed, which lets the test see the deletion without
        // touching a dangling pointer.
        QPointer<KXBackgroundLibrary> alive(library);
        QSignalSpy chosen(library, &KXBackgroundLibrary::sigSelectVideoPath);
        QSignalSpy released(library, &KXBackgroundLibrary::sigReleaseIconLibrary);
        library->show();
        QTRY_VERIFY(library->thumbnailsLoaded());
        // A right click does not select.
        press(library->labels().first(), Qt::RightButton);
        QVERIFY(!library->selectedLabel());
        press(library->labels().first());
        library->applyButton()->click();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().at(0).toString(), userVideos + QStringLiteral("/mine.mp4"));
        QCOMPARE(released.count(), 1);
        // QTRY keeps the event loop running, so a deletion that is deferred until after the click
        // is seen as well.
        QTRY_VERIFY(!alive);
    }

    void motionEffectChoice()
    {
        const QString gifs = LibraryFrame::userFolder(QStringLiteral("motionGraphLib/motionGraphLib"));
        QDir().mkpath(gifs);
        writeAt(gifs + QStringLiteral("/spark.gif"), 0, QStringLiteral("gif"));
        auto *library = new KXMotionGraphLibrary(nullptr, 1);
        QSignalSpy chosen(library, &KXMotionGraphLibrary::sigSelectMotionGraphSet);
        QTRY_VERIFY(library->thumbnailsLoaded());
        QCOMPARE(library->labels().size(), 1);
        QCOMPARE(library->labels().first()->size(), QSize(80, 80));
        // isHidden() reads the box's own flag. The window is never shown here, so isVisible()
        // would be false before and after the selection and prove nothing.
        QVERIFY(library->useAllBox()->isHidden());
        press(library->labels().first());
        QVERIFY(!library->useAllBox()->isHidden());
        library->useAllBox()->setChecked(true);
        library->playSettingBox()->setCurrentIndex(1);
        library->applyButton()->click();
        QCOMPARE(chosen.count(), 1);
        // The path comes first and the state of the "use all" box last.
        const QList<QVariant> arguments = chosen.first();
        QCOMPARE(arguments.at(0).toString(), gifs + QStringLiteral("/spark.gif"));
        QCOMPARE(arguments.at(1).toInt(), 1);
        QCOMPARE(arguments.at(2).toInt(), 0);
        QCOMPARE(arguments.at(3).toBool(), true);
    }

    void interactiveEntriesFromManifests()
    {
        const QString plugins = KXTest::homeDir() + QStringLiteral("/plugins");
        QDir().mkpath(plugins + QStringLiteral("/glow.kxPlugin"));
        QDir().mkpath(plugins + QStringLiteral("/rain.kxPlugin"));
        // Of the three actions only the first is taken: one has no states and one has no name.
        // Together with the single action of the second plugin that makes the two records checked
        // below.
        KXBackgroundLibraryGivram562::addInteractivePluginActionBackgroundData(
            manifest(QStringLiteral("Glow"),
                     {action(QStringLiteral("Glow"), 1), action(QStringLiteral("NoStates"), 0), action(QString(), 1)}),
            plugins, QStringLiteral("glow.kxPlugin"));
        KXBackgroundLibraryGivram562::addInteractivePluginActionBackgroundData(
            manifest(QStringLiteral("Rain"),
                     {action(QStringLiteral("Rain"), 2, QStringLiteral("com.brenwick.bg.rain"))}),
            plugins, QStringLiteral("rain.kxPlugin"));
        QCOMPARE(KXBackgroundLibraryGivram562::InteractivePluginActionList.size(), 2);
        // A reference into the shared list, valid only until the list changes; it must not be used
        // after the pruning further down.
        const InteractivePluginActionBackgroundData &glow =
            KXBackgroundLibraryGivram562::InteractivePluginActionList.first();
        QCOMPARE(glow.actionName, QStringLiteral("Glow"));
        QCOMPARE(glow.pluginName, QStringLiteral("Glow"));
        QCOMPARE(glow.iconPath, QDir::toNativeSeparators(plugins + QStringLiteral("/glow.kxPlugin/icon")));

        // Both windows are built while the list still has two records, so each starts with two
        // entries.
        KXBackgroundLibraryGivram562 first(nullptr, 0);
        KXBackgroundLibraryGivram562 second(nullptr, 0);
        QCOMPARE(first.interactiveLabels().size(), 2);
        // Another window prunes the shared list while this one is open: what this window
        // shows is still what it applies.
        QDir(plugins + QStringLiteral("/glow.kxPlugin")).removeRecursively();
        // Drops the records whose plugin folder no longer exists, here Glow, and leaves Rain alone
        // in the list.
        second.initInteractivePlugin();
        QCOMPARE(KXBackgroundLibraryGivram562::InteractivePluginActionList.size(), 1);
        QSignalSpy chosen(&first, &KXBackgroundLibraryGivram562::sigSelectVideoPath);
        // Entry 1 of this window is Rain, but in the shared list Rain has moved to index 0 and
        // index 1 no longer exists. A window that looked its choice up in the shared list by
        // position would go wrong here.
        press(first.interactiveLabels().at(1));
        first.applyButton()->click();
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().at(1).toInt(), 1);
        // value() gives a default-constructed record if the argument holds another type, so the
        // name check below would catch that too.
        const auto applied = chosen.first().at(2).value<InteractivePluginActionBackgroundData>();
        QCOMPARE(applied.pluginName, QStringLiteral("Rain"));
        QCOMPARE(applied.actionObject.value(QStringLiteral("UUID")).toString(), QStringLiteral("com.brenwick.bg.rain"));
    }

    void uninstallAsksFirst()
    {
        // The folder lies within the application data of the test's home; the next test uses the
        // same plugin outside it, where it must not be deleted.
        const QString plugins = KXTest::homeDir() + QStringLiteral("/.local/share/Brenwick/Kexora/plugins");
        QDir().mkpath(plugins + QStringLiteral("/glow.kxPlugin"));
        KXBackgroundLibraryGivram562::addInteractivePluginActionBackgroundData(
            manifest(QStringLiteral("Glow"), {action(QStringLiteral("Glow"), 1)}), plugins,
            QStringLiteral("glow.kxPlugin"));
        QMessageBox::StandardButton answer = QMessageBox::Cancel;
        QStringList texts;
        CustomMessageBox::setAutoAnswer([&](const CustomMessageBox::Request &request) {
            texts << request.text;
            return answer;
        });
        KXBackgroundLibraryGivram562 library(nullptr, 0);
        press(library.interactiveLabels().first());
        library.deleteButton()->click();
        QCOMPARE(texts.size(), 1);
        QVERIFY(texts.first().contains(QStringLiteral("Glow")));
        QVERIFY(QDir(plugins + QStringLiteral("/glow.kxPlugin")).exists());
        QCOMPARE(library.interactiveLabels().size(), 1);
        // Cancelling clears the selection, unlike No in the video library, so the entry has to be
        // pressed again before the second attempt.
        QVERIFY(!library.selectedLabel());

        answer = QMessageBox::Ok;
        press(library.interactiveLabels().first());
        library.deleteButton()->click();
        // Folder, entry and shared record have to be gone as soon as click() returns; nothing here
        // waits for the event loop.
        QVERIFY(!QDir(plugins + QStringLiteral("/glow.kxPlugin")).exists());
        QCOMPARE(library.interactiveLabels().size(), 0);
        QVERIFY(KXBackgroundLibraryGivram562::InteractivePluginActionList.isEmpty());
    }

    void pluginsOutsideTheApplicationDataStay()
    {
        // A record naming a folder elsewhere never leads to deleting it.
        const QString elsewhere = KXTest::homeDir() + QStringLiteral("/elsewhere");
        QDir().mkpath(elsewhere + QStringLiteral("/glow.kxPlugin"));
        KXBackgroundLibraryGivram562::addInteractivePluginActionBackgroundData(
            manifest(QStringLiteral("Glow"), {action(QStringLiteral("Glow"), 1)}), elsewhere,
            QStringLiteral("glow.kxPlugin"));
        // Any question would be answered with Ok, so a refused confirmation cannot be what keeps
        // the folder.
        CustomMessageBox::setAutoAnswer([](const CustomMessageBox::Request &) { return QMessageBox::Ok; });
        KXBackgroundLibraryGivram562 library(nullptr, 0);
        press(library.interactiveLabels().first());
        library.deleteButton()->click();
        QVERIFY(QDir(elsewhere + QStringLiteral("/glow.kxPlugin")).exists());
    }
};

KX_TEST(TestLibraries)
#include "tst_libraries.moc"
