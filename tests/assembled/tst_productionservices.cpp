#include "assembledwindow.h"

// Every interface that a lower layer declares and production must fill is filled once the
// window is built as the program builds it; a missing filler is named.
class TestProductionServices : public QObject
{
    Q_OBJECT

private slots:
    void init() { Assembled::prepare(); }

    void everyDeclaredInterfaceIsFilled()
    {
        Assembled::Window window;
        const QStringList unfilled = KXAssembly::unfilledInterfaces(window.get());
        QVERIFY2(unfilled.isEmpty(), qPrintable(unfilled.join(QStringLiteral(", "))));
    }
};

KX_TEST(TestProductionServices)
#include "tst_productionservices.moc"
