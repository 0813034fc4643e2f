#include "kxtestenv.h"

#include "devicemodel/utilities_keylayout.h"

#include <QMap>
#include <QPoint>
#include <QTest>

#include <functional>

namespace {

using Changes = QMap<int, int>;           // number -> location, where the answer is not the default
using Cells = QMap<QPair<int, int>, int>; // (column, row) -> location
using Places = QMap<int, QPoint>;         // location -> (column, row)

Cells grid(int x0, int x1, int y0, int y1, const std::function<int(int, int)> &location, Cells cells = Cells())
{
    for (int x = x0; x <= x1; ++x) {
        for (int y = y0; y <= y1; ++y)
            cells.insert({x, y}, location(x, y));
    }
    return cells;
}

Places places(int n0, int n1, const std::function<QPoint(int)> &place, Places result = Places())
{
    for (int n = n0; n <= n1; ++n)
        result.insert(n, place(n));
    return result;
}

Changes numbered(int first, const QList<int> &locations, Changes changes = Changes())
{
    for (int i = 0; i < locations.size(); ++i)
        changes.insert(first + i, locations.at(i));
    return changes;
}

const QList<int> kSetD = {25, 26, 27, 28, 29, 30, 31, 32, 17, 18, 19, 20, 21, 22, 23, 24,
                          9,  10, 11, 12, 13, 14, 15, 16, 1,  2,  3,  4,  5,  6,  7,  8};

// The coordinate tables, one per layout row.
const Cells kSharedCells = grid(
    0, 4, 0, 2, [](int x, int y) { return 5 * y + x + 1; }, grid(5, 5, 0, 2, [](int, int y) { return 16 + y; }));
const Cells kSetDCells = grid(
    0, 7, 0, 3, [](int x, int y) { return 8 * (3 - y) + x + 1; },
    grid(
        0, 2, 4, 4, [](int x, int) { return 33 + x; }, grid(0, 2, 5, 5, [](int x, int) { return 36 + x; })));
const Cells kSetECells = {{{0, 0}, 1}, {{1, 0}, 2}, {{2, 0}, 3}, {{0, 1}, 4},  {{1, 1}, 5},  {{2, 1}, 6},
                          {{3, 0}, 7}, {{3, 1}, 8}, {{4, 1}, 9}, {{0, 5}, 10}, {{1, 5}, 11}, {{2, 5}, 12}};
const Cells kSetCCells = grid(0, 4, 0, 2, [](int x, int y) { return 5 * (2 - y) + x + 1; });
const Cells kSetFCells = grid(0, 3, 0, 2, [](int x, int y) { return 4 * y + x + 1; });

const Places kSharedPlaces = places(
    1, 15, [](int n) { return QPoint((n - 1) % 5, (n - 1) / 5); },
    places(
        16, 18, [](int n) { return QPoint(5, n - 16); }, places(20, 23, [](int n) { return QPoint(n - 20, 3); })));
const Places kSetDPlaces = places(
    1, 32, [](int n) { return QPoint((n - 1) % 8, 3 - (n - 1) / 8); },
    places(
        33, 35, [](int n) { return QPoint(n - 33, 4); }, places(36, 38, [](int n) { return QPoint(n - 36, 5); })));
const Places kSetEPlaces = {{1, {0, 0}}, {2, {1, 0}}, {3, {2, 0}}, {4, {0, 1}},  {5, {1, 1}},  {6, {2, 1}},
                            {7, {3, 0}}, {8, {3, 1}}, {9, {4, 1}}, {10, {5, 0}}, {11, {5, 1}}, {12, {5, 2}}};
const Places kSetCPlaces = places(1, 15, [](int n) { return QPoint((n - 1) % 5, (n - 1) / 5); });
const Places kSetFPlaces = places(1, 12, [](int n) { return QPoint((n - 1) % 4, (n - 1) / 4); });

} // namespace

class TestKeyLayout : public QObject
{
    Q_OBJECT
private slots:
    // Every index the row lists, then the default (index + 1) for the indexes around it.
    void deviceLocations_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QList<int>>("locations");
        QTest::addColumn<Changes>("extra");

        const QList<int> threeAcross = {3, 6, 9, 12, 15, 2, 5, 8, 11, 14, 1, 4, 7, 10, 13};
        const QList<int> bottomRowFirst = {11, 12, 13, 14, 15, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5};
        const QList<int> setB = {13, 10, 7, 4, 1, 14, 11, 8, 5, 2, 15, 12, 9, 6, 3};
        const QList<int> yiflan = {5, 3, 1, 6, 4, 2, 7, 9, 8};
        QTest::newRow("Vavral471-1") << "Vavral471-1" << threeAcross << Changes();
        QTest::newRow("Vavral471_1V3") << "Vavral471_1V3" << threeAcross << Changes();
        QTest::newRow("set A first") << "Kexora[Xustor338V2]" << bottomRowFirst << Changes();
        QTest::newRow("set A last") << "Fezud317-Pro" << bottomRowFirst << Changes();
        QTest::newRow("set A knob model") << "Feflev961" << bottomRowFirst << Changes();
        QTest::newRow("set D") << "Bajem90E" << kSetD << Changes();
        QTest::newRow("set D by family") << "ZETOLBajem90" << kSetD << Changes();
        QTest::newRow("Tajen569") << "Tajen569" << QList<int>{5, 10, 15, 4, 9, 14, 3, 8, 13, 2, 7, 12, 1, 6, 11}
                                  << Changes();
        QTest::newRow("set B first") << "Kexora[Xustor338S]" << setB << Changes();
        QTest::newRow("set B last") << "Kujim_Mefux324" << setB << Changes();
        QTest::newRow("Vubril-233") << "Vubril-233" << QList<int>{4, 1, 5, 2, 6, 3} << Changes();
        QTest::newRow("set C") << "Kvasal-Zatrek77" << QList<int>{11, 12, 13, 14, 15, 6, 7, 8, 9, 10, 1, 2, 3, 4}
                               << Changes();
        QTest::newRow("set C last") << "Drijom_52" << QList<int>{11, 12, 13, 14, 15, 6, 7, 8, 9, 10, 1, 2, 3, 4}
                                    << Changes();
        QTest::newRow("Kvasal-Vralo88") << "Kvasal-Vralo88"
                                        << QList<int>{18, 3, 6, 9, 12, 15, 17, 2, 5, 8, 11, 14, 16, 1, 4, 7, 10, 13}
                                        << Changes();
        QTest::newRow("Gequa-415") << "Gequa-415" << QList<int>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}
                                   << Changes();
        QTest::newRow("Sorzu9") << "Sorzu9" << threeAcross << Changes();
        QTest::newRow("Vavral471") << "Vavral471" << threeAcross << Changes();
        QTest::newRow("Taqued98") << "Taqued98" << QList<int>{13, 10, 7, 4, 14, 11, 8, 5, 15, 12, 9, 6} << Changes();
        QTest::newRow("Vutrir_870") << "Vutrir_870" << QList<int>{6, 5, 4, 3, 2, 1} << Changes();
        QTest::newRow("Yiflan8ProUS") << "Yiflan8ProUS" << yiflan << Changes();
        QTest::newRow("ZETOLYiflan8Pro") << "ZETOLYiflan8Pro" << yiflan << Changes();
        QTest::newRow("Lokrov86 key pad") << "Kvasal-Lokrov86-KeyPad" << QList<int>{9, 6, 3, 8, 5, 2, 7, 4, 1}
                                          << Changes{{37, 10}, {49, 12}, {80, 11}, {81, 11}};
        // Named in no row (and in no family row): index + 1 throughout.
        QTest::newRow("unlisted") << "NoSuchModel" << QList<int>() << Changes();
        QTest::newRow("empty key") << "" << QList<int>() << Changes();
        QTest::newRow("Bajem90Mini") << "Bajem90Mini" << QList<int>() << Changes();
        QTest::newRow("Trobex-47") << "Trobex-47" << QList<int>() << Changes();
        QTest::newRow("Vubril233 is not Vubril-233") << "Vubril233" << QList<int>() << Changes();
        QTest::newRow("family 13 has no key map") << "Kepov373" << QList<int>() << Changes();
        QTest::newRow("case counts") << "kvasal-vralo88" << QList<int>() << Changes();
    }

    void deviceLocations()
    {
        QFETCH(QString, model);
        QFETCH(QList<int>, locations);
        QFETCH(Changes, extra);
        const Changes listed = numbered(0, locations, extra);
        for (int index = -2; index <= 100; ++index)
            QCOMPARE(Utilities::mapToDeviceLocation(model, index), listed.value(index, index + 1));
    }

    void softwareLocations_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<Changes>("changes");

        Changes setAC = numbered(1, {11, 12, 13, 14, 15}, numbered(11, {1, 2, 3, 4, 5}));
        setAC.insert(37, 16);
        setAC.insert(48, 17);
        setAC.insert(49, 18);
        Changes vralo = numbered(1, {3, 6, 9, 12, 2, 5, 8, 11, 1, 4, 7, 10}, numbered(32, {20, 21, 22, 23}));
        vralo.insert(37, 26);
        vralo.insert(48, 25);
        vralo.insert(49, 24);

        QTest::newRow("set A") << "Kexora[Xustor338V2]" << setAC;
        QTest::newRow("set M") << "ZETOLGivram562" << setAC;
        QTest::newRow("set C") << "Gahix-268" << setAC;
        QTest::newRow("set D") << "Kvokve674" << numbered(1, kSetD);
        QTest::newRow("set D by family") << "ZETOLBajem90" << numbered(1, kSetD);
        QTest::newRow("Taqued98") << "Taqued98" << numbered(1, {13, 14, 15, 10, 11, 12, 7, 8, 9, 4, 5, 6});
        QTest::newRow("Kvasal-Vralo88") << "Kvasal-Vralo88" << vralo;
        QTest::newRow("Lokrov86 key pad")
            << "Kvasal-Lokrov86-KeyPad" << Changes{{37, 12}, {49, 10}, {80, 11}, {81, 11}};
        QTest::newRow("set B keeps its codes") << "Xamon49" << Changes();
        QTest::newRow("set K keeps its codes") << "Tajen569" << Changes();
        QTest::newRow("unlisted") << "NoSuchModel" << Changes();
        QTest::newRow("family 13") << "Kepov373" << Changes();
    }

    void softwareLocations()
    {
        QFETCH(QString, model);
        QFETCH(Changes, changes);
        for (int code = -2; code <= 100; ++code)
            QCOMPARE(Utilities::mapToSoftwareLocation(model, code), changes.value(code, code));
    }

    // Every pair of a generous area around the cells; pairs off the table give -1.
    void locationsByCoordinates_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<Cells>("cells");

        QTest::newRow("shared grid, set A") << "Kexora[Xustor338V2]" << kSharedCells;
        QTest::newRow("shared grid, set B") << "VUVREK_Mefux324" << kSharedCells;
        QTest::newRow("shared grid, set K") << "Kexora[Beprav205]" << kSharedCells;
        QTest::newRow("shared grid, Vavral471-1") << "Vavral471-1" << kSharedCells;
        QTest::newRow("set D") << "Bajem90" << kSetDCells;
        QTest::newRow("set D by family") << "ZETOLBajem90" << kSetDCells;
        QTest::newRow("Bajem90Mini") << "Bajem90Mini" << grid(0, 2, 0, 1, [](int x, int y) { return 3 * y + x + 1; });
        QTest::newRow("set E") << "Fujum583" << kSetECells;
        QTest::newRow("set E, trailing blank") << "Kvasal-Krezek7 " << kSetECells;
        QTest::newRow("set E, no blank") << "Kvasal-Krezek7" << kSetECells;
        QTest::newRow("Vubril-233") << "Vubril-233" << Cells{{{1, 0}, 1}, {{1, 1}, 2}, {{1, 2}, 3}};
        QTest::newRow("set C") << "Trojar254Device" << kSetCCells;
        QTest::newRow("set M") << "Feflev961"
                               << grid(
                                      5, 5, 0, 2, [](int, int y) { return 16 + y; }, kSetCCells);
        QTest::newRow("Kvasal-Vralo88") << "Kvasal-Vralo88"
                                        << grid(
                                               0, 0, 0, 2, [](int, int y) { return 18 - y; },
                                               grid(1, 5, 0, 2, [](int x, int y) { return 3 * x - y; }));
        QTest::newRow("set G") << "TRAFLAXNuvram142_REVOV"
                               << grid(0, 2, 0, 4, [](int x, int y) { return 3 * y + x + 1; });
        QTest::newRow("set H") << "JITEMNEO"
                               << grid(
                                      0, 2, 0, 4, [](int x, int y) { return 3 * y + x + 1; },
                                      grid(0, 2, 5, 5, [](int x, int) { return 16 + x; }));
        QTest::newRow("Sorzu9") << "Sorzu9" << grid(0, 4, 0, 2, [](int x, int y) { return 3 * x + 3 - y; });
        QTest::newRow("Vavral471") << "Vavral471" << grid(0, 4, 0, 2, [](int x, int y) { return 3 * x + 3 - y; });
        QTest::newRow("set F") << "DAQUO\u2013Horxek32" << kSetFCells;
        QTest::newRow("set F after the family") << "Drazuk639" << kSetFCells;
        QTest::newRow("set F by family") << "Kepov373" << kSetFCells;
        QTest::newRow("Lokrov86 key pad")
            << "Kvasal-Lokrov86-KeyPad" << grid(0, 2, 0, 3, [](int x, int y) { return 3 * y + x + 1; });
        QTest::newRow("hyphen instead of en dash") << "DAQUO-Horxek32" << Cells();
        QTest::newRow("unlisted") << "NoSuchModel" << Cells();
        QTest::newRow("empty key") << "" << Cells();
    }

    void locationsByCoordinates()
    {
        QFETCH(QString, model);
        QFETCH(Cells, cells);
        for (int x = -2; x <= 9; ++x) {
            for (int y = -2; y <= 9; ++y) {
                const int expected = cells.value({x, y}, -1);
                QCOMPARE(Utilities::getLocationByCoordinates(model, x, y), expected);
                QCOMPARE(Utilities::getLocationByCoordinates(model, QPoint(x, y)), expected);
            }
        }
    }

    void singleAxisDevices()
    {
        // These number their cells along one axis only, whatever the other coordinate.
        for (int x = -3; x <= 7; ++x) {
            for (int y = -3; y <= 7; ++y) {
                QCOMPARE(Utilities::getLocationByCoordinates("XUDRAK", x, y), y);
                QCOMPARE(Utilities::getLocationByCoordinates("Kvasal-Lokrov86-Dialpod", x, y), x);
            }
        }
        for (int n = -3; n <= 40; ++n) {
            QCOMPARE(Utilities::getCoordinatesByLocation("XUDRAK", n), QPoint(n, n));
            QCOMPARE(Utilities::getCoordinatesByLocation("Kvasal-Lokrov86-Dialpod", n), QPoint(0, n - 1));
        }
    }

    void coordinatesByLocation_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<Places>("places");

        QTest::newRow("shared grid, set A") << "Xustor338V3" << kSharedPlaces;
        QTest::newRow("shared grid, set B") << "Kexora[Xustor338S]" << kSharedPlaces;
        QTest::newRow("shared grid, set K") << "Tajen569" << kSharedPlaces;
        QTest::newRow("set D") << "QuoflitVahem247" << kSetDPlaces;
        QTest::newRow("set D by family") << "ZETOLBajem90" << kSetDPlaces;
        QTest::newRow("Bajem90Mini") << "Bajem90Mini"
                                     << places(1, 6, [](int n) { return QPoint((n - 1) / 3, (n - 1) % 3); });
        QTest::newRow("set E") << "PedruvQuobraProKB" << kSetEPlaces;
        QTest::newRow("set E, trailing blank") << "Kvasal-Krezek7E " << kSetEPlaces;
        QTest::newRow("Vubril-233") << "Vubril-233" << Places{{1, {1, 0}}, {2, {1, 1}}, {3, {1, 2}},
                                                              {4, {0, 0}}, {5, {0, 1}}, {6, {0, 2}}};
        QTest::newRow("set C") << "Golval80RV25" << kSetCPlaces;
        QTest::newRow("set M") << "Givram562E"
                               << places(
                                      16, 18, [](int n) { return QPoint(5, n - 16); }, kSetCPlaces);
        QTest::newRow("Kvasal-Vralo88") << "Kvasal-Vralo88"
                                        << places(
                                               1, 18, [](int n) { return QPoint((n - 1) % 6, (n - 1) / 6); },
                                               places(20, 26, [](int n) { return QPoint(n - 20, 3); }));
        QTest::newRow("set G") << "Kexora[Nuvram142]"
                               << places(1, 15, [](int n) { return QPoint((n - 1) % 3, (n - 1) / 3); });
        QTest::newRow("set H") << "Kvasal-Mequal71"
                               << places(
                                      1, 15, [](int n) { return QPoint((n - 1) % 3, (n - 1) / 3); },
                                      places(16, 18, [](int n) { return QPoint(n - 16, 5); }));
        QTest::newRow("Vavral471") << "Vavral471"
                                   << places(1, 15, [](int n) { return QPoint((n - 1) / 3, 2 - (n - 1) % 3); });
        QTest::newRow("set F") << "Kexora[Tonfov62D]" << kSetFPlaces;
        QTest::newRow("set F by family") << "Jigat78PlayDeck" << kSetFPlaces;
        QTest::newRow("Lokrov86 key pad")
            << "Kvasal-Lokrov86-KeyPad" << places(1, 12, [](int n) { return QPoint((n - 1) / 3, (n - 1) % 3); });
        QTest::newRow("unlisted") << "NoSuchModel" << Places();
    }

    void coordinatesByLocation()
    {
        QFETCH(QString, model);
        QFETCH(Places, places);
        for (int n = -2; n <= 50; ++n)
            QCOMPARE(Utilities::getCoordinatesByLocation(model, n), places.value(n, QPoint(-1, -1)));
    }

    // The cases callers depend on although the mappings do not invert one another.
    void callersRelyOnTheseAnswers()
    {
        // A set C device's knob x is the cell created at index 10 + x, found at (x, 2)...
        for (int x = 0; x < 4; ++x)
            QCOMPARE(Utilities::getLocationByCoordinates("Zatrek77Pro", x, 2),
                     Utilities::mapToDeviceLocation("Zatrek77Pro", 10 + x));
        // ...while location 1 is placed at the top left.
        QCOMPARE(Utilities::getCoordinatesByLocation("Zatrek77Pro", 1), QPoint(0, 0));
        QCOMPARE(Utilities::mapToSoftwareLocation("Zatrek77Pro", 15), 5);
        QCOMPARE(Utilities::mapToDeviceLocation("Zatrek77Pro", 14), 15);
        // The knob model of set A: top left is location 11, while location 11 lies at the bottom.
        QCOMPARE(Utilities::getLocationByCoordinates("Feflev961", 0, 0), 11);
        QCOMPARE(Utilities::getCoordinatesByLocation("Feflev961", 11), QPoint(0, 2));
    }

    void positionTexts_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<int>("location");
        QTest::newRow("column and row") << "3,0" << 7;
        QTest::newRow("knob row") << "2,5" << 12;
        QTest::newRow("one part") << "3" << -1;
        QTest::newRow("three parts") << "3,0,1" << -1;
        QTest::newRow("empty middle part") << "3,,0" << -1;
        QTest::newRow("letter counts as 0") << "a,0" << 1;
        QTest::newRow("empty part counts as 0") << ",0" << 1;
        QTest::newRow("both empty") << "," << 1;
        QTest::newRow("too large counts as 0") << "99999999999,1" << 4;
        QTest::newRow("empty text") << "" << -1;
        QTest::newRow("off the table") << "5,0" << -1;
    }

    void positionTexts()
    {
        QFETCH(QString, position);
        QFETCH(int, location);
        QCOMPARE(Utilities::getLocationByCoordinates(QStringLiteral("Kvasal-Krezek7"), position), location);
    }
};

KX_TEST(TestKeyLayout)
#include "tst_keylayout.moc"
