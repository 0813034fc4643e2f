/*
 * Types into the four fields of the address form and checks the text that stays, the mark beside
 * it and the JSON written to disk. A field is looked up together with its mark, and the mark is
 * read by comparing its picture with the ok and error icons. Some tests write the address file
 * before building the form, to see what is shown, kept or replaced; others call the static check,
 * save and load functions without a form. User data is reset before each test, so a file found
 * later comes from that test.
 */
#include "kxtestenv.h"

#include "device/kxdeviceaddress.h"

#include <QAction>
#include <QFile>
#include <QHostAddress>
#include <QIcon>
#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

#include <memory>

// The device address form: what can be typed, the marks, and the address file it keeps.
namespace {

QString filePath()
{
    return KXDeviceAddress::deviceAddressFilePath();
}

// Goes through the form's own loader; tests that care about the exact bytes read the file
// directly.
QJsonObject stored()
{
    return KXDeviceAddress::getDeviceAddress().object();
}

// QIcon has no comparison of its own, so icons are drawn at one fixed size and compared as images.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

// Both pointers belong to the form, so a Field must not be used after its form is gone.
struct Field
{
    QLineEdit *edit = nullptr;
    QAction *check = nullptr;
};

// Either pointer stays null when the form has no child or action of that name, which typing
// verifies before it goes on.
Field field(KXDeviceAddress &form, const QString &name)
{
    static const QHash<QString, QString> actions = {
        {QStringLiteral("MACLineEdit"), QStringLiteral("CheckMACAction")},
        {QStringLiteral("IPLineEdit"), QStringLiteral("CheckIPAction")},
        {QStringLiteral("MaskLineEdit"), QStringLiteral("CheckMaskAction")},
        {QStringLiteral("GatewayLineEdit"), QStringLiteral("CheckGatewayAction")},
    };
    Field result;
    result.edit = form.findChild<QLineEdit *>(name);
    if (result.edit) {
        for (QAction *action : result.edit->actions()) {
            if (action->objectName() == actions.value(name))
                result.check = action;
        }
    }
    return result;
}

// Whether the field shows the ok mark (false: the error mark; the test fails on neither).
bool showsOk(const Field &f)
{
    // Needs a field whose mark action was found.
    const QImage shown = iconImage(f.check->icon());
    const bool ok = shown == iconImage(QIcon(KXDeviceAddress::okIconPath));
    const bool error = shown == iconImage(QIcon(KXDeviceAddress::errorIconPath));
    // The flags are also equal if both icons draw alike, for example as null images when neither
    // can be loaded; the result is false then too.
    if (ok == error)
        qWarning("the field shows neither mark");
    return ok && !error;
}

const QString okMac = QStringLiteral("AA:BB:CC:DD:EE:0F");

} // namespace

class TestDeviceAddress : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each row of a data-driven test as well, so no row sees the address file of the
    // row before it.
    void init() { KXTest::resetUserData(); }

    void typing_data()
    {
        QTest::addColumn<QString>("field");
        // The key under which the form stores the field, which differs from the widget's name.
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("typed");
        // What is left of the typed keys once the refused ones are dropped.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ok");

        QTest::newRow("MAC with colons") << "MACLineEdit"
                                         << "MAC" << okMac << okMac << true;
        QTest::newRow("MAC with dashes") << "MACLineEdit"
                                         << "MAC"
                                         << "AA-BB-CC-DD-EE-FF"
                                         << "AA-BB-CC-DD-EE-FF" << true;
        // All five keys are refused, the colon too, since no digits stand before it.
        QTest::newRow("MAC lower case refused") << "MACLineEdit"
                                                << "MAC"
                                                << "aa:bb"
                                                << "" << false;
        // A separator is taken after a single digit, but the ok mark needs two digits in each
        // group.
        QTest::newRow("MAC single digits kept, not ok") << "MACLineEdit"
                                                        << "MAC"
                                                        << "A:B:C:D:E:F"
                                                        << "A:B:C:D:E:F" << false;
        // The first colon settles the separator, so the dash is refused; both C keys then fall
        // away because the group BB is already full.
        QTest::newRow("MAC mixing separators refused") << "MACLineEdit"
                                                       << "MAC"
                                                       << "AA:BB-CC"
                                                       << "AA:BB" << false;
        // Leading zeros stay as typed; the value is not rewritten to 192.168.1.10.
        QTest::newRow("IP zero padded") << "IPLineEdit"
                                        << "IP Address"
                                        << "192.168.001.010"
                                        << "192.168.001.010" << true;
        // The 6 is refused because it would make 256, and typing goes on after 25, so the
        // remaining keys still complete a valid address.
        QTest::newRow("IP group above 255 refused") << "IPLineEdit"
                                                    << "IP Address"
                                                    << "256.1.1.1"
                                                    << "25.1.1.1" << true;
        QTest::newRow("IP letters refused") << "IPLineEdit"
                                            << "IP Address"
                                            << "10.a0.0.1"
                                            << "10.0.0.1" << true;
        QTest::newRow("mask") << "MaskLineEdit"
                              << "Mask"
                              << "255.255.255.0"
                              << "255.255.255.0" << true;
        // Three groups could still grow into an address, so the text stays while the mark shows
        // the error.
        QTest::newRow("gateway unfinished kept, not ok") << "GatewayLineEdit"
                                                         << "Gateway"
                                                         << "192.168.1"
                                                         << "192.168.1" << false;
    }

    void typing()
    {
        QFETCH(QString, field);
        QFETCH(QString, member);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, ok);

        KXDeviceAddress form;
        // The leading colons reach the lookup function, which the local variable of the same name
        // hides here.
        const Field f = ::field(form, field);
        QVERIFY(f.edit && f.check);
        // Input methods must be off, so that composed text cannot enter the field past the key
        // presses tested here.
        QVERIFY(!f.edit->testAttribute(Qt::WA_InputMethodEnabled));
        // Sent one key at a time, so a refused character is lost alone and the ones after it still
        // arrive.
        QTest::keyClicks(f.edit, typed);
        QCOMPARE(f.edit->text(), shown);
        QCOMPARE(showsOk(f), ok);
        if (shown.isEmpty()) {
            // Nothing got through, so nothing was edited.
            QVERIFY(!QFile::exists(filePath()));
            return;
        }
        const QJsonObject object = stored();
        // Only the edited field may appear; the three untouched ones must not be written as empty
        // strings. This holds for unfinished values too, which are stored despite their error
        // mark.
        QCOMPARE(object.keys(), QStringList{member});
        QCOMPARE(object.value(member).toString(), shown);
    }

    void clearingStoresEmptyWithErrorMark()
    {
        KXDeviceAddress form;
        const Field f = field(form, QStringLiteral("IPLineEdit"));
        QTest::keyClicks(f.edit, QStringLiteral("10.0.0.1"));
        QVERIFY(showsOk(f));
        f.edit->selectAll();
        // With everything selected, one key press takes the field from a full address to empty in
        // a single edit.
        QTest::keyClick(f.edit, Qt::Key_Backspace);
        // The member must remain as an empty string; a removed member would read as undefined and
        // fail the comparison.
        QCOMPARE(stored().value("IP Address"), QJsonValue(QString()));
        QVERIFY(!showsOk(f));
    }

    void roundTrip()
    {
        {
            // The form is destroyed at the end of this block, so the checks below see what remains
            // on disk without it.
            KXDeviceAddress form;
            QTest::keyClicks(field(form, "MACLineEdit").edit, okMac);
            QTest::keyClicks(field(form, "IPLineEdit").edit, "192.168.1.20");
            QTest::keyClicks(field(form, "MaskLineEdit").edit, "255.255.255.0");
            // The fourth separate edit; each one must keep the members that the earlier ones
            // wrote.
            QTest::keyClicks(field(form, "GatewayLineEdit").edit, "192.168.1.1");
        }
        const QByteArray bytes = KXTest::readFile(filePath());
        QVERIFY(!bytes.contains('\n'));
        QCOMPARE(QJsonDocument::fromJson(bytes).object(), QJsonObject({{"MAC", okMac},
                                                                       {"IP Address", "192.168.1.20"},
                                                                       {"Mask", "255.255.255.0"},
                                                                       {"Gateway", "192.168.1.1"}}));
        QVERIFY(KXDeviceAddress::isCompleteDeviceAddress(KXDeviceAddress::getDeviceAddress()));
        QVERIFY(QFile::exists(filePath()));
        // Hidden files are listed too, so a temporary file left beside the address file under a
        // similar name would show up as a second entry.
        QCOMPARE(QDir(QFileInfo(filePath()).absolutePath())
                     .entryList(QDir::Files | QDir::Hidden)
                     .filter("KexoraDeviceAddress"),
                 QStringList{"KexoraDeviceAddress.json"});

        KXDeviceAddress again;
        const QStringList names = {"MACLineEdit", "IPLineEdit", "MaskLineEdit", "GatewayLineEdit"};
        const QStringList values = {okMac, "192.168.1.20", "255.255.255.0", "192.168.1.1"};
        for (int i = 0; i < names.size(); ++i) {
            const Field f = field(again, names.at(i));
            QCOMPARE(f.edit->text(), values.at(i));
            // Nothing was typed into this second form, so the marks must be set from the loaded
            // values.
            QVERIFY2(showsOk(f), qPrintable(names.at(i)));
        }
    }

    void otherMembersSurviveAnEdit()
    {
        // Holds a member the form has no field for, with an array as its value, and two that it
        // does; an edit of a fourth must leave all three as they are.
        KXTest::writeFile(filePath(), R"({"Other":[1,2],"MAC":"AA:BB:CC:DD:EE:FF","Mask":"255.0.0.0"})");
        KXDeviceAddress form;
        QTest::keyClicks(field(form, "GatewayLineEdit").edit, "10.0.0.1");
        QCOMPARE(stored(), QJsonObject({{"Other", QJsonArray({1, 2})},
                                        {"MAC", "AA:BB:CC:DD:EE:FF"},
                                        {"Mask", "255.0.0.0"},
                                        {"Gateway", "10.0.0.1"}}));
    }

    void fileWithoutAnObjectIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Valid JSON, but with an array at the top where the form needs an object.
        QTest::newRow("array") << QByteArray(R"(["MAC","AA:BB:CC:DD:EE:FF"])");
        QTest::newRow("garbage") << QByteArray("\x01not json{");
        QTest::newRow("empty") << QByteArray();
        // Well-formed JSON that ends 29 bytes past the limit, so only its size can be the reason
        // to refuse it. Its Mask is valid and would be shown if the file were read.
        QTest::newRow("too large") << QByteArray(R"({"Mask":"255.0.0.0","pad":")")
                                          + QByteArray(KXDeviceAddress::maximumFileSize, 'x') + "\"}";
    }

    void fileWithoutAnObjectIsReplaced()
    {
        QFETCH(QByteArray, content);
        KXTest::writeFile(filePath(), content);
        KXDeviceAddress form;
        QVERIFY(field(form, "MaskLineEdit").edit->text().isEmpty());
        // One accepted key is enough to write the file, and the result must hold nothing of the
        // old content.
        QTest::keyClicks(field(form, "MACLineEdit").edit, "A");
        QCOMPARE(QJsonDocument::fromJson(KXTest::readFile(filePath())).object(), QJsonObject({{"MAC", "A"}}));
    }

    void buildingTheFormWritesNothing()
    {
        {
            KXDeviceAddress form;
        }
        QVERIFY(!QFile::exists(filePath()));

        // The spaces and the line end matter: saving the same values in compact form would change
        // the bytes and be noticed.
        const QByteArray content = "{ \"MAC\" : \"AA:BB:CC:DD:EE:FF\", \"x\": true }\n";
        KXTest::writeFile(filePath(), content);
        KXDeviceAddress form;
        QCOMPARE(field(form, "MACLineEdit").edit->text(), QStringLiteral("AA:BB:CC:DD:EE:FF"));
        QCOMPARE(KXTest::readFile(filePath()), content);
    }

    // Values in the file are shown only when they could have been typed.
    void storedValuesAreChecked()
    {
        // One case for each field: a MAC in lower case, a number in place of a string, a valid
        // mask and an unfinished gateway.
        KXTest::writeFile(filePath(), R"({"MAC":"aa:bb:cc:dd:ee:ff","IP Address":192,"Mask":"255.255.255.0",)"
                                      R"("Gateway":"192.168.1"})");
        KXDeviceAddress form;
        const Field mac = field(form, "MACLineEdit");
        const Field ip = field(form, "IPLineEdit");
        const Field mask = field(form, "MaskLineEdit");
        const Field gateway = field(form, "GatewayLineEdit");
        QCOMPARE(mac.edit->text(), QString());
        QVERIFY(!showsOk(mac));
        // The number is not turned into the text 192, although those digits could be typed.
        QCOMPARE(ip.edit->text(), QString());
        QVERIFY(!showsOk(ip));
        QCOMPARE(mask.edit->text(), QStringLiteral("255.255.255.0"));
        QVERIFY(showsOk(mask));
        // Unfinished text is a state that typing can reach, so it is shown, but with the error
        // mark.
        QCOMPARE(gateway.edit->text(), QStringLiteral("192.168.1"));
        QVERIFY(!showsOk(gateway));
    }

    void completeAddress_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("complete");
        // Most rows below spoil one member of this address, so a failing row points to the check
        // for that member.
        const QByteArray good =
            R"({"MAC":"AA-BB-CC-DD-EE-FF","IP Address":"10.0.0.2","Mask":"255.0.0.0","Gateway":"10.0.0.1"})";
        QTest::newRow("all four valid") << good << true;
        QTest::newRow("gateway missing") << QByteArray(
            R"({"MAC":"AA-BB-CC-DD-EE-FF","IP Address":"10.0.0.2","Mask":"255.0.0.0"})")
                                         << false;
        // Works on a copy, because replace changes the array it is called on.
        QTest::newRow("unfinished MAC") << QByteArray(good).replace("AA-BB-CC-DD-EE-FF", "A-B-C-D-E-F") << false;
        QTest::newRow("IP out of range") << QByteArray(good).replace("10.0.0.2", "10.0.0.256") << false;
        // The quotes are replaced along with the text, which leaves the bare number 255.
        QTest::newRow("mask not a string") << QByteArray(good).replace("\"255.0.0.0\"", "255") << false;
        QTest::newRow("not an object") << QByteArray("[]") << false;
    }

    void completeAddress()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, complete);
        QCOMPARE(KXDeviceAddress::isCompleteDeviceAddress(QJsonDocument::fromJson(content)), complete);
    }

    void saveWritesCompactJson()
    {
        QJsonObject object{{"MAC", okMac}, {"Gateway", "10.0.0.1"}};
        // The object overload; the call further down passes a document.
        QVERIFY(KXDeviceAddress::saveDeviceAddress(object));
        QCOMPARE(KXTest::readFile(filePath()), QJsonDocument(object).toJson(QJsonDocument::Compact));
        QJsonDocument document(QJsonObject{{"Mask", "255.0.0.0"}});
        QVERIFY(KXDeviceAddress::saveDeviceAddress(document));
        // The second save replaces the whole file: the MAC and gateway from the first must be
        // gone, whereas an edit in the form merges into what is stored.
        QCOMPARE(KXDeviceAddress::getDeviceAddress(), document);
    }

    void localIpAddressIsIPv4()
    {
        // A null address has an unknown protocol, so the test also fails when no address is found.
        const QHostAddress address(KXDeviceAddress::getIP());
        QCOMPARE(address.protocol(), QAbstractSocket::IPv4Protocol);
    }
};

KX_TEST(TestDeviceAddress)
#include "tst_deviceaddress.moc"
