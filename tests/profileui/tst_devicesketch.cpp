/*
 * Checks DeviceSketch against a table with one row per model. The test lays out the model's
 * replica plan in a fixed size, sorts the parts into keys, knobs and screens, and compares their
 * counts. The helpers above the class reduce each group to one bounding box and then to a word for
 * the side of the keys it lies on, which the table spells out.
 */
#include "kxtestenv.h"

#include "profileui/devicesketch.h"

#include <QSet>
#include <QTest>

// The profile panel's device picture follows the model's replica: as many keys in as many rows
// and columns, and the screens and knobs on the side the replica puts them.
namespace {

using DeviceSketch::Part;

QRectF boundsOf(const QList<Part> &parts)
{
    // united() with a null rectangle returns the other operand, so starting from null does not
    // pull the origin into the result. An empty list gives a null rectangle, which sideOf turns
    // into an empty string.
    QRectF bounds;
    for (const Part &part : parts)
        bounds = bounds.united(part.rect);
    return bounds;
}

QString sideOf(const QRectF &others, const QRectF &keys)
{
    if (others.isNull())
        return QString();
    // Touching edges count as outside: keys ending at x = 100 and a group starting at x = 100 give
    // "right". The horizontal checks come first, so a group that is both right of and below the
    // keys reads as "right". "inside" stands in no table row, so an overlap fails the test.
    if (others.left() >= keys.right())
        return QStringLiteral("right");
    if (others.right() <= keys.left())
        return QStringLiteral("left");
    if (others.bottom() <= keys.top())
        return QStringLiteral("above");
    if (others.top() >= keys.bottom())
        return QStringLiteral("below");
    return QStringLiteral("inside");
}

} // namespace

class TestDeviceSketch : public QObject
{
    Q_OBJECT
private slots:
    void followsTheReplica_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("screens"); // side screens, knob screens
        QTest::addColumn<QString>("screensSide");
        QTest::addColumn<int>("knobs");
        QTest::addColumn<QString>("knobsSide");
        QTest::newRow("keys and a column of screens") << "Xamon49E" << 3 << 5 << 3 << "right" << 0 << "";
        QTest::newRow("screens on the left") << "Vavral471-1" << 3 << 5 << 3 << "left" << 0 << "";
        QTest::newRow("screens above") << "Trobex-47" << 5 << 3 << 3 << "above" << 0 << "";
        QTest::newRow("plain grid") << "Kexora[Xustor338]" << 3 << 5 << 0 << "" << 0 << "";
        QTest::newRow("knob column") << "Feflev961" << 3 << 5 << 0 << "" << 3 << "right";
        QTest::newRow("knobs below") << "Kvasal-Krezek7" << 3 << 3 << 0 << "" << 3 << "below";
        // Knob screens are not round parts, so this row expects them under screens, with 0 knobs.
        QTest::newRow("knob screens below") << "Zatrek77ProE" << 2 << 5 << 4 << "below" << 0 << "";
    }
    void followsTheReplica()
    {
        QFETCH(QString, model);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, screens);
        QFETCH(QString, screensSide);
        QFETCH(int, knobs);
        QFETCH(QString, knobsSide);
        const QSize size(200, 198);
        const QList<Part> parts = DeviceSketch::layout(ReplicaLayout::plan(model), size);
        QList<Part> keyParts, screenParts, knobParts;
        for (const Part &part : parts) {
            QVERIFY(QRectF(QPointF(0, 0), QSizeF(size)).contains(part.rect));
            // The group is tested before the shape, so a round part of the key grid would still
            // count as a key.
            if (part.group == ReplicaLayout::Group::KeyGrid)
                keyParts << part;
            else if (part.round)
                knobParts << part;
            else
                screenParts << part;
        }
        QSet<int> ys, xs;
        for (const Part &part : keyParts) {
            // Rounding to whole pixels makes keys of one row share a value despite small
            // floating-point differences. A grid of 3 rows and 5 columns gives 15 parts, but 3
            // distinct tops and 5 distinct left edges.
            ys.insert(qRound(part.rect.top()));
            xs.insert(qRound(part.rect.left()));
        }
        QCOMPARE(keyParts.size(), rows * columns);
        QCOMPARE(ys.size(), rows);
        QCOMPARE(xs.size(), columns);
        QCOMPARE(screenParts.size(), screens);
        QCOMPARE(knobParts.size(), knobs);
        const QRectF keys = boundsOf(keyParts);
        QCOMPARE(sideOf(boundsOf(screenParts), keys), screensSide);
        QCOMPARE(sideOf(boundsOf(knobParts), keys), knobsSide);
        QVERIFY(!DeviceSketch::draw(ReplicaLayout::plan(model), size).isNull());
    }

    void modelWithoutReplicaDrawsNothing()
    {
        QVERIFY(DeviceSketch::layout(ReplicaLayout::plan(QStringLiteral("NoSuchModel")), QSize(200, 198)).isEmpty());
        QVERIFY(DeviceSketch::draw(ReplicaLayout::plan(QStringLiteral("NoSuchModel")), QSize(200, 198)).isNull());
    }
};

KX_TEST(TestDeviceSketch)
#include "tst_devicesketch.moc"
