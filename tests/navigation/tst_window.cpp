/*
 * Runs the discover page and the navigation window against a local content service and checks
 * which pictures land in which layout places. The tests that show content follow one order: fill
 * the service, start the spy on tutorialReady, build the page or window, then wait for the fetch
 * cycle before looking at widgets. The records pass through the shared FetcherManager, and a page
 * that shows them takes them out of it, so a second page finds nothing.
 */
#include "contentstandin.h"
#include "kxtestenv.h"
#include "navigationshapes.h"
#include "navigation/zetoldiscoverpage.h"
#include "navigation/zetolnavigation.h"
#include "navigation/zetoltutorialpage.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>

class TestNavigationWindow : public QObject
{
    Q_OBJECT

private:
    // A service whose discover list has `count` pictures.
    static void serveDiscovery(ContentStandIn &service, int count)
    {
        // Each record gets its own picture name and its own link, so a tile can be matched to its
        // record by link alone: a count of 3 gives links ending in 0, 1 and 2.
        QJsonArray items;
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("d%1.png").arg(i);
            service.servePicture(name, ContentStandIn::png({160, 90}));
            items.append(ContentStandIn::item(service.pictureUrl(name), QStringLiteral("https://a.example/%1").arg(i)));
        }
        service.setDiscoverAnswer(ContentStandIn::answer(items));
        // The tests wait for tutorialReady, so the tutorial request is answered too, with an empty
        // list.
        service.setTutorialAnswer(ContentStandIn::answer({}));
    }
    // Returns the row's picture labels in layout order. The qobject_cast skips items that hold
    // another widget or none. The labels are borrowed from the page and go with it.
    static QList<ImageLabel *> rowTiles(ZETOLDiscoverPage *page)
    {
        QList<ImageLabel *> tiles;
        for (int i = 0; i < page->horizonLayout()->count(); ++i) {
            if (auto *tile = qobject_cast<ImageLabel *>(page->horizonLayout()->itemAt(i)->widget()))
                tiles.append(tile);
        }
        return tiles;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so the rows do
    // not share user data.
    void init() { KXTest::resetUserData(); }

    void contentLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("asked");
        // Neither the region nor the letter case matters: zh_HK and ZH_CN both ask for "zh". The
        // other codes here, and the empty one, ask for "en".
        for (const char *code : {"zh_CN", "zh_HK", "ZH_CN"})
            QTest::newRow(code) << code << "zh";
        for (const char *code : {"en", "ja", "ko"})
            QTest::newRow(code) << code << "en";
        QTest::newRow("none") << ""
                              << "en";
    }
    void contentLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, asked);
        QCOMPARE(ZETOLDiscoverPage::contentLanguage(code), asked);
    }

    void discoverPagePlacesRowAndGrid_data()
    {
        // The first two records go to the row and the rest fill a grid three columns wide, with
        // fillers closing its last row. Six records leave four for the grid: three in row 0, one
        // at (0, 1), and fillers at (1, 1) and (2, 1). The stretch row in this table is the number
        // of grid tiles / 3 + 2 in whole numbers, so 1 tile gives 2, and 3 or 4 tiles give 3.
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("inRow");
        QTest::addColumn<QList<QPoint>>("tiles"); // grid places (column, row)
        QTest::addColumn<QList<QPoint>>("fillers");
        QTest::addColumn<int>("stretchRow");
        QTest::newRow("0") << 0 << 0 << QList<QPoint>{} << QList<QPoint>{} << 2;
        QTest::newRow("1") << 1 << 1 << QList<QPoint>{} << QList<QPoint>{} << 2;
        QTest::newRow("3") << 3 << 2 << QList<QPoint>{{0, 0}} << QList<QPoint>{{1, 0}, {2, 0}} << 2;
        QTest::newRow("5") << 5 << 2 << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}} << QList<QPoint>{} << 3;
        QTest::newRow("6") << 6 << 2 << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {0, 1}} << QList<QPoint>{{1, 1}, {2, 1}}
                           << 3;
    }
    void discoverPagePlacesRowAndGrid()
    {
        QFETCH(int, records);
        QFETCH(int, inRow);
        QFETCH(QList<QPoint>, tiles);
        QFETCH(QList<QPoint>, fillers);
        QFETCH(int, stretchRow);
        ContentStandIn service;
        serveDiscovery(service, records);
        // A spy records only what is emitted after it is made, so it has to exist before the page.
        QSignalSpy tutorial(FetcherManager::instance().data(), &FetcherManager::tutorialReady);
        ZETOLDiscoverPage page;
        QVERIFY(waitForFetchCycle(tutorial));

        const QList<ImageLabel *> row = rowTiles(&page);
        QCOMPARE(row.size(), inRow);
        // Downloaded pictures arrive in any order; each one is shown once.
        QStringList shown;
        for (int i = 0; i < page.horizonLayout()->count(); ++i)
            shown.append(static_cast<ImageLabel *>(page.horizonLayout()->itemAt(i)->widget())->link());
        // Fillers fail the cast and add no link, so a grid padded with them still yields one link
        // per record.
        for (int i = 0; i < page.gridLayout()->count(); ++i) {
            if (auto *tile = qobject_cast<ImageLabel *>(page.gridLayout()->itemAt(i)->widget()))
                shown.append(tile->link());
        }
        // This sorts as text while the expected list is built in number order. The two agree up to
        // ten records; with eleven, "10" would come before "2".
        shown.sort();
        QStringList expected;
        for (int i = 0; i < records; ++i)
            expected.append(QStringLiteral("https://a.example/%1").arg(i));
        QCOMPARE(shown, expected);
        const GridShape grid = shapeOf(page.gridLayout());
        QCOMPARE(grid.tilePlaces, tiles);
        QCOMPARE(grid.fillerPlaces, fillers);
        QCOMPARE(page.gridLayout()->rowStretch(stretchRow), 1);
        // A grid row has stretch 0 unless one is set, so this shows that the stretch was not put
        // one row too early.
        if (stretchRow > 0)
            QCOMPARE(page.gridLayout()->rowStretch(stretchRow - 1), 0);
        // Shown once: the manager's list is taken.
        QVERIFY(FetcherManager::instance()->getDiscoveryData().isEmpty());
    }

    void secondPageAliveFindsTheRecordsTaken()
    {
        ContentStandIn service;
        serveDiscovery(service, 3);
        QSignalSpy tutorial(FetcherManager::instance().data(), &FetcherManager::tutorialReady);
        ZETOLDiscoverPage first;
        // Both pages are alive during the same cycle. The one built first is expected to get all
        // three records, two in its row and one in its grid.
        ZETOLDiscoverPage second;
        QVERIFY(waitForFetchCycle(tutorial));
        QCOMPARE(rowTiles(&first).size(), 2);
        QCOMPARE(shapeOf(first.gridLayout()).tilePlaces.size(), 1);
        QCOMPARE(rowTiles(&second).size(), 0);
        QCOMPARE(shapeOf(second.gridLayout()).tilePlaces.size(), 0);
        // Only one cycle ran.
        QCOMPARE(service.server.requests("GET", QStringLiteral("/getDiscoverLinkbyLang")).size(), 1);
    }

    void windowSwitchesBetweenHotAndTutorial()
    {
        ContentStandIn service;
        serveDiscovery(service, 2);
        QSignalSpy tutorial(FetcherManager::instance().data(), &FetcherManager::tutorialReady);
        // The QPointer turns null when the window is destroyed, which is how the last check sees
        // the deletion.
        QPointer<ZETOLNavigation> window = new ZETOLNavigation(20, 30, 900, 600, nullptr);
        window->show();
        QVERIFY(waitForFetchCycle(tutorial));
        QCOMPARE(window->windowTitle(), QStringLiteral("Discover"));
        QCOMPARE(window->size(), QSize(900, 600));
        QVERIFY(window->isWindow());
        QCOMPARE(window->menu()->width(), 120);
        QCOMPARE(window->menu()->hotBtn()->text(), QStringLiteral("Hot"));

        QStackedLayout *stack = window->pageContainer()->stackedLayout();
        ZETOLDiscoverPage *discover = window->pageContainer()->discoverPage();
        QCOMPARE(stack->currentWidget(), discover);
        QCOMPARE(stack->indexOf(window->pageContainer()->tutorialPage()), 1);
        const QList<ImageLabel *> shown = rowTiles(discover);
        QCOMPARE(shown.size(), 2);

        QTest::mouseClick(window->menu()->tutorialBtn(), Qt::LeftButton);
        QCOMPARE(stack->currentWidget(), window->pageContainer()->tutorialPage());
        QTest::mouseClick(window->menu()->hotBtn(), Qt::LeftButton);
        QCOMPARE(stack->currentWidget(), discover);
        // This compares label pointers, so switching away and back has to keep the same labels and
        // not build new ones.
        QCOMPARE(rowTiles(discover), shown);

        // Closing deletes the window with its pages.
        window->close();
        // A deferred delete needs the event loop, which QTRY_VERIFY keeps turning while it waits.
        QTRY_VERIFY(window.isNull());
    }
};

KX_TEST(TestNavigationWindow)
#include "tst_window.moc"
