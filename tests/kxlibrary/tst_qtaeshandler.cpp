#include "kxtestenv.h"

#include "kxlibrary/qtaeshandler.h"

#include <QTest>

namespace {
const QString recordKey = "k7Tq3Wz9Lm2Rv6Xp";
}

// Expected cipher texts from: printf PLAIN | openssl enc -aes-128-ecb -K <key in hex> -base64 -A
class TestQtAESHandler : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { QtAESHandler::setLibraryKey(QString()); }

    void matchesStandardAesEcb_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("cipher");
        QTest::newRow("short") << "Hello, Kexora!" << recordKey << "6fxcxlaO6G3ToN3LiiLPcQ==";
        QTest::newRow("empty: one padding block") << "" << recordKey << "OlfpYjfW/1l3q3JwPKME0w==";
        QTest::newRow("one full block") << "0123456789abcdef" << recordKey
                                        << "3YXRASJLZOcqqVuSHOoHMzpX6WI31v9Zd6tycDyjBNM=";
        QTest::newRow("UTF-8") << QString::fromUtf8("Grüße 日本") << recordKey << "VXmqKeRGA1vxbzbqcbebyg==";
        QTest::newRow("256-bit key") << "Hello, Kexora!"
                                     << "0123456789abcdef0123456789ABCDEF"
                                     << "eYZzGTsytGEHFb7Q02m97A==";
    }
    void matchesStandardAesEcb()
    {
        QFETCH(QString, plain);
        QFETCH(QString, key);
        QFETCH(QString, cipher);
        QCOMPARE(QtAESHandler::encryptECB(plain, key), cipher);
        QCOMPARE(QtAESHandler::decryptECB(cipher, key), plain);
    }

    void failuresGiveEmptyText_data()
    {
        QTest::addColumn<QString>("cipher");
        QTest::addColumn<QString>("key");
        QTest::newRow("other key") << "6fxcxlaO6G3ToN3LiiLPcQ=="
                                   << "k7Tq3Wz9Lm2Rv6Xq";
        QTest::newRow("last block altered") << "3YXRASJLZOcqqVuSHOoHMzpX6WI31v9Zd6tycDyjBNA=" << recordKey;
        QTest::newRow("not Base64") << "this is no cipher text" << recordKey;
        QTest::newRow("not whole blocks") << "6fxcxlaO6G3ToN3L" << recordKey;
        QTest::newRow("empty") << "" << recordKey;
        QTest::newRow("key of 15 characters") << "6fxcxlaO6G3ToN3LiiLPcQ=="
                                              << "k7Tq3Wz9Lm2Rv6X";
        // Decrypts with valid padding, but to bytes that are no UTF-8 text (0xff 0xfe "abc").
        QTest::newRow("not UTF-8") << "/8H3N/6Twu8tx9VwsAbFzA==" << recordKey;
    }
    void failuresGiveEmptyText()
    {
        QFETCH(QString, cipher);
        QFETCH(QString, key);
        QCOMPARE(QtAESHandler::decryptECB(cipher, key), QString());
    }

    void badKeyEncryptsNothing()
    {
        QVERIFY(QtAESHandler::encryptECB("text", "short").isEmpty());
        QVERIFY(QtAESHandler::encryptECB("text", QString()).isEmpty());
    }

    void libraryKeyDecryption()
    {
        QVERIFY(QtAESHandler::decryptECB("6fxcxlaO6G3ToN3LiiLPcQ==").isEmpty());
        QtAESHandler::setLibraryKey(recordKey);
        QCOMPARE(QtAESHandler::decryptECB("6fxcxlaO6G3ToN3LiiLPcQ=="), QString("Hello, Kexora!"));
    }
};

KX_TEST(TestQtAESHandler)
#include "tst_qtaeshandler.moc"
