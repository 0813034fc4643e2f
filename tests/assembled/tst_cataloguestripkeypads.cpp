#include "catalogueruns.h"

// The offered actions of the keypads with knobs and a touch strip run, with one picture behind the
// keys or one on each key.
class TestCatalogueStripKeypads : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::StripKeypads); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        QFETCH(bool, ownScene);
        walk.run(model, stripMode, ownScene);
    }
};

KX_TEST(TestCatalogueStripKeypads)
#include "tst_cataloguestripkeypads.moc"
