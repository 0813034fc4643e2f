#include "catalogueruns.h"

// The offered actions of the keypads with one screen under their keys run; the theme screen's
// view is built and shown, with nothing offered on its one tab.
class TestCatalogueScreens : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::Screens); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        QFETCH(bool, ownScene);
        QFETCH(bool, offersNothing);
        walk.run(model, stripMode, ownScene, offersNothing);
    }
};

KX_TEST(TestCatalogueScreens)
#include "tst_cataloguescreens.moc"
