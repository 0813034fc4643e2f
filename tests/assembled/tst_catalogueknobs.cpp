/*
 * Runs the shared walk once for each row of the Knobs share; Qt Test calls init and cleanup around
 * every row, so finish also follows a failed walk.
 */
#include "catalogueruns.h"

// The offered actions of the keypads with knobs and dials run.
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
        QFETCH(bool, ownScene);
        walk.run(model, stripMode, ownScene);
    }
};

KX_TEST(TestCatalogueKnobs)
#include "tst_catalogueknobs.moc"
