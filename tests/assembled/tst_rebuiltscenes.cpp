#include "assembledwindow.h"

#include "common/uiprompts.h"
#include "common/utilities.h"
#include "devicemodel/utilities_profileselection.h"

#include <QDir>
#include <QFile>

// A scene whose manifest (its own or a page's) was cut short, with no backup to bring it back, is
// rebuilt from what the cut file still holds. When keys were lost the window says so once, naming
// the scene, its keypad, the keys it kept and where the damaged file lies; the next start, which
// finds the repair on disk, says nothing.
class TestRebuiltScenes : public QObject
{
    Q_OBJECT

    static QList<UiPrompts::Request> rebuiltNotices(const UiPrompts::Script &prompts)
    {
        const QString title = LanguageUtilities::instance()->getTranslation(QStringLiteral("SceneRebuiltTitle"),
                                                                            QString());
        QList<UiPrompts::Request> notices;
        for (const UiPrompts::Request &request : prompts.asked()) {
            if (request.title == title)
                notices.append(request);
        }
        return notices;
    }

private slots:
    void init() { Assembled::prepare(); }

    void aRebuiltSceneIsToldOnce_data()
    {
        QTest::addColumn<QString>("cutManifest"); // inside the scene's folder
        QTest::addColumn<QByteArray>("cutBefore");
        QTest::addColumn<bool>("keysLost");
        const QString page = QStringLiteral("profiles/PGPG0002-AA11-BB22-CC33-DDDDDD000002.kxProfile/manifest.json");
        QTest::newRow("the scene's own") << QStringLiteral("manifest.json") << QByteArray("        \"0,0\"") << true;
        QTest::newRow("one of its pages") << page << QByteArray("        \"1,0\"") << true;
        // Rebuilt with every key it had: nothing to tell.
        QTest::newRow("after its keys") << QStringLiteral("manifest.json") << QByteArray("    \"DeviceModel\"")
                                        << false;
    }
    void aRebuiltSceneIsToldOnce()
    {
        QFETCH(QString, cutManifest);
        QFETCH(QByteArray, cutBefore);
        QFETCH(bool, keysLost);
        // The scene "Pages" of three pages, a key on each.
        const QString model = QStringLiteral("Bajem90E");
        const QString serial = QStringLiteral("PG000001");
        const QString id = QStringLiteral("PGPG0001-AA11-BB22-CC33-DDDDDD000001.kxProfile");
        const QString folder = QDir::toNativeSeparators(Utilities::getKexoraProfilePath() + QLatin1Char('/') + id);
        QVERIFY(Utilities::copyDirectoryFiles(KXTest::fixture(QStringLiteral("pages/") + id), folder, true));
        Utilities::saveCurrentDevice(model);
        Utilities::saveCurrentSerialNumber(serial);
        Utilities::saveDeviceConfig(model, id, folder, serial, QString());
        Assembled::knownKeypad(model, serial);
        const QString pad = model + QLatin1Char(':') + serial;
        // One run knows the scene.
        {
            Assembled::addKeypads(pad);
            Assembled::Window window;
            QVERIFY(window.waitForKeypad(model, serial));
        }
        // Cut short, with no backup to bring it back.
        const QString manifest = folder + QLatin1Char('/') + cutManifest;
        for (const QString &backup : {QStringLiteral(".A.bak"), QStringLiteral(".B.bak")})
            QFile::remove(manifest + backup);
        const QByteArray whole = KXTest::readFile(manifest);
        const qsizetype cut = whole.indexOf(cutBefore);
        QVERIFY(cut > 0);
        KXTest::writeFile(manifest, whole.left(cut));

        for (int start = 1; start <= 2; ++start) {
            UiPrompts::Script prompts;
            Assembled::addKeypads(pad);
            Assembled::Window window;
            QVERIFY(window.waitForKeypad(model, serial));
            // The usage question comes after whatever the window's first show tells.
            QTRY_VERIFY(Assembled::usageQuestion() != nullptr);
            const QList<UiPrompts::Request> told = rebuiltNotices(prompts);
            // The repair is on disk, with the keys the cut file still held.
            const QJsonObject repaired = QJsonDocument::fromJson(KXTest::readFile(manifest)).object();
            QCOMPARE(repaired.value(QStringLiteral("Actions")).toObject().size(), keysLost ? 0 : 1);
            if (start == 2 || !keysLost) {
                QCOMPARE(told.size(), 0);
                continue;
            }
            QCOMPARE(told.size(), 1);
            const QString text = told.first().text;
            const QString keypad = KXCoreConfiguration::getDeviceShownName(model, serial);
            QVERIFY2(text.contains(QStringLiteral("The scene “Pages” of %1 was damaged").arg(keypad))
                         && text.contains(QStringLiteral("the keys that could be read (0)"))
                         && text.contains(QFileInfo(QDir::toNativeSeparators(manifest)).absolutePath()),
                     qPrintable(text));
            QCOMPARE(told.first().parent, window.get());
        }
    }
};

KX_TEST(TestRebuiltScenes)
#include "tst_rebuiltscenes.moc"
