#include "catalogueruns.h"

// The offered actions of the keyboards, the keypads with a side screen and the keypads with
// exchangeable key caps run.
class TestCatalogueOthers : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("keyboard") << QStringLiteral("Yiflan8ProUS");
        QTest::newRow("side screen") << QStringLiteral("Xamon49E");
        QTest::newRow("key caps") << QStringLiteral("dustuvMequal71E");
    }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        walk.run(model);
    }
};

KX_TEST(TestCatalogueOthers)
#include "tst_catalogueothers.moc"
