// Black-box run under xvfb on a private display: the real program, a throw-away home.
#include "blackbox.h"
#include "kxpluginoffer.h"
#include "x11testwindow.h"

#include "kxlibrary/kxx11input.h"

#include <QPainter>
#include <QSettings>

#include <cmath>

// A purchased plugin comes from a local stand-in of the maker's service, asked for by a link of
// the store page (a second start with the address), from a server that serves byte ranges and
// from one that does not. Seen on the screen and done with the pointer, as a person does: the
// tool bar's download button turns up with its ring partly filled, a click on it lists the
// download with its bar and its cancel button, the cancel stops the transfer, takes the row away
// and empties the ring, and the button goes once the list closes empty.

namespace {

// The download button as drawn: a 28-pixel circle whose 2-pixel ring is light grey, and blue
// over the part that has arrived (clockwise from 12 o'clock).
struct Ring
{
    QPoint centre;
    int blue = 0; // samples of the ring, of kRingSamples
};
constexpr int kRingSamples = 48;

bool greyRing(QRgb c)
{
    return qRed(c) >= 140 && qAbs(qRed(c) - qGreen(c)) < 20 && qAbs(qRed(c) - qBlue(c)) < 20;
}
bool blueRing(QRgb c)
{
    return qBlue(c) >= 150 && qRed(c) <= 70 && qGreen(c) >= 70 && qGreen(c) <= 160;
}

// The ring in the band of the screen, if one is there.
std::optional<Ring> findRing(const QImage &screen, const QRect &band)
{
    const QRect inside = band.intersected(screen.rect().adjusted(0, 0, -28, -28));
    for (int top = inside.top(); top <= inside.bottom(); ++top) {
        for (int left = inside.left(); left <= inside.right(); ++left) {
            Ring ring;
            ring.centre = QPoint(left + 14, top + 14);
            bool whole = true;
            for (int i = 0; i < kRingSamples && whole; ++i) {
                const double angle = 2 * M_PI * i / kRingSamples - M_PI / 2;
                const QRgb c = screen.pixel(int(std::floor(left + 14 + 13 * std::cos(angle))),
                                            int(std::floor(top + 14 + 13 * std::sin(angle))));
                ring.blue += blueRing(c) ? 1 : 0;
                whole = blueRing(c) || greyRing(c);
            }
            if (whole)
                return ring;
        }
    }
    return std::nullopt;
}

// Where the picture shows on the screen within the area, drawn on a plain colour.
QList<QRect> findPicture(const QImage &screen, const QString &file, const QColor &ground, const QRect &area)
{
    QImage picture(QImage(file).size(), QImage::Format_RGB32);
    picture.fill(ground);
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, QImage(file));
    }
    QList<QRect> found;
    const QRect inside = area.intersected(screen.rect().adjusted(0, 0, -picture.width(), -picture.height()));
    for (int top = inside.top(); top <= inside.bottom(); ++top) {
        for (int left = inside.left(); left <= inside.right(); ++left) {
            bool same = true;
            for (int y = 0; y < picture.height() && same; ++y) {
                for (int x = 0; x < picture.width() && same; ++x) {
                    const QRgb a = screen.pixel(left + x, top + y);
                    const QRgb b = picture.pixel(x, y);
                    same = qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8
                           && qAbs(qBlue(a) - qBlue(b)) <= 8;
                }
            }
            if (same)
                found << QRect(QPoint(left, top), picture.size());
        }
    }
    return found;
}

// How far the download list reaches down its left margin, in pixels: it opens under the button
// (420 pixels wide, centred on it) and grows by a row's height for every row.
int listReach(const QImage &screen, const Ring &ring)
{
    const int x = ring.centre.x() - 205;
    int y = ring.centre.y() + 55;
    const int top = y;
    while (y < screen.height() && x >= 0) {
        const QRgb c = screen.pixel(x, y);
        if (qAbs(qRed(c) - 60) > 3 || qAbs(qGreen(c) - 60) > 3 || qAbs(qBlue(c) - 60) > 3)
            break;
        ++y;
    }
    return y - top;
}

void click(const QPoint &at)
{
    KXX11Input::movePointer(at.x(), at.y());
    KXX11Input::sendButton(1, true);
    KXX11Input::sendButton(1, false);
}

// The program's main window on the screen (its largest top-level window).
QRect mainWindow(const BlackBox::Run &run)
{
    QRect largest;
    for (const X11TestWindow::Shown &shown : X11TestWindow::shownWindowsOf(long(run.pid()))) {
        const QRect place = X11TestWindow::geometry(shown.window);
        if (!shown.dialog && place.width() * place.height() > largest.width() * largest.height())
            largest = place;
    }
    return largest;
}

} // namespace

class TestPurchasedDownloads : public QObject
{
    Q_OBJECT

private slots:
    void aDownloadShowsItsButtonAndItsRowUntilCancelled_data()
    {
        QTest::addColumn<QByteArray>("acceptRanges");
        QTest::newRow("byte ranges") << QByteArray("bytes");
        QTest::newRow("one request") << QByteArray("none");
    }
    void aDownloadShowsItsButtonAndItsRowUntilCancelled()
    {
        QFETCH(QByteArray, acceptRanges);
        QVERIFY(X11TestWindow::displayAvailable());
        QVERIFY(KXX11Input::isAvailable());

        BlackBox::Home home;
        // The first start's question would come up at a moment of its own, over the clicks.
        home.answerUsageQuestion();
        KXServiceStandIn service;
        QSettings(home.settingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("AccountService/BaseUrl"), service.baseUrl());
        KXServiceStandIn::File file;
        file.acceptRanges = acceptRanges;
        // The transfer comes in part and then waits, alive, for as long as the test looks.
        file.holdAfter = 3000;
        const QString plugin = KXTest::offerPicturesPlugin(service, home.path(), 20000, file);
        QVERIFY(!plugin.isEmpty());

        BlackBox::Run run(home);
        QVERIFY(run.startAndWait());
        QRect window;
        QVERIFY(KXTest::waitFor([&] { return !(window = mainWindow(run)).isEmpty(); }));
        // The tool bars' row along the top of the window.
        const QRect toolBars(window.left(), window.top(), window.width(), 60);
        QVERIFY(!findRing(X11TestWindow::screen(), toolBars));

        BlackBox::Run link(home, QString(), {QStringLiteral("kexora://x?event=getKexoraPlugin&token=tk&productID=9")});
        QVERIFY(link.start() && link.waitForExit(60000));
        QVERIFY2(run.waitForLog(QStringLiteral("startDownload getKexoraPlugin 9")), qPrintable(run.log().right(2000)));

        std::optional<Ring> ring;
        QVERIFY2(KXTest::waitFor([&] { return (ring = findRing(X11TestWindow::screen(), toolBars)).has_value(); }),
                 "the download button does not show");
        // Some of the file has arrived, not all of it.
        QVERIFY2(ring->blue > 0 && ring->blue < kRingSamples, qPrintable(QString::number(ring->blue)));
        const QRegularExpression transfer(QStringLiteral("\\.kxplugin\\.tmp"));
        QVERIFY(!home.find(QString(), transfer).isEmpty());

        // The list opens under the button, with one row and its cancel button.
        click(ring->centre);
        const QString cancelPicture = BlackBox::sourcePath(
            QStringLiteral("resources/images/cancel_close_delete_icon_969696.png"));
        const QRect list(ring->centre.x() - 220, ring->centre.y(), 440, 400);
        QList<QRect> cancels;
        QVERIFY2(KXTest::waitFor([&] {
                     cancels = findPicture(X11TestWindow::screen(), cancelPicture, QColor(60, 60, 60), list);
                     return !cancels.isEmpty();
                 }),
                 "the list shows no download");
        QCOMPARE(cancels.size(), 1);
        const int withRow = listReach(X11TestWindow::screen(), *ring);
        QVERIFY2(withRow > 60, qPrintable(QString::number(withRow)));

        // The row goes, and the list is a row's height shorter.
        click(cancels.first().center());
        QVERIFY2(KXTest::waitFor([&] { return listReach(X11TestWindow::screen(), *ring) == withRow - 40; }),
                 qPrintable(QString::number(listReach(X11TestWindow::screen(), *ring))));
        QVERIFY2(KXTest::waitFor([&] { return home.find(QString(), transfer).isEmpty(); }),
                 qPrintable(home.find(QString(), transfer).join(QLatin1Char(' '))));
        // The button stays while its list is open, and no longer counts the cancelled download.
        QVERIFY(KXTest::waitFor([&] {
            const std::optional<Ring> now = findRing(X11TestWindow::screen(), toolBars);
            return now && now->blue == 0;
        }));

        // Turning to the bell beside it closes the empty list, and the button goes with it.
        click(ring->centre + QPoint(35, 0));
        QVERIFY2(KXTest::waitFor([&] { return !findRing(X11TestWindow::screen(), toolBars); }),
                 "the download button stays");
        QVERIFY(!QFileInfo::exists(home.data(QStringLiteral("plugins/") + plugin)));
    }
};

KX_TEST(TestPurchasedDownloads)
#include "tst_purchaseddownloads.moc"
