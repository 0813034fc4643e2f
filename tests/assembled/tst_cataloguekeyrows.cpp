#include "catalogueruns.h"

// The offered actions of the first keypads with rows of keys only run.
class TestCatalogueKeyRows : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::KeyRows); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        QFETCH(bool, ownScene);
        walk.run(model, stripMode, ownScene);
    }
};

KX_TEST(TestCatalogueKeyRows)
#include "tst_cataloguekeyrows.moc"
