#include "catalogueruns.h"

// The offered actions of the keypads with rows of keys only run.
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
        walk.run(model, stripMode);
    }
};

KX_TEST(TestCatalogueKeyRows)
#include "tst_cataloguekeyrows.moc"
