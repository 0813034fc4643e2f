#include "kxtestenv.h"

#include "device/keycappack.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Writes a pack folder with `skin` pictures and `keyboard` keyboard pictures.
void writePack(const QString &packFolder, int skin = KeycapPack::SkinPictureCount,
               int keyboard = KeycapPack::KeyboardPictureCount)
{
    const QString skinFolder = packFolder + "/Keycap Skin";
    for (int i = 0; i < skin; ++i)
        KXTest::writeFile(skinFolder + QStringLiteral("/%1.png").arg(i), "png");
    for (int i = 0; i < keyboard; ++i)
        KXTest::writeFile(skinFolder + QStringLiteral("/keyboard/%1.png").arg(i), "png");
    KXTest::writeFile(packFolder + "/manifest.json", R"({"lang":{"en":"Set"}})");
}

} // namespace

// Installed key-cap packs are checked before any of their files is read.
class TestKeycapPack : public QObject
{
    Q_OBJECT

    QTemporaryDir root;
    QString keycap;

private slots:
    void init()
    {
        QVERIFY(root.isValid());
        keycap = root.path() + "/keycap";
        QDir(keycap).removeRecursively();
        QVERIFY(QDir().mkpath(keycap));
    }

    void plainFolderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("pack") << "Set.kxCapPack" << true;
        QTest::newRow("blanks and dots") << "My set v1.2.KXcap" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("parent path") << "../config" << false;
        QTest::newRow("sub-folder") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("absolute") << "/etc" << false;
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << false;
        QTest::newRow("too long") << QString(256, 'x') << false;
    }
    void plainFolderNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(KeycapPack::isPlainFolderName(name), plain);
    }

    void naturalFileOrder()
    {
        QList<QFileInfo> files;
        for (const char *name :
             {"10.png", "9.png", "0_0.png", "0.png", "a.png", "99999999999.png", "2_10.png", "2_9.png"})
            files.append(QFileInfo(QString::fromLatin1(name)));
        std::sort(files.begin(), files.end(), KeycapPack::compareFileNames);
        QStringList names;
        for (const QFileInfo &file : files)
            names.append(file.fileName());
        // A run too large for an int counts as 0.
        QCOMPARE(names, (QStringList{"0.png", "0_0.png", "99999999999.png", "2_9.png", "2_10.png", "9.png", "10.png",
                                     "a.png"}));
    }

    void goodPackIsListedInNaturalOrder()
    {
        writePack(keycap + "/Set.kxCapPack");
        const KeycapPack::Check check = KeycapPack::checkPack(keycap, "Set.kxCapPack");
        QVERIFY2(check.ok, qPrintable(check.reason));
        QCOMPARE(check.folderName, QString("Set.kxCapPack"));
        QCOMPARE(check.skinFiles.size(), KeycapPack::SkinPictureCount);
        QCOMPARE(check.keyboardFiles.size(), KeycapPack::KeyboardPictureCount);
        QVERIFY(check.skinFiles.at(2).endsWith("/Keycap Skin/2.png"));
        QVERIFY(check.skinFiles.at(10).endsWith("/Keycap Skin/10.png"));
        QVERIFY(check.keyboardFiles.last().endsWith("/keyboard/21.png"));
    }

    void announcedNameFindsTheInstalledFolder()
    {
        writePack(keycap + "/Set.kxCapPack");
        QCOMPARE(KeycapPack::resolvePackFolderName(keycap, "Set.KXcap"), QString("Set.kxCapPack"));
        QVERIFY(KeycapPack::checkPack(keycap, "Set.KXcap").ok);
        // A folder of the announced name itself wins.
        writePack(keycap + "/Set.KXcap");
        QCOMPARE(KeycapPack::resolvePackFolderName(keycap, "Set.KXcap"), QString("Set.KXcap"));
        QCOMPARE(KeycapPack::resolvePackFolderName(keycap, "Other.KXcap"), QString());
    }

    void hostilePacksAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("setup");
        QTest::newRow("parent folder") << "../outside"
                                       << "";
        QTest::newRow("nested name") << "Set.kxCapPack/Keycap Skin"
                                     << "";
        QTest::newRow("pack folder is a link out") << "Link.kxCapPack"
                                                   << "pack-link";
        QTest::newRow("picture folder is a link out") << "Set.kxCapPack"
                                                      << "skin-link";
        QTest::newRow("picture is a link out") << "Set.kxCapPack"
                                               << "picture-link";
        QTest::newRow("stray folder") << "Set.kxCapPack"
                                      << "stray-folder";
        QTest::newRow("too few pictures") << "Set.kxCapPack"
                                          << "short";
        QTest::newRow("no keyboard folder") << "Set.kxCapPack"
                                            << "no-keyboard";
        QTest::newRow("missing") << "None.kxCapPack"
                                 << "";
    }
    void hostilePacksAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, setup);
        const QString outside = root.path() + "/outside";
        writePack(outside);
        const QString pack = keycap + "/Set.kxCapPack";
        if (setup == "pack-link") {
            QVERIFY(QFile::link(outside, keycap + "/Link.kxCapPack"));
        } else if (setup == "skin-link") {
            QVERIFY(QDir().mkpath(pack));
            QVERIFY(QFile::link(outside + "/Keycap Skin", pack + "/Keycap Skin"));
        } else if (setup == "picture-link") {
            writePack(pack);
            QVERIFY(QFile::remove(pack + "/Keycap Skin/5.png"));
            QVERIFY(QFile::link(outside + "/manifest.json", pack + "/Keycap Skin/5.png"));
        } else if (setup == "stray-folder") {
            writePack(pack);
            QVERIFY(QDir().mkpath(pack + "/Keycap Skin/extra"));
        } else if (setup == "short") {
            writePack(pack, KeycapPack::SkinPictureCount - 1);
        } else if (setup == "no-keyboard") {
            writePack(pack, KeycapPack::SkinPictureCount, 0);
        }
        const KeycapPack::Check check = KeycapPack::checkPack(keycap, name);
        QVERIFY(!check.ok);
        QVERIFY(!check.reason.isEmpty());
        QVERIFY(check.skinFiles.size() < KeycapPack::SkinPictureCount || check.keyboardFiles.isEmpty());
        QCOMPARE(KeycapPack::packFolderPath(keycap, "../outside"), QString());
    }
};

KX_TEST(TestKeycapPack)
#include "tst_keycappack.moc"
