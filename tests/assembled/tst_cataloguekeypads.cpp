#include "catalogueruns.h"

// The offered actions of the keypads with plain keys, keys over one screen, keys with knobs and a
// touch strip, and one screen under all keys run (the other families in tst_catalogueothers.cpp).
class TestCatalogueKeypads : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data()
    {
        QTest::addColumn<QString>("model");
        QTest::newRow("keys") << QStringLiteral("Maqua67E");
        QTest::newRow("screen behind keys") << QStringLiteral("Bajem90E");
        QTest::newRow("knobs and strip") << QStringLiteral("Golval80EPro");
        QTest::newRow("single screen") << QStringLiteral("Givram562E");
    }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        walk.run(model);
    }
};

KX_TEST(TestCatalogueKeypads)
#include "tst_cataloguekeypads.moc"
