#include "contentstandin.h"
#include "kxtestenv.h"
#include "navigation/collapsebutton.h"
#include "navigation/imagelabel.h"
#include "navigation/middlemenu.h"
#include "navigationshapes.h"
#include "navigation/zetoltutorialpage.h"
#include "system/platformlauncher.h"

#include <QApplication>
#include <QGridLayout>
#include <QMutex>
#include <QPropertyAnimation>
#include <QStackedLayout>
#include <QTest>

namespace {

// Addresses handed to the desktop while a test runs.
struct OpenedUrls
{
    // The opener holds a pointer to this object and runs on a worker thread, hence the mutex
    // around the list. Returning true reports the address as opened, so no browser starts during a
    // test.
    OpenedUrls()
    {
        PlatformLauncher::setUrlOpenerForTesting([this](const QUrl &url) {
            QMutexLocker locker(&mutex);
            urls.append(url.toString());
            return true;
        });
    }
    // The body of a destructor runs before the members are destroyed, so the opener is removed
    // while the mutex and the list still exist.
    ~OpenedUrls() { PlatformLauncher::setUrlOpenerForTesting(nullptr); }
    // Returns a copy and leaves the list as it is, so QTRY_COMPARE can call it repeatedly.
    QStringList taken()
    {
        QMutexLocker locker(&mutex);
        return urls;
    }
    QMutex mutex;
    QStringList urls;
};

// Tile i links to an address ending in i. With a null parent nobody owns the tiles until a page
// takes them over.
QList<ImageLabel *> tiles(QWidget *parent, int count)
{
    QList<ImageLabel *> result;
    for (int i = 0; i < count; ++i)
        result.append(new ImageLabel(QPixmap(16, 9), QStringLiteral("https://a.example/%1").arg(i), 10, parent));
    return result;
}

} // namespace

class TestNavigationWidgets : public QObject
{
    Q_OBJECT

private slots:
    void init() { KXTest::resetUserData(); }

    // The height is the width * 9 / 16 without the fraction: 100 gives 56.25 and so 56, 320 gives
    // exactly 180.
    void tileKeepsSixteenByNine_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("100") << 100 << 56;
        QTest::newRow("320") << 320 << 180;
    }
    void tileKeepsSixteenByNine()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        ImageLabel tile(QPixmap(32, 18), QString(), 10, nullptr);
        // Qt holds back the resize event of a hidden widget until it is shown, so the tile must be
        // visible for the resize to take effect at once.
        tile.show();
        tile.resize(width, 10);
        QCOMPARE(tile.height(), height);
    }

    // A click is reported for a left press and release within the tile, whatever the link is.
    // Opening the address is a separate decision: script, file and empty links give a click but
    // open nothing.
    void tileClickOpensOnlyWebLinksReleasedInside_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<bool>("clicked");
        QTest::addColumn<QString>("opened");
        QTest::newRow("left inside") << "https://a.example/x" << Qt::LeftButton << QPoint(10, 10) << true
                                     << "https://a.example/x";
        // In a tile of 160 by 90 the last pixel is (159, 89). The point (160, 90) lies just past
        // it and still counts as inside.
        QTest::newRow("bottom-right edge")
            << "http://a.example/y" << Qt::LeftButton << QPoint(160, 90) << true << "http://a.example/y";
        QTest::newRow("released outside")
            << "https://a.example/x" << Qt::LeftButton << QPoint(200, 10) << false << QString();
        QTest::newRow("right button") << "https://a.example/x" << Qt::RightButton << QPoint(10, 10) << false
                                      << QString();
        QTest::newRow("script link") << "javascript:alert(1)" << Qt::LeftButton << QPoint(10, 10) << true << QString();
        QTest::newRow("file link") << "file:///etc/passwd" << Qt::LeftButton << QPoint(10, 10) << true << QString();
        QTest::newRow("empty link") << "" << Qt::LeftButton << QPoint(10, 10) << true << QString();
    }
    void tileClickOpensOnlyWebLinksReleasedInside()
    {
        QFETCH(QString, link);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, release);
        QFETCH(bool, clicked);
        QFETCH(QString, opened);
        OpenedUrls urls;
        ImageLabel tile(QPixmap(32, 18), link, 10, nullptr);
        // This size is already 16:9, so the release points in the table can rely on it.
        tile.resize(160, 90);
        QSignalSpy clicks(&tile, &ImageLabel::clicked);
        QTest::mousePress(&tile, button, {}, QPoint(10, 10));
        QTest::mouseRelease(&tile, button, {}, release);
        QCOMPARE(clicks.count(), clicked ? 1 : 0);
        if (!opened.isEmpty()) {
            QTRY_COMPARE(urls.taken(), QStringList{opened});
        } else {
            // That nothing was opened can be shown only by giving the worker time to do it.
            QVERIFY(KXTest::passDelay(300)); // the opener runs on a worker thread
            QCOMPARE(urls.taken(), QStringList());
        }
    }

    void cloneKeepsPictureLinkAndZoom()
    {
        QPixmap picture(48, 27);
        // A new QPixmap of a given size has undefined content, so it is filled before its pixels
        // are compared.
        picture.fill(Qt::green);
        ImageLabel tile(picture, QStringLiteral("https://a.example/c"), 7, nullptr);
        // The zoom and the radius of 7 differ from the values used elsewhere, so a copy built with
        // defaults would be noticed.
        tile.setScaleFactor(1.15);
        QWidget parent;
        ImageLabel *copy = tile.clone(&parent);
        QCOMPARE(copy->parent(), &parent);
        QCOMPARE(copy->link(), tile.link());
        QCOMPARE(copy->radius(), 7u);
        QCOMPARE(copy->scaleFactor(), 1.15);
        QCOMPARE(copy->image().toImage(), picture.toImage());
        QCOMPARE(copy->styleSheet(), QStringLiteral("border-radius: 7px;"));
        QCOMPARE(copy->scaleAnimation()->duration(), 300);
    }

    // A zoom that is interrupted must continue from its current value, or the picture would jump.
    // Entering at 1.1 therefore animates from 1.1 to 1.2, and leaving goes from the value reached
    // back to 1.0.
    void hoverZoomsFromTheValueReached()
    {
        ImageLabel tile(QPixmap(32, 18), QString(), 10, nullptr);
        QPropertyAnimation *zoom = tile.scaleAnimation();
        tile.setScaleFactor(1.1); // as if a zoom were half-way
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&tile, &enter);
        QCOMPARE(zoom->startValue().toDouble(), 1.1);
        QCOMPARE(zoom->endValue().toDouble(), 1.2);
        // Read before the leave event is sent. No events are processed in between, so the
        // animation cannot move the value.
        const double reached = tile.scaleFactor();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&tile, &leave);
        QCOMPARE(zoom->startValue().toDouble(), reached);
        QCOMPARE(zoom->endValue().toDouble(), 1.0);
        QTRY_COMPARE(tile.scaleFactor(), 1.0);
    }

    // The two setters behave differently: setting the rotation to 180 again emits nothing, while
    // setting the zoom of a new tile to 1.0 does emit.
    void unchangedValuesNotify()
    {
        CollapseButton button;
        QSignalSpy turned(&button, &CollapseButton::rotationChanged);
        button.setRotation(180);
        button.setRotation(180);
        QCOMPARE(turned.count(), 1);
        ImageLabel tile;
        QSignalSpy zoomed(&tile, &ImageLabel::scaleFactorChanged);
        tile.setScaleFactor(1.0);
        QCOMPARE(zoomed.count(), 1);
    }

    // A row has three columns. Four tiles need two rows with six places, so two fillers are added,
    // and the stretch goes to row 2, the first one below the tiles. With no tiles that is row 0.
    void contentGridPadsTheLastRow_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("fillers");
        QTest::addColumn<int>("stretchRow");
        QTest::newRow("none") << 0 << 0 << 0;
        QTest::newRow("three") << 3 << 0 << 1;
        QTest::newRow("four") << 4 << 2 << 2;
    }
    void contentGridPadsTheLastRow()
    {
        QFETCH(int, count);
        QFETCH(int, fillers);
        QFETCH(int, stretchRow);
        ZETOLTutorialContent page;
        // The tiles are created without a parent; the check below makes sure that the page has
        // adopted them, which also means it deletes them.
        const QList<ImageLabel *> labels = tiles(nullptr, count);
        page.buildImgLabels(labels);
        const GridShape shape = shapeOf(page.grid());
        QCOMPARE(shape.fillerPlaces.size(), fillers);
        QCOMPARE(shape.tilePlaces.size(), count);
        for (int i = 0; i < count; ++i) {
            // Places are filled row by row: tile 3 is at column 0, row 1.
            QCOMPARE(shape.tilePlaces.at(i), QPoint(i % 3, i / 3));
            QVERIFY(labels.at(i)->parent() != nullptr);
        }
        QCOMPARE(page.grid()->rowStretch(stretchRow), 1);
    }

    void tutorialDataBuildsMenuAndPages()
    {
        ContentStandIn service;
        for (int i = 1; i <= 5; ++i)
            service.servePicture(QStringLiteral("t%1.png").arg(i), ContentStandIn::png({160, 90}));
        QJsonArray items;
        // Entry "b" lists first in the answer but follows "a" in the menu.
        for (int i = 4; i <= 5; ++i)
            items.append(ContentStandIn::item(service.pictureUrl(QStringLiteral("t%1.png").arg(i)),
                                              QStringLiteral("https://a.example/b%1").arg(i), QStringLiteral("Basics"),
                                              QStringLiteral("b")));
        for (int i = 1; i <= 3; ++i)
            items.append(ContentStandIn::item(service.pictureUrl(QStringLiteral("t%1.png").arg(i)),
                                              QStringLiteral("https://a.example/a%1").arg(i), QStringLiteral("Basics"),
                                              QStringLiteral("a")));
        service.setDiscoverAnswer(ContentStandIn::answer({}));
        service.setTutorialAnswer(ContentStandIn::answer(items));

        // The page must exist before the cycle runs, because it reacts to the manager's
        // announcement.
        ZETOLTutorialPage page;
        MiddleMenuGroup *group = page.middleMenu()->menuGroup();
        QSignalSpy rendered(group, &MiddleMenuGroup::renderTutorialPage);
        QVERIFY(runFetchCycle(QStringLiteral("en")));
        QCOMPARE(rendered.count(), 1);
        // The page has taken the tutorial data over and left none in the manager.
        QVERIFY(FetcherManager::instance()->getTutorialData().isEmpty());

        const QList<MiddleMenuItem *> menu = group->middleMenuItems();
        // One heading, "Basics", followed by its entries "a" and "b". The heading gathers the
        // tiles of both, 3 + 2 = 5, and so does the main item.
        QCOMPARE(menu.size(), 3);
        QCOMPARE(menu.at(0)->realLabel()->text(), QStringLiteral("Basics"));
        QCOMPARE(menu.at(1)->realLabel()->text(), QStringLiteral("a"));
        QCOMPARE(menu.at(2)->realLabel()->text(), QStringLiteral("b"));
        QCOMPARE(menu.at(0)->level(), 0);
        QCOMPARE(menu.at(1)->level(), 1);
        QCOMPARE(menu.at(0)->imgLabelList().size(), 5);
        QCOMPARE(menu.at(1)->imgLabelList().size(), 3);
        QCOMPARE(menu.at(2)->imgLabelList().size(), 2);
        QCOMPARE(page.middleMenu()->mainMenuItem()->imgLabelList().size(), 5);
        // The page is not shown, so isVisible would be false for any widget in it; isVisibleTo
        // tells whether the item itself is hidden.
        QVERIFY(!page.middleMenu()->mainMenuItem()->isVisibleTo(&page));
        // Each level owns separate tiles, entry by entry in key order (within an entry the
        // downloads arrive in any order).
        const auto links = [](const QList<ImageLabel *> &labels, int from, int count) {
            QStringList result;
            for (int i = from; i < from + count; ++i)
                result.append(labels.at(i)->link());
            result.sort();
            return result;
        };
        const QList<ImageLabel *> &heading = menu.at(0)->imgLabelList();
        // A widget can have just one parent, so the heading's page and the entry's page need
        // different tile objects, even for the same link.
        QVERIFY(heading.first() != menu.at(1)->imgLabelList().first());
        QCOMPARE(links(heading, 0, 3),
                 (QStringList{"https://a.example/a1", "https://a.example/a2", "https://a.example/a3"}));
        QCOMPARE(links(heading, 3, 2), (QStringList{"https://a.example/b4", "https://a.example/b5"}));
        QCOMPARE(heading.first()->link(), menu.at(1)->imgLabelList().first()->link());
        QCOMPARE(page.middleMenu()->mainMenuItem()->imgLabelList().last()->link(), heading.last()->link());

        // Overview, then one page per item; a heading click shows its page.
        QStackedLayout *stack = page.pageStack();
        QCOMPARE(stack->count(), 4);
        QCOMPARE(stack->currentWidget(), page.overview());
        // In stack order: the overview, "Basics", "a" and "b".
        const int expected[] = {5, 5, 3, 2};
        for (int i = 0; i < 4; ++i) {
            auto *content = static_cast<ZETOLTutorialContent *>(stack->widget(i));
            QCOMPARE(shapeOf(content->grid()).tilePlaces.size(), expected[i]);
        }
        // The overview takes index 0, so menu item 2 belongs to page 3. A second click on the same
        // item must leave the page where it is.
        QTest::mouseClick(menu.at(2)->realLabel(), Qt::LeftButton);
        QCOMPARE(stack->currentIndex(), 3);
        QTest::mouseClick(menu.at(2)->realLabel(), Qt::LeftButton);
        QCOMPARE(stack->currentIndex(), 3);
        QTest::mouseClick(menu.at(0)->realLabel(), Qt::LeftButton);
        QCOMPARE(stack->currentIndex(), 1);
    }

    // The fold state and the hidden group change at the click itself, while the maximum width and
    // the button's rotation are animated and have to be polled.
    void collapseButtonFoldsAndUnfoldsEachPage()
    {
        ZETOLTutorialPage first;
        first.resize(800, 500);
        first.show();
        MiddleMenu *menu = first.middleMenu();
        QVERIFY(!menu->property("collapsed").toBool());
        QTest::mouseClick(menu->toggleBtn(), Qt::LeftButton);
        QVERIFY(first.isMenuCollapsed());
        QVERIFY(menu->property("collapsed").toBool());
        QVERIFY(menu->menuGroup()->isHidden());
        QCOMPARE(menu->minimumWidth(), 40 + 2 * menu->menuSpacing());
        QTRY_COMPARE(menu->maximumWidth(), 0);
        QTRY_COMPARE(menu->toggleBtn()->rotation(), 180.0);
        // The maximum has gone to 0, below the minimum. Qt lets the minimum win, so the folded
        // menu keeps room for its button.
        QCOMPARE(menu->width(), menu->minimumWidth());

        QTest::mouseClick(menu->toggleBtn(), Qt::LeftButton);
        QVERIFY(!first.isMenuCollapsed());
        QVERIFY(!menu->property("collapsed").toBool());
        QVERIFY(!menu->menuGroup()->isHidden());
        QTRY_COMPARE(menu->maximumWidth(), 240);
        QTRY_COMPARE(menu->toggleBtn()->rotation(), 0.0);

        // A page made while another is folded folds at its own first click.
        QTest::mouseClick(menu->toggleBtn(), Qt::LeftButton);
        // The first page is folded at this point. If the pages shared one state, the first click
        // on the second page would unfold it instead.
        ZETOLTutorialPage second;
        second.show();
        QTest::mouseClick(second.middleMenu()->toggleBtn(), Qt::LeftButton);
        QVERIFY(second.isMenuCollapsed());
        QVERIFY(second.middleMenu()->menuGroup()->isHidden());
        QTRY_COMPARE(second.middleMenu()->toggleBtn()->rotation(), 180.0);
    }
};

KX_TEST(TestNavigationWidgets)
#include "tst_widgets.moc"
