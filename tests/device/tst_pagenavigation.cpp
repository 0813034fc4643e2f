#include "kxtestenv.h"

#include "device/pagenavigation.h"

#include <QTest>

// Where a page move lands in a main profile's page list.
class TestPageNavigation : public QObject
{
    Q_OBJECT

    static QJsonArray pages(int count)
    {
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(QStringLiteral("page%1").arg(i));
        return list;
    }

private slots:
    void stepWrapsAround_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected");
        QTest::newRow("next") << 3 << "page0" << 1 << 1;
        QTest::newRow("next from the last") << 3 << "page2" << 1 << 0;
        QTest::newRow("previous from the first") << 3 << "page0" << -1 << 2;
        QTest::newRow("previous") << 3 << "page2" << -1 << 1;
        QTest::newRow("unknown current counts as the first") << 3 << "gone" << -1 << 2;
        QTest::newRow("a single page stays") << 1 << "page0" << 1 << 0;
        QTest::newRow("no pages") << 0 << "" << 1 << -1;
    }
    void stepWrapsAround()
    {
        QFETCH(int, count);
        QFETCH(QString, current);
        QFETCH(int, step);
        QFETCH(int, expected);
        QCOMPARE(PageNavigation::steppedIndex(pages(count), current, step), expected);
    }

    void pageNumbersCountFromOne_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << 1 << 0;
        QTest::newRow("last") << 3 << 2;
        QTest::newRow("zero") << 0 << -1;
        QTest::newRow("negative") << -1 << -1;
        QTest::newRow("one past the end") << 4 << -1;
    }
    void pageNumbersCountFromOne()
    {
        QFETCH(int, page);
        QFETCH(int, expected);
        QCOMPARE(PageNavigation::numberedIndex(pages(3), page), expected);
    }
};

KX_TEST(TestPageNavigation)
#include "tst_pagenavigation.moc"
