#include "kxtestenv.h"

#include "devicemodel/inputmodels.h"
#include "devicemodel/mequal71keypads.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/modelrows.h"
#include "devicemodel/utilities_capabilities.h"
#include "devicemodel/utilities_imageencoding_tables.h"
#include "devicemodel/utilities_imagesize_tables.h"
#include "devicemodel/utilities_keylayout_tables.h"
#include "devicemodel/utilities_packet_tables.h"
#include "edition/devicedatasheet.h"
#include "edition/devicetables.h"
#include "edition/kxcoreconfiguration.h"

#include <QSet>
#include <QTest>

namespace {

using namespace KXModelTables;
using ModelTest = bool (*)(const QString &modelKey);
using ListGetter = KeyList (*)();

const QString kDashKey = QString::fromUtf8("DAQUO\u2013Horxek32");

QSet<QString> rowKeys()
{
    QSet<QString> keys;
    for (const ModelRow &row : modelRows())
        keys.insert(row.key.toString());
    return keys;
}

// The lists of one kind: no model may be in two of them.
QList<QList<ListGetter>> listsByKind()
{
    return {
        {&layoutSetA, &layoutSetB, &layoutSetC, &layoutSetDNamed, &layoutSetE, &layoutSetFNamed, &layoutSetG,
         &layoutSetH, &layoutSetK},
        {&sizeRule1, &sizeRule2, &sizeRule3, &sizeRule4, &sizeRule5, &sizeRule6, &sizeRule7, &sizeRule8, &sizeRule9,
         &sizeRule10, &sizeRule11, &sizeRule12, &sizeRule14, &sizeRule16, &sizeRule17},
        {&rotationGroupA, &rotationGroupB, &rotationGroupC, &rotationGroupD, &rotationGroupE, &rotationGroupF,
         &rotationGroupG, &rotationGroupH},
        {&hidRule1, &hidRule2, &hidRule3, &hidRule4, &hidRule6, &hidRule8},
        {&packetRule1, &packetRule2, &packetRule4, &packetRule6, &packetRule7},
    };
}

// The lists kept apart from the rows: returned in an order of their own, or read from the
// edition's tables.
QList<KeyList> listsKeptApart()
{
    return {brightnessModels(), firmwareVersionModels(), pageModels(), updateToolSameNames()};
}

} // namespace

class TestModelRows : public QObject
{
    Q_OBJECT
private slots:
    void keysAreUnique() { QCOMPARE(rowKeys().size(), modelRows().size()); }

    // A device the edition connects is known by its model key; without a row it would have no
    // layout, image size or packet size at all.
    void everyConnectedModelHasARow()
    {
        const auto rows = KXDeviceTables::vpidRows();
        QVERIFY(rows.size() > 100);
        for (const KXDeviceTables::VpidRow &row : rows)
            QVERIFY2(findModelRow(row.uuid), qPrintable(row.uuid.toString()));
        // The models the edition names and lists in its catalogue are connected ones too.
        for (const QStringView key : KXDeviceTables::sameNameModels())
            QVERIFY2(findModelRow(key), qPrintable(key.toString()));
        for (const KXDeviceTables::KeyAndName &row : KXDeviceTables::ownNameModels())
            QVERIFY2(findModelRow(row.key), qPrintable(row.key.toString()));
        for (const KXDeviceTables::CatalogueEntry &entry : KXDeviceTables::catalogueFixedEntries())
            QVERIFY2(findModelRow(entry.key), qPrintable(entry.key.toString()));
    }

    // A row spelt differently from the identity tables would never be looked up. Only these
    // models are known to the model tables alone.
    void everyRowIsKnownToTheIdentityTables()
    {
        const QSet<QString> onlyHere = {"DOXUM",    "Najal422", "Vriple240",     "Vutrir_870",
                                        "Taqued98", "Stazuk",   "KexoraKviton24"};
        for (const ModelRow &row : modelRows()) {
            const QString key = row.key.toString();
            const bool known = !KXCoreConfiguration::getDeviceInfo(key).isEmpty()
                               || DeviceDatasheet::getDeviceVpidByUUID(key) != qMakePair(0u, 0u);
            QVERIFY2(known != onlyHere.contains(key), qPrintable(key));
        }
    }

    // The lists kept apart from the rows name no model the rows do not know.
    void listsKeptApartNameOnlyKnownModels()
    {
        for (const KeyList &list : listsKeptApart()) {
            QVERIFY(list.size() > 0);
            for (const QStringView key : list)
                QVERIFY2(findModelRow(key), qPrintable(key.toString()));
        }
        for (const KeyAndText &row : profileGroupOwnNames())
            QVERIFY2(findModelRow(row.key), qPrintable(row.key.toString()));
        for (const KeyAndText &row : updateToolOwnNames())
            QVERIFY2(findModelRow(row.key), qPrintable(row.key.toString()));
    }

    void lookupComparesExactly_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        QTest::newRow("plain") << "Xamon49E" << true;
        QTest::newRow("trailing blank is its own key") << "Kvasal-Krezek7 " << true;
        QTest::newRow("without the blank") << "Kvasal-Krezek7" << true;
        QTest::newRow("en dash") << kDashKey << true;
        QTest::newRow("hyphen for the en dash") << "DAQUO-Horxek32" << false;
        QTest::newRow("letter case") << "xamon49e" << false;
        QTest::newRow("other spelling of a 5 x 3 model") << "Tovrek569" << false;
        QTest::newRow("empty") << "" << false;
    }
    void lookupComparesExactly()
    {
        QFETCH(QString, key);
        QFETCH(bool, found);
        const ModelRow *row = findModelRow(key);
        QCOMPARE(row != nullptr, found);
        if (row)
            QCOMPARE(row->key.toString(), key);
        QCOMPARE(isInGroup(key, Supported), found);
    }

    // Each model has one value of each kind: the lists of a kind never share a model, and
    // together they hold exactly the rows with a value of that kind.
    void listsOfAKindPartitionTheRows()
    {
        for (const QList<ListGetter> &kind : listsByKind()) {
            QSet<QString> seen;
            qsizetype total = 0;
            for (ListGetter list : kind) {
                QVERIFY(list().size() > 0);
                total += list().size();
                seen |= list().toSet();
            }
            QCOMPARE(seen.size(), total);
            QVERIFY((seen - rowKeys()).isEmpty());
        }
        QCOMPARE(layoutSetA().toSet() & layoutSetM().toSet(), layoutSetM().toSet());
    }

    // The groups the behaviour asks for by key agree, row by row, with the lists derived from
    // the same rows, and with the tables kept apart from them (the keypad settings, the key-light
    // list).
    void groupTestsAgreeWithDerivedLists_data()
    {
        QTest::addColumn<ModelTest>("inGroup");
        QTest::addColumn<QStringList>("members");
        const auto row = [](const char *name, ModelTest test, const KeyList &list) {
            QTest::newRow(name) << test << list.toStringList();
        };
        row("Bajem90 models", &ModelGroups::isBajem90Model, layoutSetDNamed());
        row("Nuvram142 grid", &ModelGroups::isNuvram142Family, layoutSetG());
        row("Mequal71 keypads", &Mequal71Keypads::isKeypad, layoutSetH());
        row("Mequal71 family", &ModelGroups::isMequal71Family, layoutSetH());
        row("Vipel107", &ModelGroups::isVipel107Model, rotationGroupH());
        row("keyboards", &ModelGroups::isYiflan8ProFamily, groupModels(Yiflan8Pro));
        row("Krezek7", &ModelGroups::isKrezek7Family, groupModels(Krezek7));
        row("Krezek7 scenes", &ModelGroups::isKrezek7SceneModel, groupModels(Krezek7Scene));
        row("Zatrek77 knob images", &ModelGroups::isZatrek77KnobImageModel, groupModels(Zatrek77KnobImage));
        row("small keys 16 to 18", &ModelGroups::isSmallKeys16To18Model, groupModels(SmallKeys16To18));
        row("page keys", &ModelGroups::isPageKeyModel, groupModels(PageKey));
        row("knob volume", &ModelGroups::isKnobVolumeCycleModel, groupModels(KnobVolumeCycle));
        row("Fezud317", &ModelGroups::isFezud317Family, groupModels(Fezud317));
        row("two firmwares", &ModelGroups::isTwoFirmwareModel, groupModels(TwoFirmware));
        row("key map route", &InputModels::isKeyMapModel, groupModels(KeyMap));
        row("single events", &InputModels::isSingleEventModel, groupModels(SingleEvent));
    }
    void groupTestsAgreeWithDerivedLists()
    {
        QFETCH(ModelTest, inGroup);
        QFETCH(QStringList, members);
        QVERIFY(!members.isEmpty());
        const QSet<QString> memberSet(members.begin(), members.end());
        for (const ModelRow &row : modelRows()) {
            const QString key = row.key.toString();
            QVERIFY2(inGroup(key) == memberSet.contains(key), qPrintable(key));
        }
        QVERIFY((memberSet - rowKeys()).isEmpty());
        QVERIFY(!inGroup(QString()));
    }

    // Lists returned whole keep the order of the product's lists.
    void returnedListsKeepTheirOrder()
    {
        QCOMPARE(Utilities::getSupportAdjustLED(),
                 QStringList({"Yiflan8Pro", "Yiflan8ProUS", "Yiflan8ProEU", "ZETOLYiflan8Pro"}));
        QCOMPARE(ModelGroups::twoFirmwareModelKey(false), QStringLiteral("JITEM-TWO"));
        QCOMPARE(ModelGroups::twoFirmwareModelKey(true), QStringLiteral("JITEM-TWOV25"));
        const QStringList supported = supportedModels().toStringList();
        QCOMPARE(supported.first(), QStringLiteral("Kexora[Xustor338]"));
        QCOMPARE(supported.last(), QStringLiteral("Kvasal-Lokrov86-KeyPad"));
        QCOMPARE(groupModels(Vipel107).toStringList().first(), QStringLiteral("Kexora[Tonfov62D]"));
        QCOMPARE(groupModels(Vipel107).toStringList().last(), QStringLiteral("FovkerLikye12"));
    }
};

KX_TEST(TestModelRows)
#include "tst_modelrows.moc"
