#include "kxtestenv.h"

#include "devicemodel/modelrows.h"
#include "devicemodel/replicalayout.h"
#include "devicemodel/utilities_keylayout.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace ReplicaLayout;

Q_DECLARE_METATYPE(ReplicaLayout::Family)

namespace {

// One cell as a line: controller, size, where its location comes from ("i<n>" mapped from
// software index n, "@<n>" fixed at location n).
QString describe(const PlannedCell &cell)
{
    const QString from = cell.softwareIndex >= 0 ? QStringLiteral("i%1").arg(cell.softwareIndex)
                                                 : QStringLiteral("@%1").arg(cell.location);
    return QStringLiteral("%1 %2x%3 %4").arg(cell.controller).arg(cell.size.width()).arg(cell.size.height()).arg(from);
}

QStringList describe(const Plan &plan)
{
    QStringList lines;
    for (const PlannedCell &cell : plan.cells)
        lines << describe(cell);
    return lines;
}

// Cells mapped from the software indexes first .. last.
QStringList mapped(const QString &controller, int size, int first, int last, int height = -1)
{
    QStringList lines;
    for (int i = first; i <= last; ++i)
        lines << QStringLiteral("%1 %2x%3 i%4").arg(controller).arg(size).arg(height < 0 ? size : height).arg(i);
    return lines;
}

QStringList fixedAt(const QString &controller, int size, const QList<int> &locations)
{
    QStringList lines;
    for (int location : locations)
        lines << QStringLiteral("%1 %2x%2 @%3").arg(controller).arg(size).arg(location);
    return lines;
}

const QString K = QStringLiteral("Keypad");
const QString N = QStringLiteral("Knob");
const QString I = QStringLiteral("Information");

// A mapping that tells mapped locations from fixed ones.
int shifted(int index)
{
    return index + 1000;
}

} // namespace

class TestReplicaLayout : public QObject
{
    Q_OBJECT
private slots:
    void dispatch_data()
    {
        QTest::addColumn<QString>("modelKey");
        QTest::addColumn<int>("originType"); // -1: the datasheet's
        QTest::addColumn<Family>("family");

        QTest::newRow("Vavral471 is a plain grid") << "Vavral471" << -1 << Family::Xustor338;
        QTest::newRow("Vavral471-1 has its own") << "Vavral471-1" << -1 << Family::Vavral471_1;
        QTest::newRow("Vavral471_1V3") << "Vavral471_1V3" << -1 << Family::Vavral471_1;
        QTest::newRow("Xustor338S") << "Kexora[Xustor338S]" << -1 << Family::Xustor338S;
        QTest::newRow("Kvegev534") << "Kvegev534V3" << -1 << Family::Kvegev534;
        QTest::newRow("Trobex-47") << "Trobex-47" << -1 << Family::Trobex47;
        QTest::newRow("Vubril233") << "Vubril233" << -1 << Family::Vubril233;
        QTest::newRow("Vubril-233") << "Vubril-233" << -1 << Family::VubrilDash233;
        QTest::newRow("Nuvram142") << "TRAFLAXNuvram142_REVOV" << -1 << Family::Nuvram142;
        QTest::newRow("Bajem90E") << "Bajem90E" << -1 << Family::Bajem90;
        QTest::newRow("bajem90e in small letters") << "bajem90e" << -1 << Family::None;
        QTest::newRow("unlisted family 10") << "ZETOLBajem90" << -1 << Family::Bajem90;
        QTest::newRow("Bajem90Mini") << "Bajem90Mini" << -1 << Family::Bajem90Mini;
        QTest::newRow("Bajem90Mini of family 10") << "Bajem90Mini" << 10 << Family::Bajem90;
        QTest::newRow("Feflev961") << "ZETOLGivram562" << -1 << Family::Feflev961;
        QTest::newRow("Krezek7 without blank") << "Kvasal-Krezek7" << -1 << Family::Krezek7;
        QTest::newRow("Krezek7 with blank") << "Kvasal-Krezek7 " << -1 << Family::Krezek7;
        QTest::newRow("Krezek7E with blank") << "Kvasal-Krezek7E " << -1 << Family::Krezek7;
        QTest::newRow("Krezek7 with two blanks") << "Kvasal-Krezek7  " << -1 << Family::None;
        QTest::newRow("Krezek7-R") << "Krezek7-R" << -1 << Family::Krezek7;
        QTest::newRow("Zatrek77Pro") << "Zatrek77Pro" << -1 << Family::Zatrek77;
        QTest::newRow("Yiflan8ProEU") << "Yiflan8ProEU" << -1 << Family::Yiflan8Pro;
        QTest::newRow("Drijom_52") << "Drijom_52" << -1 << Family::Drijom52;
        QTest::newRow("Kvasal-Vralo88") << "Kvasal-Vralo88" << -1 << Family::KvasalVralo88;
        QTest::newRow("Mequal71") << "Kvasal-Mequal71E" << -1 << Family::Mequal71;
        QTest::newRow("Vipel107 with the en dash") << QStringLiteral("DAQUO\u2013Horxek32") << -1 << Family::Vipel107;
        QTest::newRow("Vipel107 with a hyphen") << "DAQUO-Horxek32" << -1 << Family::None;
        QTest::newRow("unlisted family 13") << "Kepov373" << -1 << Family::Type13;
        QTest::newRow("listed Vipel107 of family 13") << "Vipel107V3" << 13 << Family::Vipel107;
        QTest::newRow("listed Zatrek77 of family 13") << "Zatrek77Pro" << 13 << Family::Zatrek77;
        QTest::newRow("XUDRAK") << "XUDRAK" << -1 << Family::Xudrak;
        QTest::newRow("unknown") << "NoSuchKeypad" << -1 << Family::None;
        QTest::newRow("empty") << "" << -1 << Family::None;
    }

    void dispatch()
    {
        QFETCH(QString, modelKey);
        QFETCH(int, originType);
        QFETCH(Family, family);
        const Family got = originType < 0 ? familyOf(modelKey) : familyOf(modelKey, originType);
        QCOMPARE(familyName(got), familyName(family));
    }

    void cells_data()
    {
        QTest::addColumn<Family>("family");
        QTest::addColumn<QString>("modelKey");
        QTest::addColumn<QStringList>("cells");

        QTest::newRow("Xustor338") << Family::Xustor338 << "Vavral471" << mapped(K, 76, 0, 14);
        QTest::newRow("Kvegev534") << Family::Kvegev534 << "Kvegev534V3"
                                   << mapped(K, 76, 0, 14) + mapped(K, 50, 15, 17);
        QTest::newRow("Xustor338S") << Family::Xustor338S << "Xamon49"
                                    << mapped(K, 64, 0, 14) + fixedAt(I, 64, {16, 17, 18});
        QTest::newRow("Vavral471-1") << Family::Vavral471_1 << "Vavral471-1"
                                     << mapped(K, 64, 0, 14) + fixedAt(I, 64, {18, 17, 16});
        QTest::newRow("Trobex-47") << Family::Trobex47 << "Trobex-47"
                                   << mapped(K, 64, 0, 14) + fixedAt(I, 64, {16, 17, 18});
        QTest::newRow("Vubril233") << Family::Vubril233 << "Vubril233" << mapped(K, 64, 0, 5);
        QTest::newRow("Vubril-233") << Family::VubrilDash233 << "Vubril-233" << mapped(K, 76, 0, 5);
        QTest::newRow("Nuvram142") << Family::Nuvram142 << "Jalsu64" << mapped(K, 64, 0, 14);
        QTest::newRow("Bajem90Mini") << Family::Bajem90Mini << "Bajem90Mini" << mapped(K, 76, 0, 5);
        QTest::newRow("Bajem90") << Family::Bajem90 << "Bajem90" << mapped(K, 52, 0, 31);
        QTest::newRow("Feflev961") << Family::Feflev961 << "Feflev961"
                                   << mapped(K, 64, 0, 14) + fixedAt(N, 51, {16, 17, 18});
        QTest::newRow("Krezek7 three rows")
            << Family::Krezek7 << "Kvasal-Krezek7 "
            << mapped(K, 76, 0, 5) + mapped(K, 76, 9, 11) + fixedAt(N, 112, {7}) + fixedAt(N, 60, {8, 9});
        QTest::newRow("Krezek7 with scene buttons")
            << Family::Krezek7 << "Krezek7-R" << mapped(K, 76, 0, 5) + fixedAt(N, 112, {7}) + fixedAt(N, 60, {8, 9});
        QTest::newRow("Mequal71") << Family::Mequal71 << "Kvasal-Mequal71"
                                  << fixedAt(K, 36, {16, 17}) + fixedAt(N, 36, {18}) + mapped(K, 50, 0, 14);
        QTest::newRow("Drijom_52") << Family::Drijom52 << "Drijom_52" << mapped(K, 64, 0, 9) + mapped(N, 64, 10, 13);
        QTest::newRow("Zatrek77") << Family::Zatrek77 << "Zatrek77Pro"
                                  << mapped(K, 64, 0, 9) + mapped(N, 100, 10, 13, 64);
        QTest::newRow("Yiflan8Pro") << Family::Yiflan8Pro << "Yiflan8Pro" << mapped(K, 46, 0, 5) + mapped(N, 41, 6, 8);
        QTest::newRow("XUDRAK") << Family::Xudrak << "XUDRAK" << mapped(K, 48, 0, 64);
        QStringList vralo;
        for (int i = 0; i < 18; ++i)
            vralo << mapped(i % 6 == 0 || i % 6 == 5 ? N : K, 64, i, i);
        QTest::newRow("Kvasal-Vralo88") << Family::KvasalVralo88 << "Kvasal-Vralo88"
                                        << vralo + fixedAt(QStringLiteral("btn"), 32, {20, 21, 22, 23, 24, 25, 26});
        QTest::newRow("Vipel107") << Family::Vipel107 << "Vipel107V3" << mapped(K, 76, 0, 11);
        QTest::newRow("family 13") << Family::Type13 << "Kepov373" << mapped(K, 76, 0, 11);
        QTest::newRow("no family") << Family::None << "NoSuchKeypad" << QStringList();
    }

    void cells()
    {
        QFETCH(Family, family);
        QFETCH(QString, modelKey);
        QFETCH(QStringList, cells);
        const Plan p = plan(family, modelKey, shifted);
        QCOMPARE(describe(p), cells);
        for (const PlannedCell &cell : p.cells) {
            // A mapped cell's location comes from the mapping, a fixed one never does.
            QCOMPARE(cell.location, cell.softwareIndex >= 0 ? shifted(cell.softwareIndex) : cell.location);
            QVERIFY(cell.location < 1000 || cell.softwareIndex >= 0);
        }
    }

    // Where the cells sit: grid positions follow the row-major order of each family's formula.
    void gridPositions_data()
    {
        QTest::addColumn<Family>("family");
        QTest::addColumn<QString>("modelKey");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("spacing");

        QTest::newRow("Xustor338") << Family::Xustor338 << "Sorzu9" << 3 << 5 << 16;
        QTest::newRow("Trobex-47") << Family::Trobex47 << "Trobex-47" << 5 << 3 << 16;
        QTest::newRow("Vubril233") << Family::Vubril233 << "Vubril233" << 3 << 2 << 20;
        QTest::newRow("Bajem90") << Family::Bajem90 << "Bajem90" << 4 << 8 << 16;
        QTest::newRow("Krezek7") << Family::Krezek7 << "Maqua67" << 2 << 3 << 20;
        QTest::newRow("Mequal71") << Family::Mequal71 << "Sokvol92" << 5 << 3 << 15;
        QTest::newRow("Yiflan8Pro") << Family::Yiflan8Pro << "Yiflan8ProUS" << 2 << 3 << 6;
        QTest::newRow("Vipel107") << Family::Vipel107 << "Vifek590" << 3 << 4 << 16;
        QTest::newRow("family 13") << Family::Type13 << "Kepov373" << 4 << 3 << 16;
    }

    void gridPositions()
    {
        QFETCH(Family, family);
        QFETCH(QString, modelKey);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, spacing);
        const Plan p = plan(family, modelKey, shifted);
        QCOMPARE(p.gridRows, rows);
        QCOMPARE(p.gridColumns, columns);
        QCOMPARE(p.gridSpacing, spacing);
        int n = 0;
        for (const PlannedCell &cell : p.cells) {
            if (cell.group != Group::KeyGrid)
                continue;
            QCOMPARE(cell.row, n / columns);
            QCOMPARE(cell.column, n % columns);
            ++n;
        }
        QCOMPARE(n, rows * columns);
    }

    void knobScreensOfTheSceneModelSitBesideTheKeys()
    {
        const Plan p = plan(Family::KvasalVralo88, QStringLiteral("Kvasal-Vralo88"), shifted);
        QList<int> left;
        QList<int> right;
        for (const PlannedCell &cell : p.cells) {
            if (cell.group == Group::LeftPanel)
                left << cell.softwareIndex;
            else if (cell.group == Group::RightPanel)
                right << cell.softwareIndex;
            else if (cell.group == Group::KeyGrid)
                QCOMPARE(cell.column, cell.softwareIndex % 6 - 1);
            else
                QVERIFY(!cell.acceptsDrops); // the scene buttons take no drops
        }
        QCOMPARE(left, (QList<int>{0, 6, 12}));
        QCOMPARE(right, (QList<int>{5, 11, 17}));
    }

    void cellFlags()
    {
        // Keys over a whole-screen picture paint their slice with a 16-pixel gap; the knob
        // screens of the strip with none; the keyboard's knobs never send to the device.
        for (const PlannedCell &cell : plan(Family::Bajem90, QStringLiteral("Bajem90"), shifted).cells)
            QCOMPARE(cell.keySliceGap, 16);
        for (const PlannedCell &cell : plan(Family::Feflev961, QStringLiteral("Feflev961"), shifted).cells)
            QCOMPARE(cell.keySliceGap, cell.controller == K ? 16 : -1);
        for (const PlannedCell &cell : plan(Family::Zatrek77, QStringLiteral("Zatrek77Pro"), shifted).cells) {
            QCOMPARE(cell.keySliceGap, cell.controller == K ? 16 : -1);
            QCOMPARE(cell.stripSliceGap, cell.controller == N ? 0 : -1);
        }
        for (const PlannedCell &cell : plan(Family::Yiflan8Pro, QStringLiteral("Yiflan8Pro"), shifted).cells) {
            QCOMPARE(cell.sendsImage, cell.controller == K);
            QCOMPARE(cell.objectName, QStringLiteral("Yiflan8UKnow"));
        }
        for (const PlannedCell &cell : plan(Family::Xustor338, QStringLiteral("Sorzu9"), shifted).cells) {
            QCOMPARE(cell.keySliceGap, -1);
            QVERIFY(cell.sendsImage);
        }
    }

    // The plan of a model key takes its locations from the model's key table.
    void locationsFromTheKeyTable_data()
    {
        QTest::addColumn<QString>("modelKey");
        QTest::newRow("Zatrek77Pro") << "Zatrek77Pro";
        QTest::newRow("Kvasal-Mequal71") << "Kvasal-Mequal71";
        QTest::newRow("Kexora[Xustor338S]") << "Kexora[Xustor338S]";
        QTest::newRow("Kvasal-Vralo88") << "Kvasal-Vralo88";
    }

    void locationsFromTheKeyTable()
    {
        QFETCH(QString, modelKey);
        const Plan p = plan(modelKey);
        QVERIFY(!p.cells.isEmpty());
        for (const PlannedCell &cell : p.cells) {
            if (cell.softwareIndex >= 0)
                QCOMPARE(cell.location, Utilities::mapToDeviceLocation(modelKey, cell.softwareIndex));
        }
    }

    // A page keeps a key under the coordinates of its cell's location; for every model, those
    // coordinates lead back to that one cell of the replica, so the place it is drawn at can be
    // told from what the page keeps.
    void everyCellIsFoundByWhatItsPageKeeps()
    {
        for (const KXModelTables::ModelRow &row : KXModelTables::modelRows()) {
            const QString model = row.key.toString();
            for (const PlannedCell &cell : plan(model).cells) {
                const QPoint kept = Utilities::getCoordinatesByLocation(model, cell.location);
                if (kept == QPoint(-1, -1))
                    continue;
                const std::optional<PlannedCell> found = cellShowing(model, kept);
                QVERIFY2(found && *found == cell,
                         qPrintable(QStringLiteral("%1: location %2").arg(model).arg(cell.location)));
            }
        }
        QVERIFY(!cellShowing(QStringLiteral("Xamon49E"), QPoint(9, 9)));
    }

    void directionRecorded_data()
    {
        QTest::addColumn<QString>("modelKey");
        QTest::addColumn<bool>("records");
        QTest::newRow("Xustor338S") << "Hurox75" << true;
        QTest::newRow("Vavral471-1") << "Vavral471-1" << true;
        QTest::newRow("Trobex-47") << "Trobex-47" << true;
        QTest::newRow("Feflev961") << "Givram562E" << true;
        QTest::newRow("Drijom_52") << "Drijom_52" << true;
        QTest::newRow("Zatrek77") << "Golval80V25" << true;
        QTest::newRow("Xustor338") << "Sorzu9" << false;
        QTest::newRow("Bajem90") << "Bajem90" << false;
        QTest::newRow("Krezek7") << "Grojen5" << false;
        QTest::newRow("Vipel107") << "Vipel107Pro" << false;
        QTest::newRow("Yiflan8Pro") << "Yiflan8Pro" << false;
    }

    void directionRecorded()
    {
        QFETCH(QString, modelKey);
        QFETCH(bool, records);
        QCOMPARE(plan(modelKey).recordsDirection, records);
    }

    void pageButtons_data()
    {
        QTest::addColumn<QJsonObject>("pages");
        QTest::addColumn<QString>("edition");
        QTest::addColumn<int>("count");
        const QJsonObject three{{"Pages", QJsonArray{"a", "b", "c"}}};
        QTest::newRow("three pages") << three << "Brenwick" << 3;
        QTest::newRow("no Pages") << QJsonObject() << "Brenwick" << 1;
        QTest::newRow("empty Pages") << QJsonObject{{"Pages", QJsonArray()}} << "Brenwick" << 1;
        QTest::newRow("Pages not an array") << QJsonObject{{"Pages", 4}} << "Brenwick" << 1;
        QTest::newRow("VRIHO always six") << three << "VRIHO" << 6;
        QTest::newRow("VRIHO without pages") << QJsonObject() << "VRIHO" << 6;
    }

    void pageButtons()
    {
        QFETCH(QJsonObject, pages);
        QFETCH(QString, edition);
        QFETCH(int, count);
        QCOMPARE(pageButtonCount(pages, edition), count);
    }

    void directionStart_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("highlight");
        QTest::addColumn<bool>("send");
        const int none = int(DirectionHighlight::None);
        const int left = int(DirectionHighlight::Left);
        const int right = int(DirectionHighlight::Right);
        QTest::newRow("nothing stored, open") << false << 0 << true << left << true;
        QTest::newRow("nothing stored, closed") << false << 0 << false << none << false;
        QTest::newRow("right") << true << 1 << true << right << false;
        QTest::newRow("left") << true << 0 << false << left << false;
        QTest::newRow("two") << true << 2 << true << none << false;
    }

    void directionStart()
    {
        QFETCH(bool, stored);
        QFETCH(int, value);
        QFETCH(bool, open);
        QFETCH(int, highlight);
        QFETCH(bool, send);
        const DirectionStart start = directionAtStart(stored, value, open);
        QCOMPARE(int(start.highlight), highlight);
        QCOMPARE(start.sendLeftAndStore, send);
    }

    void widePicture()
    {
        QCOMPARE(wideKeyboardLayout(1, QStringLiteral("Yiflan8ProEU")), 2);
        QCOMPARE(wideKeyboardLayout(1, QStringLiteral("Yiflan8ProUS")), 0);
        QCOMPARE(wideKeyboardLayout(1, QStringLiteral("Yiflan8Pro")), 1);
        QCOMPARE(wideKeyboardLayout(3, QStringLiteral("Yiflan8ProEU")), 3);
        QCOMPARE(wideKeyboardPicture(2, false), QStringLiteral(":/images/yiflan8_eur_mac.png"));
        QCOMPARE(wideKeyboardPicture(0, true), QStringLiteral(":/images/Yiflan8pro/Gekvi40win.png"));
        QCOMPARE(wideKeyboardPicture(3, true), QString());
    }
};

KX_TEST(TestReplicaLayout)
#include "tst_replicalayout.moc"
