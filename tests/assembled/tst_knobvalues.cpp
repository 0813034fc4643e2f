#include "assembledwindow.h"

#include "cell/kxactioncanvaslabel.h"
#include "kxlibrary/kxplatformrecorder.h"

#include <QTransform>

// What the volume knob of a keypad with knob screens shows: its value and bar when the sound
// server answers, a clear unknown mark (not a bare "%") and no bar when none answers; the value
// beside the knob's picture, clear of it.

namespace {

const QString kModel = QStringLiteral("Golval80EPro");
const QString kSerial = QStringLiteral("KNOB0001");

// The bright pixels of a part of a picture.
int brightIn(const QImage &image, const QRect &part)
{
    int bright = 0;
    for (int y = part.top(); y <= part.bottom() && y < image.height(); ++y) {
        for (int x = part.left(); x <= part.right() && x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 170)
                ++bright;
        }
    }
    return bright;
}

// Where the volume's mark and bar stand on the knob's picture: in a column of their own at the
// right.
const QRect kMarkPlace(158, 52, 14, 25);
const QRect kBarFill(122, 84, 10, 3);

// The rows of a knob's picture where its value is written.
constexpr int kValueTop = 45;
constexpr int kValueBottom = 80;

// How far the value's text stands right of the picture: the text is the run of bright columns
// (in the rows of the value) that ends nearest the right edge, its letters less than three
// columns apart; the picture's right edge is its rightmost pixel above those rows (where only
// the picture is), told from the picture's background (its corner).
int clearance(const QImage &image)
{
    const QColor corner = image.pixelColor(0, 0);
    const auto differs = [&corner](const QColor &colour) {
        return std::abs(colour.red() - corner.red()) > 24 || std::abs(colour.green() - corner.green()) > 24
               || std::abs(colour.blue() - corner.blue()) > 24;
    };
    int pictureRight = -1;
    for (int y = 0; y < kValueTop; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (differs(image.pixelColor(x, y)))
                pictureRight = qMax(pictureRight, x);
        }
    }
    const auto bright = [&image](int x) {
        for (int y = kValueTop; y <= kValueBottom; ++y) {
            if (qGray(image.pixel(x, y)) > 170)
                return true;
        }
        return false;
    };
    int x = image.width() - 1;
    while (x >= 0 && !bright(x))
        --x;
    int valueLeft = x;
    for (int gap = 0; x >= 0 && gap < 3; --x) {
        if (bright(x)) {
            valueLeft = x;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return valueLeft - pictureRight;
}

} // namespace

class TestKnobValues : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        Assembled::prepare();
        KXPlatformRecorder::start();
    }
    void cleanup() { KXPlatformRecorder::stop(); }

    void theVolumeKnobShowsWhatIsKnown_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("known");
        // -1 is what the volume reads when no sound server answers.
        QTest::newRow("no sound server") << -1 << false;
        QTest::newRow("a volume of 40") << 40 << true;
    }
    void theVolumeKnobShowsWhatIsKnown()
    {
        QFETCH(int, level);
        QFETCH(bool, known);
        KXPlatformRecorder::setLoudspeakerVolume(level);
        const auto pads = Assembled::addKeypads(kModel + QLatin1Char(':') + kSerial);
        Assembled::Window window;
        KXDeviceDisplayWidget *view = window.waitForKeypad(kModel, kSerial);
        QVERIFY(view);
        KXActionCanvasLabel *volume = nullptr;
        QTRY_VERIFY([&] {
            for (KXActionCanvasLabel *cell : view->getActionCanvasLabelList()) {
                const int operation =
                    cell->record().getSettings().value(QStringLiteral("actionIdx")).toVariant().toInt();
                if (cell->record().getController() == QLatin1String("Knob")
                    && cell->record().getActionUUID() == QLatin1String("com.brenwick.kexora.system.multimedia")
                    && (operation == 0 || operation == 18))
                    volume = cell;
            }
            return volume != nullptr;
        }());
        QTRY_VERIFY(!volume->pixmap().isNull());
        // The replica and the keypad show the same: unknown, the mark right of the knob's
        // picture and no bar, since nothing is known to fill it with; known, the bar.
        QTRY_VERIFY(!pads.first()->keyImage(volume->record().getLocation()).isNull());
        // This keypad takes its pictures upside down.
        const QImage onKeypad =
            pads.first()->keyImage(volume->record().getLocation()).transformed(QTransform().rotate(180));
        for (const QImage &shown : {volume->pixmap().toImage(), onKeypad}) {
            QCOMPARE(shown.size(), QSize(176, 112));
            // The value is written beside the picture, never over it.
            QVERIFY2(clearance(shown) >= 3,
                     qPrintable(QStringLiteral("the value stands %1 px clear").arg(clearance(shown))));
            if (!known)
                QVERIFY2(brightIn(shown, kMarkPlace) >= 6, "no mark of an unknown volume");
            QCOMPARE(brightIn(shown, kBarFill) > 0, known);
        }
    }
};

KX_TEST(TestKnobValues)
#include "tst_knobvalues.moc"
