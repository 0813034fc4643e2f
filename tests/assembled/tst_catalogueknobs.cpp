#include "catalogueruns.h"

// The offered actions of the keypads with knobs, dials and touch strips run, the strip also in
// strip mode, where the system functions chosen on the key tab become items of the strip.
class TestCatalogueKnobs : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::Knobs); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        walk.run(model, stripMode);
    }
};

KX_TEST(TestCatalogueKnobs)
#include "tst_catalogueknobs.moc"
