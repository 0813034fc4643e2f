/*
 * Checks the stateless helpers of Utilities: conversion between ActionData and JSON, random texts
 * and ports, the digests for the OBS WebSocket login, and small label, desktop entry and image
 * functions. Each test builds its own input and compares the returned value, so there is no set-up
 * and the tests can run in any order. Tables in the _data() functions hold the boundary cases. The
 * random helpers are checked by drawing so often that a wrong alphabet or range would show, while
 * a chance failure is practically ruled out.
 */
#include "kxtestenv.h"

#include "common/utilities.h"
#include "profile/actiondata.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

class TestActionJson : public QObject
{
    Q_OBJECT
private slots:
    // The "Actions" key is written just for certain UUIDs, and the whole UUID decides:
    // "multiactions.Toggle" shares its prefix with the routine and gets no such key.
    void writesActionsOnlyForMultiStepKinds_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<bool>("hasActions");
        QTest::newRow("routine") << "com.brenwick.kexora.multiactions.routine" << true;
        QTest::newRow("carousel") << "com.brenwick.kexora.multiactions.LunBo" << true;
        QTest::newRow("touch strip") << "touchbar" << true;
        QTest::newRow("knob group") << "com.brenwick.kexora.system.KnobOperatingGroup" << true;
        QTest::newRow("hotkey") << "com.brenwick.kexora.system.hotkey" << false;
        QTest::newRow("other case") << "com.brenwick.kexora.multiactions.Toggle" << false;
    }
    void writesActionsOnlyForMultiStepKinds()
    {
        QFETCH(QString, uuid);
        QFETCH(bool, hasActions);
        ActionData record;
        record.UUID = uuid;
        record.Actions = QJsonArray{QJsonObject{{"UUID", "step"}}};
        const QJsonObject object = Utilities::getActionDataObject(record);
        QCOMPARE(object.contains("Actions"), hasActions);
        // The other seven keys are written even when the record holds defaults, as it does here
        // apart from UUID and Actions. A routine therefore has 8 keys and a hotkey 7.
        QCOMPARE(object.size(), hasActions ? 8 : 7);
        if (hasActions)
            QCOMPARE(object.value("Actions").toArray(), record.Actions);
    }

    // A routine without steps still carries the key, with an empty array, so a reader need not
    // tell a missing list from an empty one.
    void emptyRoutineWritesAnEmptyArray()
    {
        ActionData record;
        record.UUID = "com.brenwick.kexora.multiactions.routine";
        const QJsonObject object = Utilities::getActionDataObject(record);
        QVERIFY(object.value("Actions").isArray());
        QVERIFY(object.value("Actions").toArray().isEmpty());
    }

    // ActionData has more fields than its JSON form. The source gives the four extra ones values
    // that differ from the defaults, so the checks below prove that reading ignored them and left
    // the defaults in place.
    void roundTripKeepsTheEightKeysOnly()
    {
        const QJsonObject source = QJsonDocument::fromJson(R"({
            "ActionID":"abc","Actions":[{"UUID":"s1"},{"UUID":"s2"}],"Name":"Routine",
            "Settings":{"delay":100},"State":1,"States":[{"Title":"a"},{"Title":"b"}],
            "Controller":"Keypad","UUID":"com.brenwick.kexora.multiactions.routine",
            "coordinates":"2,3","Icon":"x.png","SupportedInMultiActions":false,
            "setTitleString":"t"})")
                                       .object();
        const ActionData record = Utilities::QJsonObjectToActionData(source);
        QCOMPARE(record.coordinates, QString("-1,-1"));
        QVERIFY(record.Icon.isEmpty());
        QVERIFY(record.SupportedInMultiActions);
        QVERIFY(record.setTitleString.isEmpty());
        QCOMPARE(record.State, 1);
        QCOMPARE(record.Controller, QString("Keypad"));

        // Writing leaves out the same four keys, so the source without them, with its eight
        // remaining keys, is exactly what has to come back.
        QJsonObject expected = source;
        for (const char *key : {"coordinates", "Icon", "SupportedInMultiActions", "setTitleString"})
            expected.remove(key);
        QCOMPARE(Utilities::getActionDataObject(record), expected);
    }

    // A value of the wrong type becomes the default instead of an error. State has to be a whole
    // number that fits an int: 2.5, the text "1" and 4294967296, which is 2^32, all give 0, while
    // 3.0 counts as whole and gives 3. Settings that are not an object become an empty one.
    void readingCoercesWrongTypes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("settingsEmpty");
        QTest::newRow("fraction") << QByteArray(R"({"State":2.5})") << 0 << true;
        QTest::newRow("text") << QByteArray(R"({"State":"1"})") << 0 << true;
        QTest::newRow("beyond 32 bits") << QByteArray(R"({"State":4294967296})") << 0 << true;
        QTest::newRow("negative whole") << QByteArray(R"({"State":-3})") << -3 << true;
        QTest::newRow("whole as 3.0") << QByteArray(R"({"State":3.0})") << 3 << true;
        QTest::newRow("settings as array") << QByteArray(R"({"Settings":[1,2]})") << 0 << true;
        QTest::newRow("settings kept") << QByteArray(R"({"Settings":{"a":1}})") << 0 << false;
    }
    void readingCoercesWrongTypes()
    {
        QFETCH(QByteArray, json);
        const ActionData record = Utilities::QJsonObjectToActionData(QJsonDocument::fromJson(json).object());
        QTEST(record.State, "state");
        QTEST(record.Settings.isEmpty(), "settingsEmpty");
    }

    // Digits belong to every alphabet, even with both letter flags off; the third flag adds "/",
    // "+" and "=".
    void randomTextsUseOnlyAndAllOfTheirAlphabet_data()
    {
        QTest::addColumn<bool>("upper");
        QTest::addColumn<bool>("lower");
        QTest::addColumn<bool>("symbols");
        QTest::addColumn<QString>("alphabet");
        const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        const QString digits = "0123456789";
        QTest::newRow("both") << true << true << false << letters + letters.toLower() + digits;
        QTest::newRow("upper") << true << false << false << letters + digits;
        QTest::newRow("lower") << false << true << false << letters.toLower() + digits;
        QTest::newRow("digits") << false << false << false << digits;
        QTest::newRow("both + symbols") << true << true << true << letters + letters.toLower() + digits + "/+=";
        QTest::newRow("digits + symbols") << false << false << true << digits + "/+=";
    }
    void randomTextsUseOnlyAndAllOfTheirAlphabet()
    {
        QFETCH(bool, upper);
        QFETCH(bool, lower);
        QFETCH(bool, symbols);
        QFETCH(QString, alphabet);
        // The largest alphabet has 65 characters, so each is expected about 307 times in 20000
        // draws, and one that is missing points to a wrong alphabet, not to bad luck.
        const QString text = Utilities::getRandomString(20000, upper, lower, symbols);
        QCOMPARE(text.size(), 20000);
        QSet<QChar> seen(text.begin(), text.end());
        // Comparing the sets works both ways: a foreign character makes the seen set larger, and
        // one that is never drawn makes it smaller.
        QCOMPARE(seen, QSet<QChar>(alphabet.begin(), alphabet.end()));
    }

    void symbolsAreWeightedAsOnePositionEach()
    {
        // "=" sits in the middle of the extended 13-character digit alphabet: about 1 in 13.
        const QString text = Utilities::getRandomString(13000, false, false, true);
        const auto equals = text.count(QLatin1Char('='));
        // 13000 draws over 13 characters give about 1000 of each, with a standard deviation near
        // 30. The limits lie more than six deviations away, so they hold for an even draw but not
        // if "=" came up half or twice as often.
        QVERIFY2(equals > 800 && equals < 1200, qPrintable(QString::number(equals)));
        QVERIFY(Utilities::getRandomString(0, true, true).isEmpty());
    }

    // Both limits are inclusive. When the minimum exceeds the maximum, the maximum wins: 6 and 3
    // give length 3.
    void randomLengthRules_data()
    {
        QTest::addColumn<uint>("minLength");
        QTest::addColumn<uint>("maxLength");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::newRow("fixed") << 5u << 5u << 5 << 5;
        QTest::newRow("minimum above maximum") << 6u << 3u << 3 << 3;
        QTest::newRow("range") << 4u << 5u << 4 << 5;
        QTest::newRow("zero") << 0u << 0u << 0 << 0;
    }
    void randomLengthRules()
    {
        QFETCH(uint, minLength);
        QFETCH(uint, maxLength);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QSet<int> lengths;
        for (int i = 0; i < 200; ++i) {
            const int length = int(Utilities::getRandomString(minLength, maxLength, true, false, false).size());
            QVERIFY(length >= lowest && length <= highest);
            lengths.insert(length);
        }
        // Each length in the range must turn up at least once. For 4 to 5 that is 5 - 4 + 1 = 2
        // different lengths, which 200 draws practically cannot miss.
        QCOMPARE(lengths.size(), highest - lowest + 1);
    }

    // Ports below 1024 are reserved for privileged programs on Unix systems. The upper end needs
    // no check, because a quint16 cannot exceed 65535.
    void serverPortsStayInRange()
    {
        for (int i = 0; i < 2000; ++i) {
            const quint16 port = Utilities::getsARandomServerPort();
            QVERIFY2(port >= 1024, qPrintable(QString::number(port)));
        }
    }

    void saltHas32CharactersOfTheMixedAlphabet()
    {
        const QRegularExpression mixed("^[A-Za-z0-9]{32}$");
        const QString first = Utilities::generateSalt();
        QVERIFY(mixed.match(first).hasMatch());
        // With 62 possible characters in 32 places, two equal salts in a row would mean that the
        // generator repeats itself.
        QVERIFY(first != Utilities::generateSalt());
    }

    // Expected values from: printf '%s%s' PASSWORD SALT | openssl dgst -sha256 -binary | base64
    void obsWebSocketDigests_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("secret");
        QTest::newRow("protocol example") << "supersecretpassword"
                                          << "lM1GncleQOaCu9lT1yeUZhFYnqhsLLP1G5lAGo3ixaI="
                                          << "H1DgFy1tZNCVYhiWREkD/Lat+yOzVyv7a5wHTBQ1SDf=";
        QTest::newRow("non-ASCII as UTF-8") << QString::fromUtf8("pässwörd") << "salt"
                                            << "PqWddqEbsV8I3sA2st01D56JR7NdwLspmTrN0rMnSL4=";
        QTest::newRow("empty") << ""
                               << ""
                               << "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=";
    }
    void obsWebSocketDigests()
    {
        QFETCH(QString, password);
        QFETCH(QString, salt);
        QTEST(Utilities::generateSecret(password, salt), "secret");
    }

    // The comparison is exact. Base64 tells upper from lower case, so "1ct9..." is another value
    // than "1Ct9...", and a text that lacks just its closing "=" is refused as well.
    void authenticationStringCheck_data()
    {
        QTest::addColumn<QString>("authentication");
        QTest::addColumn<bool>("accepted");
        // printf '%s%s' SECRET CHALLENGE | openssl dgst -sha256 -binary | base64
        QTest::newRow("right") << "1Ct943GAT+6YQUUX47Ia/ncufilbe6+oD6lY+5kaCu4=" << true;
        QTest::newRow("letter case") << "1ct943GAT+6YQUUX47Ia/ncufilbe6+oD6lY+5kaCu4=" << false;
        QTest::newRow("one character short") << "1Ct943GAT+6YQUUX47Ia/ncufilbe6+oD6lY+5kaCu4" << false;
        QTest::newRow("empty") << "" << false;
    }
    void authenticationStringCheck()
    {
        QFETCH(QString, authentication);
        // This is the secret that the "protocol example" row of obsWebSocketDigests() expects, so
        // the two tests together follow the login from password to final answer.
        const QString secret = "H1DgFy1tZNCVYhiWREkD/Lat+yOzVyv7a5wHTBQ1SDf=";
        const QString challenge = "+IxH4CnCiqpX1rM9scsNynZzbOe4KhDeYcTNS3PDaeY=";
        QTEST(Utilities::checkAuthenticationString(secret, challenge, authentication), "accepted");
    }

    void sysInfoNamesTheSystem()
    {
        QCOMPARE(Utilities::getSysInfo(), QSysInfo::productType() + " " + QSysInfo::productVersion());
    }

    void labelWrapsAndExpands()
    {
        // A null label is allowed and is reported by returning false.
        QVERIFY(!Utilities::QLabelDisplaysTextAdaptively(nullptr));
        QLabel label;
        QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The policy starts with settings of both sorts: the two flags have to survive the call,
        // while the stretch of 3 has to fall back to 0. An untouched label would not show the
        // difference, as its flags are off and its stretch is 0 already.
        policy.setHeightForWidth(true);
        policy.setRetainSizeWhenHidden(true);
        policy.setHorizontalStretch(3);
        label.setSizePolicy(policy);
        QVERIFY(Utilities::QLabelDisplaysTextAdaptively(&label));
        QVERIFY(label.wordWrap());
        QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(label.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(label.sizePolicy().horizontalStretch(), 0);
        QVERIFY(label.sizePolicy().hasHeightForWidth());
        QVERIFY(label.sizePolicy().retainSizeWhenHidden());
    }

    void applicationNamesAndIcons()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString iconPath = dir.filePath("app.png");
        QImage picture(64, 64, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // The picture has to be on disk before the icon is asked for, since the desktop entry
        // below names it by its absolute path.
        QVERIFY(picture.save(iconPath));

        const QString desktop = dir.filePath("org.example.Editor.desktop");
        // The entry holds several traps for a simple reader: a comment before the first group, the
        // escape "\s" that stands for a space in desktop entries, and a second group with a Name
        // of its own. "Text Editor" comes out only if the escape is resolved and "New Window" is
        // not taken.
        KXTest::writeFile(desktop, "# comment\n[Desktop Entry]\nType=Application\nName=Text\\sEditor\n"
                                   "Icon="
                                       + iconPath.toUtf8()
                                       + "\nExec=editor %F\n"
                                         "[Desktop Action new]\nName=New Window\n");
        QCOMPARE(Utilities::getApplicationFileName(desktop), QString("Text Editor"));
        QVERIFY(!Utilities::getApplicationIcon(desktop).isNull());

        const QString nameless = dir.filePath("tool.v2.desktop");
        KXTest::writeFile(nameless, "[Desktop Entry]\nType=Application\n");
        // Without a Name the file name serves, less its last suffix only: "tool.v2.desktop" gives
        // "tool.v2". Ordinary files such as "report.final.pdf" follow the same rule and need not
        // exist.
        QCOMPARE(Utilities::getApplicationFileName(nameless), QString("tool.v2"));

        QCOMPARE(Utilities::getApplicationFileName("/opt/report.final.pdf"), QString("report.final"));
        QCOMPARE(Utilities::getApplicationFileName("*"), QString("*"));
        QVERIFY(Utilities::getApplicationIcon(dir.filePath("missing.bin")).isNull());
    }

    // A visible pixel counts as outside the top left part only when both its x and its y are at
    // least 129. That is why (129,129) gives false, while (128,199) and (199,128), each beyond the
    // limit in one direction only, still give true. An image 129 pixels wide ends at column 128,
    // so it gives true even when fully opaque.
    void onlyTopLeftVisibleTest_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("opaquePixel");
        QTest::addColumn<bool>("only48");
        QTest::newRow("129 wide, opaque") << QSize(129, 300) << QPoint(128, 200) << true;
        QTest::newRow("visible at 129,129") << QSize(200, 200) << QPoint(129, 129) << false;
        QTest::newRow("visible at 199,199") << QSize(200, 200) << QPoint(199, 199) << false;
        QTest::newRow("visible at 128,199") << QSize(200, 200) << QPoint(128, 199) << true;
        QTest::newRow("visible at 199,128") << QSize(200, 200) << QPoint(199, 128) << true;
    }
    void onlyTopLeftVisibleTest()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, opaquePixel);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // Only the 129-pixel-wide row gets here. It is filled with black, so that its result rests
        // on the size and not on transparency; the single pixel set afterwards changes nothing in
        // it.
        if (size.width() < 130)
            image.fill(Qt::black);
        image.setPixel(opaquePixel, qRgba(0, 0, 0, 255));
        QTEST(Utilities::pixmapIsOnly48Bit(QPixmap::fromImage(image)), "only48");
    }

    void resizeCentresUnscaled()
    {
        QImage source(3, 3, QImage::Format_ARGB32);
        source.fill(Qt::red);
        // The source keeps its 3 by 3 pixels and lands at offset (2,1), so it covers columns 2 to
        // 4 and rows 1 to 3. The four pixels checked lie just inside and just outside two opposite
        // corners, where an offset wrong by one would show.
        const QImage larger = Utilities::resizeImage(source, 8, 6, Qt::blue);
        QCOMPARE(larger.size(), QSize(8, 6));
        QCOMPARE(larger.format(), QImage::Format_ARGB32);
        // (8-3)/2 = 2, (6-3)/2 = 1
        QCOMPARE(larger.pixel(1, 1), QColor(Qt::blue).rgba());
        QCOMPARE(larger.pixel(2, 1), QColor(Qt::red).rgba());
        QCOMPARE(larger.pixel(4, 3), QColor(Qt::red).rgba());
        QCOMPARE(larger.pixel(5, 3), QColor(Qt::blue).rgba());

        // Each column has a red value of 20 times its index, so a pixel of the result tells which
        // source column it came from: 60 is column 3 and 120 is column 6.
        QImage wide(10, 2, QImage::Format_RGB32);
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 2; ++y)
                wide.setPixel(x, y, qRgb(x * 20, 0, 0));
        // A target smaller than the source crops both sides evenly. The heights are equal and the
        // width is filled, so none of the green background shows.
        const QImage cropped = Utilities::resizeImage(wide, 4, 2, Qt::green);
        // (4-10)/2 = -3: columns 3 to 6 of the source remain.
        QCOMPARE(cropped.pixel(0, 0), qRgb(60, 0, 0));
        QCOMPARE(cropped.pixel(3, 1), qRgb(120, 0, 0));
    }
};

KX_TEST(TestActionJson)
#include "tst_actionjson.moc"
