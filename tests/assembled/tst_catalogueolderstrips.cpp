#include "catalogueruns.h"

// The offered actions of the older keypads with a touch strip run.
class TestCatalogueOlderStrips : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::OlderStrips); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        QFETCH(bool, ownScene);
        walk.run(model, stripMode, ownScene);
    }
};

KX_TEST(TestCatalogueOlderStrips)
#include "tst_catalogueolderstrips.moc"
