/*
 * Checks the rule functions behind plugin commands by calling them directly, without a canvas or a
 * running plugin. They turn plugin values into bytes, classify image strings, keep paths inside a
 * folder, store settings and decide whether a plugin counts as removed for a model. Where a rule
 * has many cases, a _data slot fills a table and the slot of the same name runs once per row. The
 * path tests build small folder trees in a temporary directory, because those rules depend on what
 * exists on disk.
 */
#include "kxtestenv.h"

#include "canvas/plugincommandrules.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace PluginCommandRules;

class TestPluginCommandRules : public QObject
{
    Q_OBJECT

private slots:
    void lightBytesConvertEachElement_data()
    {
        QTest::addColumn<QJsonArray>("values");
        QTest::addColumn<QByteArray>("bytes");
        // Each number is cut toward zero and reduced to its low 8 bits: 256 gives 00, -1 gives FF
        // and 12.9 gives 0C. A bool is not a number, so true gives 00 rather than 01.
        QTest::newRow("numbers, wrap, fraction, bool")
            << QJsonArray{255, 256, -1, 12.9, true} << QByteArray::fromHex("FF00FF0C00");
        // -1.5 becomes -1 and so FF. Rounding down would give -2 and FE instead.
        QTest::newRow("negative fraction toward zero") << QJsonArray{-1.5, -256, 511} << QByteArray::fromHex("FF00FF");
        QTest::newRow("text and null give 0")
            << QJsonArray{QStringLiteral("7"), QJsonValue()} << QByteArray::fromHex("0000");
        // 4294967551 is 2^32 + 255, so the value does not fit in 32 bits and its low byte is FF.
        QTest::newRow("huge number keeps its low bits") << QJsonArray{4294967551.0} << QByteArray::fromHex("FF");
        QTest::newRow("empty") << QJsonArray() << QByteArray();
    }
    void lightBytesConvertEachElement()
    {
        QFETCH(QJsonArray, values);
        QFETCH(QByteArray, bytes);
        QCOMPARE(lightBytes(values), bytes);
    }

    void lampControlKeepsAtMostOnePacket()
    {
        const QByteArray many(200, '\x07');
        // Longer data is cut to 118 bytes. Shorter data comes back unchanged, without padding.
        QCOMPARE(fitLampControl(many).size(), 118);
        QCOMPARE(fitLampControl(QByteArray(5, 'a')), QByteArray(5, 'a'));
    }

    void imageKinds_data()
    {
        QTest::addColumn<QString>("image");
        QTest::addColumn<bool>("dataImage");
        QTest::addColumn<bool>("gif");
        QTest::newRow("png data URI") << "data:image/png;base64,AAAA" << true << false;
        // The leading "data:image" is matched with case, so this string is taken for a path. The
        // gif part is matched without case, as the capitals row below shows.
        QTest::newRow("capital prefix is a path") << "DATA:image/png;base64,AAAA" << false << false;
        QTest::newRow("gif") << "data:image/gif;base64,R0lG" << true << true;
        QTest::newRow("gif in capitals") << "data:image/GIF;BASE64,R0lG" << true << true;
        QTest::newRow("path") << "images/on.png" << false << false;
    }
    void imageKinds()
    {
        QFETCH(QString, image);
        QFETCH(bool, dataImage);
        QFETCH(bool, gif);
        QCOMPARE(isDataImage(image), dataImage);
        QCOMPARE(isGifDataUri(image), gif);
    }

    void pluginFilesStayInsideTheFolder()
    {
        QTemporaryDir temp;
        const QString plugin = temp.filePath(QStringLiteral("plugin"));
        KXTest::writeFile(plugin + QStringLiteral("/images/on.png"), "png");
        KXTest::writeFile(temp.filePath(QStringLiteral("secret.png")), "secret");
        // The link's own name lies inside the plugin folder while its target lies outside, so a
        // check of the text alone would accept it.
        QVERIFY(QFile::link(temp.filePath(QStringLiteral("secret.png")), plugin + QStringLiteral("/link.png")));

        // Results are canonical paths. The temporary directory may itself be reached through a
        // link, so the expected path is resolved in the same way.
        const QString inside = QFileInfo(plugin + QStringLiteral("/images/on.png")).canonicalFilePath();
        QCOMPARE(fileInsideFolder(plugin, QStringLiteral("images/on.png")), inside);
        QCOMPARE(fileInsideFolder(plugin, plugin + QStringLiteral("/images/on.png")), inside);
        QCOMPARE(fileInsideFolder(plugin, QStringLiteral("../secret.png")), QString());
        // The first ".." only cancels "images" and the second leaves the plugin folder. Every
        // refusal in this test gives an empty string, whatever the reason.
        QCOMPARE(fileInsideFolder(plugin, QStringLiteral("images/../../secret.png")), QString());
        QCOMPARE(fileInsideFolder(plugin, temp.filePath(QStringLiteral("secret.png"))), QString());
        QCOMPARE(fileInsideFolder(plugin, QStringLiteral("link.png")), QString());
        // A folder does not count as a file, even though it exists inside the plugin.
        QCOMPARE(fileInsideFolder(plugin, QStringLiteral("images")), QString());
        QCOMPARE(fileInsideFolder(plugin, QStringLiteral("missing.png")), QString());
    }

    void folderIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain id") << "F1D2-AB" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("climbs") << "../x" << false;
        QTest::newRow("nested") << "a/b" << false;
        // The string is a, one backslash, b. It is refused like the forward slash, so an id means
        // the same on every platform.
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("empty") << "" << false;
    }
    void folderIds()
    {
        QFETCH(QString, id);
        QFETCH(bool, accepted);
        QCOMPARE(isSinglePathComponent(id), accepted);
    }

    void insideFolderForFilesToBe()
    {
        QTemporaryDir temp;
        QDir(temp.path()).mkpath(QStringLiteral("plugin/sub"));
        const QString plugin = temp.filePath(QStringLiteral("plugin"));
        QVERIFY(isInsideFolder(plugin, plugin + QStringLiteral("/sub")));
        // new.json does not exist yet but its parent folder does, which is enough for a file about
        // to be written. With a parent that does not exist, as in the last check, the path is
        // refused.
        QVERIFY(isInsideFolder(plugin, plugin + QStringLiteral("/sub/new.json")));
        QVERIFY(!isInsideFolder(plugin, plugin + QStringLiteral("/../other")));
        // The folder does not count as being inside itself.
        QVERIFY(!isInsideFolder(plugin, plugin));
        QVERIFY(!isInsideFolder(plugin, plugin + QStringLiteral("/missing/new.json")));
    }

    void globalSettingsRoundTrip()
    {
        // An empty object is stored as an empty string. Reading accepts that string, and also an
        // invalid QVariant, as "no settings".
        QCOMPARE(globalSettingsToStored(QJsonObject()), QVariant(QString()));
        QCOMPARE(globalSettingsFromStored(QVariant(QString())), QJsonObject());
        QCOMPARE(globalSettingsFromStored(QVariant()), QJsonObject());
        const QJsonObject settings{{QStringLiteral("token"), QStringLiteral("t")}, {QStringLiteral("n"), 3}};
        QCOMPARE(globalSettingsFromStored(globalSettingsToStored(settings)), settings);
    }

    // The rows show the order of the cases. A plugin without actions stays, and a store list keeps
    // the models it names and removes others. With an empty list a private plugin stays, except
    // for the one named by obs on Vipel107V3.
    void removedForModel_data()
    {
        QTest::addColumn<bool>("hasActions");
        QTest::addColumn<bool>("privateApi");
        QTest::addColumn<QString>("plugin");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("store");
        QTest::addColumn<bool>("removed");
        const QString obs = QStringLiteral("com.brenwick.kexora.obsstudio.kxPlugin");
        QTest::newRow("no actions") << false << false << "p"
                                    << "Xustor338V3" << QStringList() << false;
        QTest::newRow("store lists the model") << true << false << "p"
                                               << "Xustor338V3" << QStringList{"Xustor338V3"} << false;
        QTest::newRow("store lists another model") << true << false << "p"
                                                   << "Xustor338V3" << QStringList{"Vipel107V3"} << true;
        QTest::newRow("private plugin") << true << true << "p"
                                        << "Vipel107V3" << QStringList() << false;
        QTest::newRow("streaming on restricted model") << true << true << obs << "Vipel107V3" << QStringList() << true;
        // Differs from the row above only in the store list: naming the model there lifts the
        // restriction.
        QTest::newRow("streaming listed") << true << true << obs << "Vipel107V3" << QStringList{"Vipel107V3"} << false;
        QTest::newRow("streaming elsewhere") << true << true << obs << "Xustor338V3" << QStringList() << false;
    }
    void removedForModel()
    {
        QFETCH(bool, hasActions);
        QFETCH(bool, privateApi);
        QFETCH(QString, plugin);
        QFETCH(QString, model);
        QFETCH(QStringList, store);
        QFETCH(bool, removed);
        QCOMPARE(isPluginRemovedForModel(hasActions, privateApi, plugin, model, store), removed);
    }

    void guardedModels()
    {
        // The name contains an en dash, U+2013. The next line has a plain hyphen and must not
        // match, so the two characters cannot be swapped in the rule.
        QVERIFY(isGuardedSendModel(QStringLiteral("DAQUO\u2013Horxek32")));
        QVERIFY(!isGuardedSendModel(QStringLiteral("DAQUO-Horxek32")));
        QVERIFY(isGuardedSendModel(QStringLiteral("Kepov373"))); // family 13
        QVERIFY(!isGuardedSendModel(QStringLiteral("Xustor338V3")));
        QVERIFY(isMultiActionKind(QStringLiteral("com.brenwick.kexora.multiactions.toggle")));
        // The action kind is compared with case.
        QVERIFY(!isMultiActionKind(QStringLiteral("com.brenwick.kexora.multiactions.Toggle")));
    }
};

KX_TEST(TestPluginCommandRules)
#include "tst_plugincommandrules.moc"
