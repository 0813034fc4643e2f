/*
 * Checks the icon library window and its pack installer against real pack folders and zip
 * archives. The helpers write a pack to disk or build an archive through a Python process. The
 * tests then create a library and drive its headers, grids, search and menu. Since the library
 * reads the packs folder when it is constructed, a test writes its packs first, unless it calls
 * the load, update or install method itself. Results are read from section titles, hidden states,
 * heights, signals and what remains on disk.
 */
#include "kxtestenv.h"

#include "imagestesthelpers.h"

#include "common/custommessagebox.h"
#include "common/kxbundle.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "edition/kxcoreconfiguration.h"
#include "images/iconpackinstaller.h"
#include "images/kxiconlibrary.h"
#include "images/kxiconlistwidget.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace ImagesTest;

namespace {

// One entry for writePack: the name and tags go into icons.json, while the picture file is named
// after the position in the list, not after the name.
struct Icon
{
    QString name;
    QStringList tags;
};

// Writes an installed pack: manifest, icon list and one small picture per icon.
QString writePack(const QString &folderName, const QString &packName, const QList<Icon> &icons)
{
    // The folder name is what the library filters on and what the uninstall signals carry. The
    // title shown in a header comes from packName in the manifest, so the two can differ.
    const QString folder = KXIconLibrary::installedPacksFolder() + QLatin1Char('/') + folderName;
    // Creating the icons subfolder also creates the pack folder. This has to come first, because
    // saving a picture does not create missing directories.
    QDir().mkpath(folder + QStringLiteral("/icons"));
    // The version is fixed, and the uninstall test looks for it in the menu as "Doomed 1.2". The
    // manifest names its icon relative to the pack folder, whereas icons.json names files relative
    // to the icons folder.
    const QJsonObject manifest{{"Name", packName}, {"Version", "1.2"}, {"Icon", "icons/0.png"}};
    KXTest::writeFile(folder + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson());
    QJsonArray list;
    // Hues advance by 40 degrees and wrap, so icons 0 to 8 differ and icon 9 has the colour of
    // icon 0 again. An empty list writes no pictures and an empty icons.json, which gives a pack
    // without icons.
    for (int i = 0; i < icons.size(); ++i) {
        solidPicture(24, 24, QColor::fromHsv(i * 40 % 360, 200, 200))
            .save(folder + QStringLiteral("/icons/%1.png").arg(i));
        list.append(QJsonObject{{"path", QStringLiteral("%1.png").arg(i)},
                                {"name", icons.at(i).name},
                                {"tags", QJsonArray::fromStringList(icons.at(i).tags)}});
    }
    KXTest::writeFile(folder + QStringLiteral("/icons.json"), QJsonDocument(list).toJson());
    return folder;
}

// Names run from icon0 to icon(count - 1). A search for "icon" therefore matches the whole pack,
// while "icon1" picks one entry in a small pack with at least two icons.
QList<Icon> numbered(int count)
{
    QList<Icon> icons;
    for (int i = 0; i < count; ++i)
        icons.append({QStringLiteral("icon%1").arg(i), {QStringLiteral("common")}});
    return icons;
}

int shownRows(KXIconListWidget *grid)
{
    int rows = 0;
    // A search hides single rows without removing them, so the length of the item list would not
    // show the filter. The hidden flag of the grid itself plays no part in this count.
    for (QListWidgetItem *item : grid->getItemsList())
        rows += item->isHidden() ? 0 : 1;
    return rows;
}

// Makes a zip archive with Python's own zip module: entries name -> content.
bool pythonZip(const QString &archive, const QList<QPair<QString, QByteArray>> &entries)
{
    // Contents travel as base64 because JSON strings cannot hold raw picture bytes; the script
    // decodes them before writing.
    QJsonArray list;
    for (const auto &entry : entries)
        list.append(QJsonArray{entry.first, QString::fromLatin1(entry.second.toBase64())});
    // Entry names are passed on with any ".." left in them, which the test of refused packs needs.
    const QString script = QStringLiteral("import sys, json, zipfile, base64\n"
                                          "entries = json.loads(sys.stdin.read())\n"
                                          "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                          "    for name, data in entries:\n"
                                          "        z.writestr(zipfile.ZipInfo(name), base64.b64decode(data))\n");
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, archive});
    // Without a python3 that can be started the helper returns false, and the QVERIFY around the
    // call fails the test.
    if (!python.waitForStarted())
        return false;
    python.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    // The script reads its input up to the end, so it would wait forever if this channel stayed
    // open.
    python.closeWriteChannel();
    // Both conditions matter: a script that raises an exception still finishes, but with a
    // non-zero exit code.
    return python.waitForFinished(KXTest::waitLimitMs) && python.exitCode() == 0;
}

QByteArray pngBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solidPicture(16, 16, Qt::red).save(&buffer, "PNG");
    return bytes;
}

// The top argument is the folder prefix inside the archive and needs its trailing slash. The
// manifest must stay the first entry, since one test drops it with removeFirst. A different
// iconPath changes the path written in icons.json, not the name of the picture entry.
QList<QPair<QString, QByteArray>> packEntries(const QString &top, const QString &iconPath = "a.png")
{
    const QJsonObject manifest{{"Name", "Zipped"}, {"Version", "2"}, {"Icon", "icons/a.png"}};
    const QJsonArray icons{QJsonObject{{"path", iconPath}, {"name", "a"}, {"tags", QJsonArray{"z"}}}};
    return {{top + "manifest.json", QJsonDocument(manifest).toJson()},
            {top + "icons.json", QJsonDocument(icons).toJson()},
            {top + "icons/a.png", pngBytes()}};
}

} // namespace

// Qt Test runs the private slots as tests, with init and cleanup around each one and around each
// data row. A slot whose name ends in _data supplies the rows for the slot named before it. No
// test can therefore rely on packs left by another.
class TestIconLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        KXTest::resetUserData();
        QDir(KXIconLibrary::installedPacksFolder()).removeRecursively();
        // These tests count the packs they install; the program's own pack stays out of them.
        KXBundle::setResourcesPathForTesting(KXTest::homeDir() + QStringLiteral("/no-resources"));
    }

    void cleanup()
    {
        // A failed check returns from the test at once, so resetting belongs here and not at the
        // end of a test. The automatic answer may also hold references to local variables of the
        // test that has just ended.
        CustomMessageBox::clearAutoAnswer();
        KXBundle::setResourcesPathForTesting(QString());
    }

    // With no pack at all the window says how to get one; the notice goes with the first pack.
    void emptyLibrarySaysHowToGetAPack()
    {
        // The notice is checked for an English phrase, so the language is fixed before the library
        // is built.
        LanguageUtilities::instance()->initLanguage(KXCoreConfiguration::getSoftwareUUID());
        LanguageUtilities::instance()->setLanguageString(QStringLiteral("en"));
        KXIconLibrary library;
        QVERIFY(library.headers().isEmpty());
        // The window is never shown in this test, and a child of an unshown window does not count
        // as visible. The explicit hidden flag still tells the two states apart.
        QVERIFY(!library.emptyNotice()->isHidden());
        QVERIFY(library.emptyNotice()->text().contains(QStringLiteral("Install Icon Pack")));
        writePack("A.kxIconPack", "Alpha", numbered(1));
        // Writing the folder does not change a library that already exists; it has to be told to
        // load the pack.
        library.loadIconPack("A.kxIconPack", KXIconLibrary::installedPacksFolder(), false);
        QVERIFY(library.emptyNotice()->isHidden());
    }

    void onlyPackFoldersAreLoaded()
    {
        // The folder suffix decides: .kxIconPack and .TAKIVICON are taken, while the same letters
        // in capitals, .KXICONPACK, and a plain .folder are passed over.
        writePack("A.kxIconPack", "Alpha", numbered(2));
        writePack("B.TAKIVICON", "Beta", numbered(3));
        writePack("C.KXICONPACK", "Gamma", numbered(1));
        writePack("D.folder", "Delta", numbered(1));
        KXIconLibrary library;
        QStringList names;
        for (KXIconLibraryCategory *header : library.headers())
            names << header->getCategory();
        // A title is the manifest name followed by the icon count in brackets, and the sections
        // come in folder order.
        QCOMPARE(names, (QStringList{"Alpha (2)", "Beta (3)"}));
        // Two closed sections count with their headers alone, 2 x 50 = 100.
        QCOMPARE(library.getCurrentHeight(), 100);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("rows"); // shown rows per pack; -1: section hidden
        // Cat has the tag "animal" and Dog has "Animal", so "ANIMAL" shows two rows. The second
        // pack is titled "Zoo animals" but its section stays hidden, because titles do not count.
        QTest::newRow("tag in any case") << "ANIMAL" << QList<int>{2, -1};
        QTest::newRow("name") << "car" << QList<int>{1, -1};
        QTest::newRow("pack name is not searched") << "zoo" << QList<int>{-1, -1};
        // The letter occurs in the name Cat and in its tag "pet", yet the icon counts once. Tree
        // matches in the second pack, giving one row in each.
        QTest::newRow("both packs") << "t" << QList<int>{1, 1};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, rows);
        writePack("A.kxIconPack", "Things", {{"Cat", {"animal", "pet"}}, {"Dog", {"Animal"}}, {"Car", {"vehicle"}}});
        writePack("B.kxIconPack", "Zoo animals", {{"Tree", {"plant"}}});
        KXIconLibrary library;
        library.resize(480, 500);
        library.onSearchContentChanged(text);
        for (int i = 0; i < rows.size(); ++i) {
            KXIconListWidget *grid = library.grids().at(i);
            // A pack without a match hides its grid and its header together, so the expected value
            // -1 is checked on both.
            QCOMPARE(grid->isHidden(), rows.at(i) < 0);
            QCOMPARE(library.headers().at(i)->isHidden(), rows.at(i) < 0);
            if (rows.at(i) >= 0)
                QCOMPARE(shownRows(grid), rows.at(i));
        }
        // Hidden sections keep their header band.
        int expected = 100;
        // For "zoo" both grids are hidden and the sum stays at the two bands of 50. Otherwise the
        // height of each shown grid is added.
        for (KXIconListWidget *grid : library.grids())
            expected += grid->isHidden() ? 0 : grid->height();
        QCOMPARE(library.getCurrentHeight(), expected);
    }

    void searchThenCancelRestoresTheSections()
    {
        writePack("A.kxIconPack", "First", numbered(3));
        writePack("B.kxIconPack", "Second", numbered(2));
        KXIconLibrary library;
        // Opening the first section and leaving the second closed gives the search a mixed state
        // to restore.
        library.headers().at(0)->click();
        QVERIFY(!library.grids().at(0)->isHidden());
        // Both packs contain an icon1, so the search also opens the section that was closed.
        library.onSearchContentChanged("icon1");
        QVERIFY(!library.grids().at(1)->isHidden());
        library.headers().at(1)->click(); // ignored while searching
        QVERIFY(!library.grids().at(1)->isHidden());
        library.onCancelSearch();
        // Cancelling brings back the state from before the search: the first section open, the
        // second closed. The action buttons in the headers follow the same state.
        QVERIFY(!library.grids().at(0)->isHidden());
        QVERIFY(library.grids().at(1)->isHidden());
        QVERIFY(library.headers().at(0)->isActionsShow());
        QVERIFY(!library.headers().at(1)->isActionsShow());
        // The row filter must be gone too. During the search one of these three rows was shown.
        QCOMPARE(shownRows(library.grids().at(0)), 3);
    }

    void gridHeightsFollowTheHeaderWidth()
    {
        writePack("A.kxIconPack", "Seven", numbered(7));
        KXIconLibrary library;
        // The width is set before the click that opens the grid, because the expected height of
        // 136 belongs to a header 462 wide.
        library.headers().at(0)->setFixedWidth(462);
        library.headers().at(0)->click();
        QCOMPARE(library.grids().at(0)->height(), 136);
        QCOMPARE(library.getCurrentHeight(), 50 + 136);
        // The text matches all seven names, so the lower height of 69 does not come from hidden
        // rows.
        library.onSearchContentChanged("icon");
        QCOMPARE(library.grids().at(0)->height(), 69);
    }

    void loaderStartsOnceAndDeliversTheIcons()
    {
        writePack("A.kxIconPack", "Pack", numbered(5));
        writePack("E.kxIconPack", "Empty", {});
        KXIconLibrary library;
        KXIconListWidget *grid = library.grids().at(0);
        QVERIFY(!grid->loaderStarted());
        // Showing the grid starts the loader. Hiding and showing it again must neither undo nor
        // disturb that start.
        grid->show();
        grid->hide();
        grid->show();
        QVERIFY(grid->loaderStarted());
        // The icons arrive while the event loop runs, so the test polls until the loader is gone
        // before it looks at the items.
        QTRY_VERIFY(!grid->loader());
        for (QListWidgetItem *item : grid->getItemsList())
            QVERIFY(!item->data(Qt::DecorationRole).value<QIcon>().isNull());
        library.grids().at(1)->show();
        // A pack without icons has nothing to load, so showing its grid starts no loader.
        QVERIFY(!library.grids().at(1)->loaderStarted());
    }

    void clickingAnIconHandsItsFileToTheKey()
    {
        writePack("A.kxIconPack", "Pack", numbered(3));
        KXIconLibrary library;
        library.show();
        // The click below needs a laid-out window, since the position of an item is taken from its
        // visual rectangle.
        QVERIFY(KXTest::waitForExposed(&library));
        library.headers().at(0)->click();
        KXIconListWidget *grid = library.grids().at(0);
        QSignalSpy picked(&library, &KXIconLibrary::sigUpdateActionIcon);
        QListWidgetItem *second = grid->getItemsList().at(1);
        // Item views receive mouse events on their viewport, and visualItemRect uses the
        // viewport's coordinates.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(second).center());
        QCOMPARE(picked.count(), 1);
        // Each item keeps the path of its picture under UserRole, and the signal hands on that
        // same path. Picking an icon leaves the window open.
        QCOMPARE(picked.first().at(0).toString(), second->data(Qt::UserRole).toString());
        QVERIFY(picked.first().at(0).toString().endsWith("icons/1.png"));
        QCOMPARE(picked.first().at(1).toBool(), true);
        QVERIFY(library.isVisible());
    }

    void uninstallFromTheMenu_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("confirmed") << int(QMessageBox::Ok);
        QTest::newRow("cancelled") << int(QMessageBox::Cancel);
    }

    void uninstallFromTheMenu()
    {
        QFETCH(int, answer);
        const QString folder = writePack("A.kxIconPack", "Doomed", numbered(2));
        KXIconLibrary library;
        library.show();
        QVERIFY(KXTest::waitForExposed(&library));
        library.headers().at(0)->click();
        QSignalSpy uninstalled(&library, &KXIconLibrary::sigUninstallIconLibrary);
        UiPrompts::Script script;
        // Both answers are queued before the right click, because that click returns only after
        // the menu and the question are done. The first picks the last menu entry, the second
        // presses the button of the data row.
        script.then([](const UiPrompts::Request &request) { return UiPrompts::Answer::choose(request.entries.last()); })
            .then(UiPrompts::Answer::press(QMessageBox::StandardButton(answer)));
        KXIconListWidget *grid = library.grids().at(0);
        QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(script.asked().size(), 2);
        QVERIFY(script.asked().at(0).entries.first().contains("Doomed 1.2"));
        QVERIFY(script.asked().at(1).text.contains("Doomed"));
        if (answer == QMessageBox::Ok) {
            // The signal carries the fixed word "icons" and the folder name, not the title
            // "Doomed". The grid pointer is left alone in this branch, as its section is gone.
            QCOMPARE(uninstalled.count(), 1);
            QCOMPARE(uninstalled.first().at(0).toString(), QStringLiteral("icons"));
            QCOMPARE(uninstalled.first().at(1).toString(), QStringLiteral("A.kxIconPack"));
            QVERIFY(!QFileInfo::exists(folder));
            QVERIFY(library.grids().isEmpty());
        } else {
            QCOMPARE(uninstalled.count(), 0);
            QVERIFY(QFileInfo::exists(folder));
            // The press after the menu is swallowed; the next one picks.
            QSignalSpy picked(grid, &KXIconListWidget::sigSelectIcon);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->getItemsList().at(0)).center());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->getItemsList().at(1)).center());
            QCOMPARE(picked.count(), 1);
            QVERIFY(picked.first().first().toString().endsWith("icons/1.png"));
        }
    }

    void storeUninstallAndUpdate()
    {
        const QString folder = writePack("A.kxIconPack", "Old", numbered(2));
        KXIconLibrary library;
        QSignalSpy uninstalled(&library, &KXIconLibrary::sigUninstallIconLibrary);
        // The folder is rewritten under the running library. The section keeps its old content
        // until the update request reads the folder again, then changes from two icons to four.
        writePack("A.kxIconPack", "New", numbered(4));
        library.requestUpadteIconPack("A.kxIconPack", KXIconLibrary::installedPacksFolder());
        QCOMPARE(library.headers().at(0)->getCategory(), QStringLiteral("New (4)"));
        library.requestUninstallIconPack("A.kxIconPack", KXIconLibrary::installedPacksFolder());
        QVERIFY(library.grids().isEmpty());
        QVERIFY(!QFileInfo::exists(folder));
        // A removal asked for through this method is not announced, unlike one from the menu,
        // which emits the signal once.
        QCOMPARE(uninstalled.count(), 0);

        // Without a window only a single pack folder name of the installed packs is removed.
        const QString other = writePack("B.kxIconPack", "B", numbered(1));
        QVERIFY(!IconPackInstaller::removeInstalledPack("../B.kxIconPack"));
        QVERIFY(!IconPackInstaller::removeInstalledPack("B"));
        QVERIFY(IconPackInstaller::removeInstalledPack("B.kxIconPack"));
        QVERIFY(!QFileInfo::exists(other));
    }

    // ---- Installing packs -------------------------------------------------------------------

    void installAndUpdateFromArchives()
    {
        const QString archive = KXTest::homeDir() + QStringLiteral("/Zipped.zip");
        QVERIFY(pythonZip(archive, packEntries("Zipped.kxIconPack/")));
        KXIconLibrary library;
        // The spy must exist before the installation starts. Its wait counts only signals that
        // arrive while it is waiting, so it relies on the installer reporting from the event loop.
        QSignalSpy installed(library.installer(), &IconPackInstaller::installed);
        library.installIconPack(archive);
        QVERIFY(installed.wait(KXTest::waitLimitMs));
        QCOMPARE(installed.first().at(0).toString(), QStringLiteral("Zipped.kxIconPack"));
        // The second argument tells whether an installed pack was replaced: false for the first
        // installation, true for the repeat below.
        QCOMPARE(installed.first().at(1).toBool(), false);
        QCOMPARE(library.headers().size(), 1);
        QCOMPARE(library.headers().at(0)->getCategory(), QStringLiteral("Zipped (1)"));

        // The same pack again replaces the installed one and its section.
        library.installIconPack(archive);
        QVERIFY(installed.wait(KXTest::waitLimitMs));
        QCOMPARE(installed.last().at(1).toBool(), true);
        QCOMPARE(library.headers().size(), 1);
        QVERIFY(QFileInfo::exists(KXIconLibrary::installedPacksFolder() + "/Zipped.kxIconPack/icons/a.png"));
        // Hidden entries are listed as well, so a working folder left behind by the installer
        // would make this comparison fail.
        const QStringList left = QDir(KXIconLibrary::installedPacksFolder())
                                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QCOMPARE(left, QStringList{"Zipped.kxIconPack"});
    }

    void brokenOrHostilePacksAreRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("entry leaving the folder") << "escape";
        QTest::newRow("icon outside the pack") << "outside";
        QTest::newRow("no manifest") << "nomanifest";
        QTest::newRow("not an archive") << "garbage";
    }

    void brokenOrHostilePacksAreRefused()
    {
        QFETCH(QString, kind);
        const QString archive = KXTest::homeDir() + QStringLiteral("/bad.zip");
        // Each of the first three kinds starts from a valid pack and changes one thing, so the
        // refusal can be put down to that change: an extra entry, a different icon path or a
        // dropped manifest.
        if (kind == "escape") {
            auto entries = packEntries("Bad.kxIconPack/");
            entries.append(qMakePair(QStringLiteral("../../escaped.txt"), QByteArray("x")));
            QVERIFY(pythonZip(archive, entries));
        } else if (kind == "outside") {
            QVERIFY(pythonZip(archive, packEntries("Bad.kxIconPack/", "../../../secret.png")));
        } else if (kind == "nomanifest") {
            auto entries = packEntries("Bad.kxIconPack/");
            entries.removeFirst();
            QVERIFY(pythonZip(archive, entries));
        } else {
            KXTest::writeFile(archive, "this is not a zip archive");
        }
        KXIconLibrary library;
        QStringList warnings;
        // The answer is set before installing, so the warning does not wait for a user, and its
        // text is collected to check that there is exactly one.
        CustomMessageBox::setAutoAnswer([&](const CustomMessageBox::Request &request) {
            warnings << request.text;
            return QMessageBox::Ok;
        });
        QSignalSpy refused(library.installer(), &IconPackInstaller::refused);
        library.installIconPack(archive);
        QVERIFY(refused.wait(KXTest::waitLimitMs));
        QCOMPARE(warnings.size(), 1);
        QVERIFY(library.headers().isEmpty());
        QVERIFY(!QFileInfo::exists(KXTest::homeDir() + "/escaped.txt"));
        // A refusal must leave the packs folder empty, hidden entries included. The names of any
        // leftovers appear in the failure message.
        const QStringList left = QDir(KXIconLibrary::installedPacksFolder())
                                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(',')));
    }
};

// A class with Q_OBJECT defined in a .cpp file needs its generated meta-object code included after
// the class definition.
KX_TEST(TestIconLibrary)
#include "tst_iconlibrary.moc"
