#include "kxtestenv.h"

#include "imagecelltesthelpers.h"
#include "kxservicestandin.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTest>

using namespace ImagesTest;

namespace {

QByteArray png(const QSize &size, QColor colour)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solidPicture(size.width(), size.height(), colour).save(&buffer, "PNG");
    return bytes;
}

// If the "ico" format cannot be written, the returned array stays empty; twoPictureIco() catches
// that by its length check.
QByteArray singleIco(const QSize &size, QColor colour)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    writer.write(solidPicture(size.width(), size.height(), colour));
    return bytes;
}

// An icon file with two pictures, the small one first, built from two one-picture files.
QByteArray twoPictureIco()
{
    const QByteArray small = singleIco(QSize(16, 16), Qt::red);
    const QByteArray large = singleIco(QSize(48, 48), Qt::blue);
    // An icon file starts with a 6 byte header and one 16 byte entry per picture, so anything
    // under 22 bytes is incomplete. The empty result then fails the picture count check in the
    // favicon test.
    if (small.size() < 22 || large.size() < 22)
        return QByteArray();
    // Values are little-endian. Each byte goes through quint8 first, because a negative char would
    // otherwise spread its sign over the higher bytes.
    auto readU32 = [](const QByteArray &data, int at) {
        return quint32(quint8(data[at])) | quint32(quint8(data[at + 1])) << 8 | quint32(quint8(data[at + 2])) << 16
               | quint32(quint8(data[at + 3])) << 24;
    };
    auto writeU32 = [](QByteArray &data, int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            data[at + i] = char((value >> (8 * i)) & 0xff);
    };
    // The data offset sits 12 bytes into the entry, which is 6 + 12 = 18 in the file. With a
    // single picture, everything from that offset to the end is its data.
    const QByteArray smallData = small.mid(int(readU32(small, 18)));
    const QByteArray largeData = large.mid(int(readU32(large, 18)));
    QByteArray out = small.left(6);
    // The picture count is a two byte little-endian number at offset 4; its high byte is already
    // 0.
    out[4] = 2;
    QByteArray first = small.mid(6, 16);
    QByteArray second = large.mid(6, 16);
    // Two entries move the data to 6 + 32 = 38. The second picture follows the first: with 1000
    // bytes of small data its offset would be 1038. Only the offsets change; sizes and dimensions
    // in the entries stay valid.
    writeU32(first, 12, quint32(6 + 32));
    writeU32(second, 12, quint32(6 + 32 + smallData.size()));
    out += first + second + smallData + largeData;
    return out;
}

// The given markup lands inside the head after the title; an empty string gives a page without any
// icon link.
QByteArray page(const QString &head)
{
    return QStringLiteral("<!DOCTYPE html><html><head><title>t</title>%1</head><body>x</body></html>")
        .arg(head)
        .toUtf8();
}

} // namespace

class TestWebIcons : public QObject
{
    Q_OBJECT

    std::unique_ptr<KXServiceStandIn> site;

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(site->port()); }

private slots:
    void init()
    {
        KXTest::resetUserData();
        QVERIFY(CellTest::installFixtureProfile());
        site = std::make_unique<KXServiceStandIn>();
        // The timeout row of failures() sets 300 on the class, and without this reset the value
        // would carry over into later tests.
        KXActionPropertyInspectorLabel::setWebIconTimeout(0);
    }

    void cleanup()
    {
        site.reset();
        KXProfileManager::release();
    }

    void linkKinds_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("iconPath");
        QTest::newRow("icon with type before href") << R"(<link rel="icon" type="image/png" href="/img/icon.png">)"
                                                    << "/img/icon.png";
        QTest::newRow("shortcut icon") << R"(<link rel="shortcut icon" href="/s.png">)"
                                       << "/s.png";
        QTest::newRow("touch icon with data attribute")
            << R"(<link data-rh="true" rel="apple-touch-icon" href="/touch.png">)"
            << "/touch.png";
        QTest::newRow("href first, single quotes, capitals") << R"(<LINK HREF='/caps.png' REL='Icon'>)"
                                                             << "/caps.png";
        // The page is served at "/", so the relative "rel.png" resolves to "/rel.png".
        QTest::newRow("relative without slash") << R"(<link rel="icon" href="rel.png">)"
                                                << "/rel.png";
        // HOST is a placeholder because Qt Test builds this table before init() runs, when no port
        // exists yet.
        QTest::newRow("absolute address") << R"(<link rel="icon" href="http://HOST/abs.png">)"
                                          << "/abs.png";
    }

    void linkKinds()
    {
        QFETCH(QString, head);
        QFETCH(QString, iconPath);
        head.replace("HOST", host());
        site->route("GET", "/", KXServiceStandIn::Reply::with(200, page(head), "text/html"));
        // No favicon is routed, so a link that is misread cannot be rescued by the fallback. The
        // odd 33 by 21 size identifies this picture and shows that it was stored unscaled.
        site->route("GET", iconPath, KXServiceStandIn::Reply::with(200, png(QSize(33, 21), Qt::green), "image/png"));
        CellOnPage cell("Xustor338V3", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(cell.cell.get());
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        well.tryToGetWebUrlIconUseLink(host());
        QVERIFY(stored.wait(KXTest::waitLimitMs));
        QCOMPARE(CellOnPage::stored(stored.first().first().toString()).size(), QSize(33, 21));
        // The name sent with the signal must also be the one written into the cell's state.
        QCOMPARE(cell.stateImage(), stored.first().first().toString());
    }

    void pageWithoutLinkFallsBackToTheLargestFavicon()
    {
        QByteArray ico = twoPictureIco();
        QBuffer icoBuffer(&ico);
        QImageReader check(&icoBuffer);
        // Checks the handmade file itself first, so that a broken icon is not mistaken for a wrong
        // choice of picture.
        QCOMPARE(check.imageCount(), 2);
        site->route("GET", "/", KXServiceStandIn::Reply::with(200, page(QString()), "text/html"));
        site->route("GET", "/favicon.ico", KXServiceStandIn::Reply::with(200, ico, "image/x-icon"));
        CellOnPage cell("Xustor338V3", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(cell.cell.get());
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        well.tryToGetWebUrlIconUseLink(host());
        QVERIFY(stored.wait(KXTest::waitLimitMs));
        // The 16 by 16 picture comes first in the file, so taking simply the first one would fail
        // here.
        QCOMPARE(CellOnPage::stored(stored.first().first().toString()).size(), QSize(48, 48));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("nothing served") << "none";
        QTest::newRow("answers never come") << "timeout";
        QTest::newRow("oversized reply") << "oversized";
        QTest::newRow("page that is no picture") << "text";
    }

    // When every attempt has failed, the key keeps its own picture.
    void failures()
    {
        QFETCH(QString, kind);
        if (kind == "timeout") {
            KXActionPropertyInspectorLabel::setWebIconTimeout(300);
            KXServiceStandIn::Reply hang;
            hang.hang = true;
            site->route("GET", "/*", hang);
        } else if (kind == "oversized") {
            // 3 << 20 is 3145728 bytes, or 3 MiB.
            site->route("GET", "/*", KXServiceStandIn::Reply::with(200, QByteArray(3 << 20, 'a'), "image/png"));
        } else if (kind == "text") {
            site->route("GET", "/", KXServiceStandIn::Reply::with(200, "plain words", "text/plain"));
        }
        CellOnPage cell("Xustor338V3", "Keypad");
        const QString custom = CellOnPage::imagesFolder() + QStringLiteral("/custom.png");
        QVERIFY(solidPicture(8, 8, Qt::red).save(custom));
        // The key gets a picture of its own before the fetch, so the checks below can tell an
        // untouched state from one that was cleared or replaced.
        KXActionCanvasLabelTestAccess::setRecordField(*cell.cell, &ActionData::States,
                                                      QJsonArray{QJsonObject{{"Image", "custom.png"}}});
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(cell.cell.get());
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        well.tryToGetWebUrlIconUseLink(host());
        // The chain (other scheme, favicon, a time-out of 300 ms each) is over.
        QTRY_VERIFY(!well.isFetchingWebIcon());
        // A store still waiting in the event queue would otherwise escape the zero count below.
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(QFileInfo::exists(custom));
        QCOMPARE(cell.stateImage(), QString("custom.png"));
        QCOMPARE(stored.count(), 0);
        site->releaseHanging();
    }

    void replyForAnEarlierCellIsDropped()
    {
        KXServiceStandIn::Reply slow = KXServiceStandIn::Reply::with(200, png(QSize(20, 20), Qt::red), "image/png");
        // The 400 ms delay keeps the reply outstanding while the label is moved to the second
        // cell. The picture itself is valid, so only the change of cell gives a reason to drop it.
        slow.delayMs = 400;
        site->route("GET", "/slow.png", slow);
        CellOnPage first("Xustor338V3", "Keypad");
        CellOnPage second("Xustor338V3", "Keypad");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(first.cell.get());
        QSignalSpy stored(&well, &KXActionPropertyInspectorLabel::sigCustomImageStored);
        well.tryToGetWebUrlIcon(QStringLiteral("http://%1/slow.png").arg(host()), QString(), false);
        well.setActionCanvasLabel(second.cell.get());
        QTRY_VERIFY(!well.isFetchingWebIcon());
        QVERIFY(KXTest::drainPostedEvents());
        QCOMPARE(stored.count(), 0);
        // Neither cell may change: the first is no longer attached, and the second never asked for
        // this picture.
        QCOMPARE(first.stateImage(), QString());
        QCOMPARE(second.stateImage(), QString());
    }

    void cellsWithoutWebIconsNeverFetch()
    {
        CellOnPage cell("Xustor338V3", "Keypad", "com.brenwick.kexora.multiactions.routine");
        KXActionPropertyInspectorLabel well;
        well.setActionCanvasLabel(cell.cell.get());
        well.tryToGetWebUrlIconUseLink(host());
        // Checked straight after the call, before events are processed, so a fetch that had begun
        // would still show as running.
        QVERIFY(!well.isFetchingWebIcon());
        QVERIFY(KXTest::drainPostedEvents());
        QVERIFY(site->requests().isEmpty());
    }
};

KX_TEST(TestWebIcons)
#include "tst_webicons.moc"
