#include "catalogueruns.h"

// The offered actions of the keypads with one screen under their keys, and of the keypads of a
// single purpose (network messages, browser keys, plain text), run.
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
        walk.run(model, stripMode);
    }
};

KX_TEST(TestCatalogueScreens)
#include "tst_cataloguescreens.moc"
