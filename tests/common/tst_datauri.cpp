/*
 * Checks how Utilities turns data URIs into image bytes and into text. The image rows pair a URI
 * with the expected bytes in hex, and a PNG made by Qt goes through base64 and back into a real
 * image loader. The text rows show the other helper at work: it cuts off a prefix it recognizes
 * and leaves the payload encoded.
 */
#include "kxtestenv.h"

#include "common/utilities.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

// Expected bytes come from an independent decoder: Python's urllib.request.urlopen("data:...").
class TestDataUri : public QObject
{
    Q_OBJECT
private slots:
    void imageBytes_data()
    {
        QTest::addColumn<QString>("uri");
        // Hex keeps the binary results readable when a row fails. It must be lower case, because
        // toHex() writes lower-case digits.
        QTest::addColumn<QByteArray>("hex");

        const QByteArray png = "89504e470d0a1a0a0000000d4948445200000001";
        const QByteArray svg = "3c73766720786d6c6e733d27687474703a2f2f7777772e77332e6f72672f3230"
                               "30302f737667273e3c746578743ec3a93c2f746578743e3c2f7376673e";
        const QString pngBase64 = "iVBORw0KGgoAAAANSUhEUgAAAAE=";

        QTest::newRow("png base64") << "data:image/png;base64," + pngBase64 << png;
        QTest::newRow("png base64 with line breaks")
            << "data:image/png;base64,iVBORw0KGgo\nAAAANSUhE\r\nUgAAAAE=" << png;
        QTest::newRow("svg charset=utf8 percent-encoded")
            << "data:image/svg+xml;charset=utf8,%3Csvg%20xmlns%3D%27http%3A%2F%2Fwww.w3.org%2F2000"
               "%2Fsvg%27%3E%3Ctext%3E%C3%A9%3C%2Ftext%3E%3C%2Fsvg%3E"
            << svg;
        QTest::newRow("svg charset=utf8; base64")
            << "data:image/svg+xml;charset=utf8;base64,PHN2ZyB4bWxucz0naHR0cDovL3d3dy53My5vcmcvMjAw"
               "MC9zdmcnPjx0ZXh0PsOpPC90ZXh0Pjwvc3ZnPg=="
            << svg;
        // %41 becomes 41, and %E9 must stay the single byte e9. That byte is neither US-ASCII nor
        // complete UTF-8, so a detour through text would change it.
        QTest::newRow("US-ASCII keeps bytes") << "data:image/png;charset=US-ASCII,%41%E9" << QByteArray("41e9");
        // Standard forms outside the old prefix list.
        QTest::newRow("svg without parameters") << "data:image/svg+xml,%3Csvg%3E%C3%A9" << QByteArray("3c7376673ec3a9");
        QTest::newRow("other media type") << "data:image/avif;base64,AAECAwT/" << QByteArray("0001020304ff");
        QTest::newRow("charset=utf-8 then base64") << "data:image/png;charset=utf-8;base64," + pngBase64 << png;
        QTest::newRow("other parameter first") << "data:image/png;name=a.png;base64," + pngBase64 << png;
        QTest::newRow("no media type") << "data:;base64,SGk=" << QByteArray("4869");
        // The payload is everything after the comma, and characters that are not percent-encoded,
        // such as < and >, pass through unchanged.
        QTest::newRow("svg with bare utf8 parameter") << "data:image/svg+xml;utf8,<svg>" << QByteArray("3c7376673e");
        // Not decodable.
        QTest::newRow("empty") << "" << QByteArray();
        // Without a comma there is no data part, so the result is empty bytes and not the header
        // text.
        QTest::newRow("data URI without data part") << "data:image/png;base64" << QByteArray();
        QTest::newRow("empty base64 data") << "data:image/png;base64," << QByteArray();
        // A text that is no data URI: percent-decoded without its first character.
        QTest::newRow("no data URI") << "x%41B%20c"
                                     << QByteArray("414220"
                                                   "63");
    }
    void imageBytes()
    {
        QFETCH(QString, uri);
        QFETCH(QByteArray, hex);
        QCOMPARE(Utilities::getImageFromDataURIScheme(uri).toHex(), hex);
    }

    void decodedPngLoads()
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The buffer is not opened here: Qt's image writer opens a closed device for writing by
        // itself.
        QVERIFY(image.save(&buffer, "PNG"));
        const QString uri = "data:image/png;base64," + QString::fromLatin1(bytes.toBase64());
        QImage decoded;
        QVERIFY(decoded.loadFromData(Utilities::getImageFromDataURIScheme(uri)));
        // PNG is lossless, so one pixel can be compared exactly, alpha included.
        QCOMPARE(decoded.pixel(2, 2), QColor(Qt::magenta).rgba());
    }

    void textPrefixesAreStrippedWithoutDecoding_data()
    {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "data:,Hello%20World"
                               << "Hello%20World";
        QTest::newRow("text/plain charset") << "data:text/plain,charset=utf8,a%20b"
                                            << "a%20b";
        // The base64 payload comes back as it stands, still encoded.
        QTest::newRow("html base64") << "data:text/html,base64,PGI+"
                                     << "PGI+";
        // With a semicolon before base64 the prefix is not one that is stripped, so the whole URI
        // comes back.
        QTest::newRow("unknown") << "data:text/plain;base64,SGk="
                                 << "data:text/plain;base64,SGk=";
        QTest::newRow("empty") << ""
                               << "";
    }
    void textPrefixesAreStrippedWithoutDecoding()
    {
        QFETCH(QString, uri);
        // QTEST fetches the expected value from the column "text" itself, which is why only uri is
        // fetched above.
        QTEST(Utilities::getTextFromDataURIScheme(uri), "text");
    }
};

KX_TEST(TestDataUri)
#include "tst_datauri.moc"
