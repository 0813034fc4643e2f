#include "catalogueruns.h"

// The offered actions of the keypads of a single purpose (network messages, browser keys) and of
// the small keypad with a screen behind its keys run.
class TestCatalogueSinglePurpose : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::SinglePurpose); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        QFETCH(bool, ownScene);
        walk.run(model, stripMode, ownScene);
    }
};

KX_TEST(TestCatalogueSinglePurpose)
#include "tst_cataloguesinglepurpose.moc"
