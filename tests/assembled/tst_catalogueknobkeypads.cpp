#include "catalogueruns.h"

// The offered actions of the keypads with knobs and of the keypad with scene buttons run, knobs
// turned both ways and pressed.
class TestCatalogueKnobKeypads : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::KnobKeypads); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        QFETCH(bool, ownScene);
        walk.run(model, stripMode, ownScene);
    }
};

KX_TEST(TestCatalogueKnobKeypads)
#include "tst_catalogueknobkeypads.moc"
