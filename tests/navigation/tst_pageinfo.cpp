/*
 * Checks the built-in tables for the navigation pages and the pictures compiled into the program.
 * The tables are compared by their sizes and by samples from the start, middle and end, so a lost
 * or moved entry is noticed without repeating the whole text here. The tests need neither a
 * service nor a window.
 */
#include "kxtestenv.h"
#include "navigation/zetolnavigationpageinfo.h"

#include <QImage>
#include <QTest>

class TestNavigationPageInfo : public QObject
{
    Q_OBJECT

private slots:
    void menuTable()
    {
        const QList<NavigationMenuGroup> groups = ZETOLNavigationPageInfo::getMenuData();
        QStringList titles;
        QList<int> items;
        int pictures = 0;
        // Walks groups, items and entries once and collects the totals, so the comparisons after
        // the loop describe the whole table.
        for (const NavigationMenuGroup &group : groups) {
            titles.append(group.title);
            items.append(int(group.items.size()));
            for (const NavigationMenuItem &item : group.items) {
                pictures += int(item.entries.size());
                for (const NavigationImageEntry &entry : item.entries)
                    QCOMPARE(entry.imagePath, QStringLiteral(":/images/test_zetol.png"));
            }
        }
        QCOMPARE(titles, (QStringList{"Basic Function", "Scene Setting", "Toolbox", "Plugins"}));
        QCOMPARE(items, (QList<int>{7, 5, 7, 7}));
        // The groups have 7 + 5 + 7 + 7 = 26 items. Three pictures for each would make 78, and the
        // last item of the first group has just two, which gives 77.
        QCOMPARE(pictures, 77);

        const NavigationMenuItem last = groups.at(0).items.last();
        QCOMPARE(last.title, QStringLiteral("Create secondary me"));
        QCOMPARE(last.entries.size(), 2);
        // A caption is the item's title, a blank and a number counted from 1, so index 1 carries
        // the 2.
        QCOMPARE(last.entries.at(1).text, QStringLiteral("Create secondary me 2"));
        QCOMPARE(groups.at(0).items.at(0).entries.at(2).text, QStringLiteral("Quick Start for Mac 3"));
        // The one item whose captions have no blank.
        QCOMPARE(groups.at(0).items.at(4).entries.at(0).text, QStringLiteral("Set up auto-start at l1"));
        QCOMPARE(groups.at(3).items.last().entries.at(2).text, QStringLiteral("Euro Track Simulation 3"));
    }

    void discoveryTable()
    {
        // The entry at index i shows the digit i + 1 nine times; the first, middle and last are
        // sampled.
        const QList<NavigationImageEntry> entries = ZETOLNavigationPageInfo::getDiscoveryData();
        QCOMPARE(entries.size(), 9);
        QCOMPARE(entries.at(0).text, QStringLiteral("111111111"));
        QCOMPARE(entries.at(4).text, QStringLiteral("555555555"));
        QCOMPARE(entries.at(8).text, QStringLiteral("999999999"));
    }

    void callsReturnIndependentLists()
    {
        QList<NavigationMenuGroup> first = ZETOLNavigationPageInfo::getMenuData();
        // Changes a nested text and the outer list, so both a shared entry and a shared group list
        // would show up in the second call.
        first[0].items[0].entries[0].text = QStringLiteral("changed");
        first.removeLast();
        const QList<NavigationMenuGroup> second = ZETOLNavigationPageInfo::getMenuData();
        QCOMPARE(second.size(), 4);
        QCOMPARE(second.at(0).items.at(0).entries.at(0).text, QStringLiteral("Quick Start for Mac 1"));
    }

    void picturesAreCompiledIn()
    {
        // A path starting with ":/" is read from the Qt resources in the program. If the picture
        // was not built in, QImage is null and no error is raised.
        QVERIFY(!QImage(QStringLiteral(":/images/test_zetol.png")).isNull());
        const QImage arrow(QStringLiteral(":/images/arrow_icon.png"));
        QCOMPARE(arrow.size(), QSize(40, 40));
        QVERIFY(arrow.hasAlphaChannel());
    }
};

KX_TEST(TestNavigationPageInfo)
#include "tst_pageinfo.moc"
