#include "catalogueruns.h"

// The offered actions of the keypads with plain keys, keys over one screen, keys with knobs and a
// touch strip, and one screen under all keys run (the other families in the other walks of
// catalogueruns.h).
class TestCatalogueKeypads : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::Keypads); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        QFETCH(bool, ownScene);
        walk.run(model, stripMode, ownScene);
    }
};

KX_TEST(TestCatalogueKeypads)
#include "tst_cataloguekeypads.moc"
