#include "catalogueruns.h"

// The offered actions of the keypads with a touch strip run, the strip also in strip mode, where
// the system functions chosen on the key tab become items of the strip.
class TestCatalogueStrips : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::Strips); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        QFETCH(bool, ownScene);
        walk.run(model, stripMode, ownScene);
    }
};

KX_TEST(TestCatalogueStrips)
#include "tst_cataloguestrips.moc"
