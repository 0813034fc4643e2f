#include "assembledwindow.h"

#include "common/uiprompts.h"
#include "common/utilities_account.h"
#include "common/utilities_paths.h"

#include <QDir>

// A secrets file that no longer reads (cut short, emptied, overwritten) takes the sign-in with
// it: the start that meets it keeps it beside itself, and the window says why the user is signed
// out and where the damaged file is, once; the next start says nothing.
class TestDamagedSecrets : public QObject
{
    Q_OBJECT

    static QString text(const char *key)
    {
        return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString());
    }

    static QStringList keptFiles()
    {
        return QDir(Utilities::getAppDataLocation())
            .entryList({QStringLiteral("secrets.json.broken-*")}, QDir::Files | QDir::Hidden);
    }

private slots:
    void init() { Assembled::prepare(); }

    void theWindowSaysWhyTheUserIsSignedOut_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("cut short") << QByteArray("{\n    \"account/token\": \"q3Jd8xKv");
        QTest::newRow("emptied") << QByteArray();
        QTest::newRow("no object") << QByteArray("[\"account/token\"]");
    }
    void theWindowSaysWhyTheUserIsSignedOut()
    {
        QFETCH(QByteArray, damaged);
        const QString secrets = Utilities::getAppDataLocation() + QStringLiteral("/secrets.json");
        KXTest::writeFile(secrets, damaged);
        UiPrompts::Script prompts;
        const auto told = [&] {
            QList<UiPrompts::Request> found;
            for (const UiPrompts::Request &request : prompts.asked()) {
                if (request.text.startsWith(text("SignInLostDamagedSecrets")))
                    found << request;
            }
            return found;
        };
        {
            KXTest::MessageLog log({QtWarningMsg});
            Assembled::Window window;
            QTRY_COMPARE(told().size(), 1);
            QCOMPARE(told().first().parent, static_cast<QWidget *>(window.get()));
            QVERIFY(log.has(QtWarningMsg, QStringLiteral("The secrets file was damaged")));
        }
        QCOMPARE(keptFiles().size(), 1);
        const QString kept = Utilities::getAppDataLocation() + QLatin1Char('/') + keptFiles().first();
        QCOMPARE(KXTest::readFile(kept), damaged);
        QCOMPARE(told().first().text, text("SignInLostDamagedSecrets") + QLatin1Char(' ')
                                          + text("DamagedSecretsKeptAs").arg(QDir::toNativeSeparators(kept)));

        // The user signs in again; the next start reads the new file and has nothing to tell.
        QVERIFY(Utilities::saveUserToken(QStringLiteral("Wn5-after")));
        {
            KXTest::MessageLog log({QtWarningMsg});
            Assembled::Window window;
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QVERIFY(KXTest::drainPostedEvents());
            QVERIFY(KXTest::drainPostedEvents());
            QVERIFY(!log.has(QtWarningMsg, QStringLiteral("The secrets file")));
        }
        QCOMPARE(told().size(), 1);
        QCOMPARE(keptFiles().size(), 1);
        QCOMPARE(Utilities::getUserToken(), QStringLiteral("Wn5-after"));
    }
};

KX_TEST(TestDamagedSecrets)
#include "tst_damagedsecrets.moc"
