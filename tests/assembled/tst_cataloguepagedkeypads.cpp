#include "catalogueruns.h"

// The offered actions of the keypads that show their page buttons beside the keys run.
class TestCataloguePagedKeypads : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::PagedKeypads); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        QFETCH(bool, ownScene);
        walk.run(model, stripMode, ownScene);
    }
};

KX_TEST(TestCataloguePagedKeypads)
#include "tst_cataloguepagedkeypads.moc"
