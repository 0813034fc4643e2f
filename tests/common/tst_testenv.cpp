/*
 * Asks Qt for its writable data and config folders and requires both to lie under the harness's
 * home folder, which is known by a fixed part of its name.
 */
#include "kxtestenv.h"

#include <QStandardPaths>
#include <QTest>

// The harness must keep every test away from the real user folders.
class TestTestEnv : public QObject
{
    Q_OBJECT
private slots:
    void userFoldersAreIsolated()
    {
        const QString home = KXTest::homeDir();
        QVERIFY(home.contains(QLatin1String("kexora-test-")));
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QCOMPARE(data, home + QStringLiteral("/.local/share/Brenwick/Kexora"));
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(home));
    }
};

KX_TEST(TestTestEnv)
#include "tst_testenv.moc"
