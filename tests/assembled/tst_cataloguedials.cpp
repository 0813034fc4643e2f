#include "catalogueruns.h"

// The offered actions of the dial and of a knob keypad whose model key ends in a blank run.
class TestCatalogueDials : public QObject
{
    Q_OBJECT

    CatalogueRuns::Walk walk;

private slots:
    void init() { walk.prepare(); }
    void cleanup() { walk.finish(); }

    void everyOfferedActionRuns_data() { CatalogueRuns::addWalkRows(CatalogueRuns::Share::Dials); }

    void everyOfferedActionRuns()
    {
        QFETCH(QString, model);
        QFETCH(bool, stripMode);
        QFETCH(bool, ownScene);
        walk.run(model, stripMode, ownScene);
    }
};

KX_TEST(TestCatalogueDials)
#include "tst_cataloguedials.moc"
