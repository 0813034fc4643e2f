#include "kxtestenv.h"
#include "kxtestzip.h"

#include "update/updater.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The update window unpacks an archive and waits for the end; a refused archive ends the wait
// too, and leaves nothing behind.
class TestUnpackZip : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void init() { KXTest::resetUserData(); }

    void unpacksIntoTheFolderAndRefusesAnEscape()
    {
        Updater updater;
        const QString archive = dir.filePath(QStringLiteral("package.zip"));
        QVERIFY(KXTest::makeZip(archive, {{QStringLiteral("notes/readme.txt"), "new keys"},
                                          {QStringLiteral("version.txt"), "3.11.0.0"}}));
        const QString target = dir.filePath(QStringLiteral("unpacked"));
        QVERIFY(updater.unpackZIP(QFileInfo(archive), target));
        QCOMPARE(KXTest::readFile(target + QStringLiteral("/notes/readme.txt")), QByteArray("new keys"));
        QCOMPARE(KXTest::readFile(target + QStringLiteral("/version.txt")), QByteArray("3.11.0.0"));
        // The archive stays where it was.
        QVERIFY(QFileInfo::exists(archive));

        // An entry that climbs out of the target: refused whole, nothing written on either side.
        const QString escaping = dir.filePath(QStringLiteral("escaping.zip"));
        QVERIFY(KXTest::makeZip(escaping,
                                {{QStringLiteral("inside.txt"), "in"}, {QStringLiteral("../outside.txt"), "out"}}));
        const QString second = dir.filePath(QStringLiteral("second"));
        QVERIFY(!updater.unpackZIP(QFileInfo(escaping), second));
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("outside.txt"))));
        QVERIFY(!QFileInfo::exists(second + QStringLiteral("/inside.txt")));
        // An archive that is not there ends the wait the same way.
        QVERIFY(!updater.unpackZIP(QFileInfo(dir.filePath(QStringLiteral("missing.zip"))), second));
    }
};

KX_TEST(TestUnpackZip)
#include "tst_unpackzip.moc"
