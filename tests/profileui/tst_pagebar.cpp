#include "kxtestenv.h"

#include "profileuitesthelpers.h"

#include "common/uiprompts.h"
#include "common/utilities_settings.h"
#include "profileui/draggablebutton.h"
#include "profileui/kxpages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace ProfileUiTest;

// The page bar of a device view over a real profile store: what each operation leaves in the
// stored "Pages" object, on disk, and on the bar.
class TestPageBar : public QObject
{
    Q_OBJECT

    std::unique_ptr<KXPages> bar;

    QStringList buttonTexts() const
    {
        QStringList texts;
        for (DraggableButton *button : bar->pageButtons())
            texts << button->text();
        return texts;
    }
    QStringList buttonIds() const
    {
        QStringList ids;
        for (DraggableButton *button : bar->pageButtons())
            ids << button->property("PageID").toString();
        return ids;
    }
    void build(int buttons)
    {
        bar = std::make_unique<KXPages>();
        bar->resize(240, 48);
        bar->show();
        bar->loadMainProfile(model, serial, mainId, mainPath(), buttons);
        QVERIFY(KXTest::waitForExposed(bar.get()));
    }

private slots:
    void init()
    {
        QVERIFY(installPagesProfile());
        // These tests look at what a deletion does; whether it asks first is seen in the window.
        Utilities::setShowQueryDeleteActionDialogFlag(false);
    }
    void cleanup()
    {
        bar.reset();
        QGuiApplication::clipboard()->clear();
    }

    // Sliding page 3 leftwards over page 2 swaps them at once, in the row and in the stored
    // list; the release renumbers the buttons and the ids follow their pages.
    void dragReordersPages()
    {
        build(3);
        QSignalSpy changed(bar.get(), &PageBar::sigPageChanged);
        DraggableButton *third = bar->pageButtons().at(2);
        const QPoint grip(16, 16);
        const QPoint pressGlobal = third->mapToGlobal(grip);
        QTest::mousePress(third, Qt::LeftButton, {}, grip);
        // Step by step, as a hand moves, until the button covers page 2 by more than half.
        for (int dx = 4; dx <= 32; dx += 4)
            QTest::mouseMove(third, third->mapFromGlobal(pressGlobal - QPoint(dx, 0)));
        QCOMPARE(storedPageList(), (QStringList{pageIds[0], pageIds[2], pageIds[1]}));
        QCOMPARE(manifestOnDisk(mainPath()).value("Pages").toObject().value("Pages").toArray().at(1).toString(),
                 pageIds[2]);
        QCOMPARE(bar->pageButtons().at(1), third);

        QTest::mouseRelease(third, Qt::LeftButton, {}, third->mapFromGlobal(pressGlobal - QPoint(32, 0)));
        QCOMPARE(buttonTexts(), (QStringList{"1", "2", "3"}));
        QCOMPARE(buttonIds(), (QStringList{pageIds[0], pageIds[2], pageIds[1]}));
        QVERIFY(!changed.isEmpty());
        // The release clicks the slid page: it is shown and stored as current.
        QCOMPARE(changed.last().at(0).toString(), pageIds[2]);
        QCOMPARE(storedPages().value("Current").toString(), pageIds[2]);
        // No folder moved: every page still opens its own actions.
        for (const QString &id : pageIds)
            QVERIFY2(QFileInfo::exists(pagePath(id) + "/manifest.json"), qPrintable(id));
    }

    // A keyboard profile keeps its order: moves are swallowed and no menu opens.
    void keyboardProfileCannotBeReordered()
    {
        ProfileData main = KXProfileManager::instance()->getProfileData(mainId, mainPath());
        QJsonObject manifest = main.manifest.object();
        manifest.insert("IsKeyBoard", false);
        main.manifest = QJsonDocument(manifest);
        QVERIFY(KXProfileManager::instance()->saveProfileData(main));
        build(3);
        DraggableButton *third = bar->pageButtons().at(2);
        const int x = third->x();
        const QPoint pressGlobal = third->mapToGlobal(QPoint(16, 16));
        QTest::mousePress(third, Qt::LeftButton, {}, QPoint(16, 16));
        for (int dx = 4; dx <= 40; dx += 4)
            QTest::mouseMove(third, third->mapFromGlobal(pressGlobal - QPoint(dx, 0)));
        QCOMPARE(third->x(), x);
        QCOMPARE(storedPageList(), pageIds);
        QTest::mouseRelease(third, Qt::LeftButton, {}, QPoint(16, 16));

        UiPrompts::Script script;
        emit third->customContextMenuRequested(QPoint(4, 4));
        QCOMPARE(script.asked().size(), 0);
    }

    // A profile without pages: the first page is the main profile itself and the others are
    // new page folders; the bar announces the main profile.
    void pagesAreMadeForAProfileWithoutThem()
    {
        ProfileData main = KXProfileManager::instance()->getProfileData(mainId, mainPath());
        QJsonObject manifest = main.manifest.object();
        manifest.remove("Pages");
        main.manifest = QJsonDocument(manifest);
        QVERIFY(KXProfileManager::instance()->saveProfileData(main));

        bar = std::make_unique<KXPages>();
        QSignalSpy changed(bar.get(), &PageBar::sigPageChanged);
        bar->loadMainProfile(model, serial, mainId, mainPath(), 3);
        const QStringList list = storedPageList();
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.first(), mainId);
        QCOMPARE(storedPages().value("Current").toString(), mainId);
        for (const QString &id : list.mid(1))
            QVERIFY2(QFileInfo::exists(pagePath(id) + "/manifest.json"), qPrintable(id));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toString(), mainId);
        QCOMPARE(bar->selectedPageIndex, 1);
    }

    // Ids read from a manifest name folders: one that could reach outside the profile never
    // becomes a button, and deleting pages never touches anything outside it.
    void hostilePageIdsAreDropped()
    {
        const QString outside = KXTest::homeDir() + "/outside";
        KXTest::writeFile(outside + "/keep.txt", "keep");
        QJsonObject pages{{"Current", "../../../../outside"},
                          {"Pages", QJsonArray{mainId, "../../../../outside", pageIds[1], "a/b.kxProfile"}}};
        KXProfileManager::instance()->saveProfilePages(pages, mainId, mainPath());

        bar = std::make_unique<KXPages>();
        QSignalSpy changed(bar.get(), &PageBar::sigPageChanged);
        bar->loadMainProfile(model, serial, mainId, mainPath(), 2);
        QCOMPARE(buttonIds(), (QStringList{mainId, pageIds[1]}));
        QCOMPARE(storedPageList(), (QStringList{mainId, pageIds[1]}));
        QCOMPARE(changed.last().at(0).toString(), mainId);

        bar->deletePage(bar->pageButtons().at(1));
        QCOMPARE(KXTest::readFile(outside + "/keep.txt"), QByteArray("keep"));
        QVERIFY(!QFileInfo::exists(pagePath(pageIds[1])));
        QCOMPARE(storedPageList(), QStringList{mainId});
    }

    void previousAndNextWrap_data()
    {
        QTest::addColumn<int>("start"); // page clicked first, 1-based
        QTest::addColumn<int>("step");  // -1 previous, +1 next, 0 goto `target`
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("shown"); // page current afterwards, 1-based
        QTest::newRow("previous from the first") << 1 << -1 << 0 << 3;
        QTest::newRow("next from the last") << 3 << 1 << 0 << 1;
        QTest::newRow("next from the middle") << 2 << 1 << 0 << 3;
        QTest::newRow("goto 0 does nothing") << 2 << 0 << 0 << 2;
        QTest::newRow("goto past the end does nothing") << 2 << 0 << 4 << 2;
        QTest::newRow("goto the last") << 1 << 0 << 3 << 3;
    }
    void previousAndNextWrap()
    {
        QFETCH(int, start);
        QFETCH(int, step);
        QFETCH(int, target);
        QFETCH(int, shown);
        build(3);
        bar->gotoPage(start);
        if (step < 0)
            bar->previousPage();
        else if (step > 0)
            bar->nextPage();
        else
            bar->gotoPage(target);
        QCOMPARE(bar->getCurrentPageID(), pageIds.at(shown - 1));
        QCOMPARE(storedPages().value("Current").toString(), pageIds.at(shown - 1));
        QCOMPARE(bar->getPages_FileName(), pageIds.at(shown - 1));
        QCOMPARE(bar->getPages_FilePath(), pagePath(pageIds.at(shown - 1)));
    }

    // Ten pages at most, one at least; the refusals change nothing.
    void pageCountLimits()
    {
        build(3);
        UiPrompts::Script script;
        for (int i = 0; i < 7; ++i)
            bar->addPageButton->click();
        QCOMPARE(bar->pageCount, 10);
        QCOMPARE(storedPageList().size(), 10);
        QCOMPARE(storedPages().value("Current").toString(), mainId);
        QCOMPARE(script.asked().size(), 0);
        bar->addPageButton->click();
        QCOMPARE(script.asked().size(), 1);
        QCOMPARE(script.asked().first().kind, UiPrompts::Kind::Critical);
        QCOMPARE(storedPageList().size(), 10);
        QCOMPARE(bar->pageButtons().size(), 10);

        while (bar->pageButtons().size() > 1)
            bar->deletePage(bar->pageButtons().last());
        bar->deletePage(bar->pageButtons().first());
        QCOMPARE(script.asked().size(), 2);
        QCOMPARE(storedPageList(), QStringList{mainId});
    }

    // Deleting the current page makes the first one current; deleting another keeps it.
    void deleteMovesTheCurrentPage()
    {
        build(3);
        bar->gotoPage(2);
        QSignalSpy changed(bar.get(), &PageBar::sigPageChanged);
        bar->deletePage(bar->pageButtons().at(2));
        QCOMPARE(changed.last().at(0).toString(), pageIds[1]);
        QCOMPARE(bar->selectedPageIndex, 2);
        QVERIFY(!QFileInfo::exists(pagePath(pageIds[2])));
        bar->deletePage(bar->pageButtons().at(1));
        QCOMPARE(changed.last().at(0).toString(), mainId);
        QCOMPARE(storedPages().value("Current").toString(), mainId);
        QCOMPARE(buttonTexts(), QStringList{"1"});
        QCOMPARE(bar->selectedPageIndex, 1);
    }

    // Copy page 2, paste on page 1: the copy comes right after page 1 with its actions and
    // pictures; the page on screen stays.
    void copyAndPasteAPage()
    {
        KXTest::writeFile(pagePath(pageIds[1]) + "/Images/KEYPICTURE.png", "picture");
        build(3);
        QSignalSpy changed(bar.get(), &PageBar::sigPageChanged);
        bar->copyPage(bar->pageButtons().at(1));
        bar->pastePage(bar->pageButtons().at(0));
        const QStringList list = storedPageList();
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.at(0), mainId);
        QCOMPARE(list.mid(2), (QStringList{pageIds[1], pageIds[2]}));
        const QString copy = list.at(1);
        QCOMPARE(buttonIds(), list);
        QCOMPARE(buttonTexts(), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(KXTest::readFile(pagePath(copy) + "/Images/KEYPICTURE.png"), QByteArray("picture"));
        const QJsonObject copied = manifestOnDisk(pagePath(copy)).value("Actions").toObject();
        QCOMPARE(copied.value("1,0").toObject().value("States").toArray().at(0).toObject().value("Title").toString(),
                 QStringLiteral("Two"));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(storedPages().value("Current").toString(), mainId);

        // A page copied on another model is not pasted.
        QMimeData *foreign = new QMimeData;
        foreign->setObjectName("kxCopyPage");
        foreign->setProperty("deviceUUID", "Zatrek77Pro");
        foreign->setProperty("actionsObject", QJsonObject());
        QGuiApplication::clipboard()->setMimeData(foreign);
        bar->pastePage(bar->pageButtons().at(0));
        QCOMPARE(storedPageList(), list);
    }
};

KX_TEST(TestPageBar)
#include "tst_pagebar.moc"
