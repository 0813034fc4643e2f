#include "catalogueruns.h"

// The offered actions of the newer and the wide keypads with one screen under their keys run.
class TestCatalogueWideScreens : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::WideScreens); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        QFETCH(bool, ownScene);
        walk.run(model, stripMode, ownScene);
    }
};

KX_TEST(TestCatalogueWideScreens)
#include "tst_cataloguewidescreens.moc"
