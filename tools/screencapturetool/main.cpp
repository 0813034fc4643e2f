// The screen-capture tool of the key editor: the user drags a rectangle over a picture of the
// screen; the region, fitted to the key's size and shaped as asked, goes to the clipboard (text
// "kexora_screenshot", the PNG in "imageByteArrayData") and, because an X11 clipboard goes with
// the process that owns it, also to standard output: the marker line, then the PNG in Base64.
// With "-output <file>" the picture is written to that file instead (atomically; the touch-strip
// settings take it from there). Escape or a right click ends without a picture (exit code 1).
// "-region x,y,w,h" or KEXORA_CAPTURE_REGION="x,y,w,h" selects a region without asking (scripts
// and tests); a region that is not four whole numbers, starts left of or above the screen, is
// empty or lies off the screen ends with what is wrong on standard error (exit code 2).

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QTextStream>
#include <QWidget>

#include <cstdio>

namespace {

struct Options
{
    QSize target{80, 80};
    bool roundRect = false;
    bool keepAspect = false;
    bool ellipse = false;
    QString output;
    QString region;
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        const QString &name = arguments.at(i);
        const QString &value = arguments.at(i + 1);
        if (name == QLatin1String("-targetQSize")) {
            const QStringList parts = value.split(QLatin1Char(','));
            if (parts.size() == 2 && parts.at(0).toInt() > 0 && parts.at(1).toInt() > 0)
                options.target = QSize(parts.at(0).toInt(), parts.at(1).toInt());
        } else if (name == QLatin1String("-isRoundRect")) {
            options.roundRect = value == QLatin1String("true");
        } else if (name == QLatin1String("-isKXScale")) {
            options.keepAspect = value == QLatin1String("true");
        } else if (name == QLatin1String("-isEllipse")) {
            options.ellipse = value == QLatin1String("true");
        } else if (name == QLatin1String("-output")) {
            options.output = value;
        } else if (name == QLatin1String("-region")) {
            options.region = value;
        }
    }
    return options;
}

// "x,y,width,height" in screen pixels: four whole numbers, the place from 0,0 and the width and
// height at least 1. Anything else is refused with what is wrong with it, so a mistyped region
// never captures the whole screen.
bool parseRegion(const QString &text, QRect *area, QString *error)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) {
        *error = QStringLiteral("the region \"%1\" has %2 parts; it takes four whole numbers x,y,width,height")
                     .arg(text)
                     .arg(parts.size());
        return false;
    }
    static const QStringList names{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                                   QStringLiteral("height")};
    static const QRegularExpression whole(QStringLiteral("^-?[0-9]{1,9}$"));
    QList<int> numbers;
    for (int i = 0; i < 4; ++i) {
        const QString part = parts.at(i).trimmed();
        if (!whole.match(part).hasMatch()) {
            *error = QStringLiteral("the region \"%1\" gives its %2 as \"%3\", which is not a whole number")
                         .arg(text, names.at(i), part);
            return false;
        }
        numbers.append(part.toInt());
    }
    for (int i = 0; i < 2; ++i) {
        if (numbers.at(i) < 0) {
            *error = QStringLiteral("the region \"%1\" starts at %2 %3: the screen's places count from 0,0 at its "
                                    "top left corner")
                         .arg(text, names.at(i))
                         .arg(numbers.at(i));
            return false;
        }
    }
    for (int i = 2; i < 4; ++i) {
        if (numbers.at(i) < 1) {
            *error = QStringLiteral("the region \"%1\" is empty: its %2 is %3, and must be at least 1")
                         .arg(text, names.at(i))
                         .arg(numbers.at(i));
            return false;
        }
    }
    *area = QRect(numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3));
    return true;
}

QImage shape(const QImage &region, const Options &options)
{
    const QImage fitted = region.scaled(options.target,
                                        options.keepAspect ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    if (!options.roundRect && !options.ellipse)
        return fitted;
    QImage result(fitted.size(), QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    const QRectF area(QPointF(0, 0), QSizeF(fitted.size()));
    if (options.ellipse) {
        clip.addEllipse(area);
    } else {
        const qreal radius = qMin(area.width(), area.height()) * 2 / 9;
        clip.addRoundedRect(area, radius, radius);
    }
    painter.setClipPath(clip);
    painter.drawImage(0, 0, fitted);
    return result;
}

int handOver(const QImage &picture, const Options &options)
{
    if (!options.output.isEmpty()) {
        QSaveFile file(options.output);
        if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
            return 2;
        return 0;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    auto *mime = new QMimeData;
    mime->setText(QStringLiteral("kexora_screenshot"));
    mime->setData(QStringLiteral("imageByteArrayData"), png);
    QGuiApplication::clipboard()->setMimeData(mime);
    const QByteArray out = QByteArrayLiteral("kexora_screenshot\n") + png.toBase64() + '\n';
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    return 0;
}

class RegionPicker : public QWidget
{
public:
    RegionPicker(const QImage &screen, const Options &options)
        : screen(screen)
        , options(options)
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(rect(), screen);
        painter.fillRect(rect(), QColor(0, 0, 0, 110));
        const QRect area = QRect(start, end).normalized();
        if (!area.isEmpty()) {
            painter.drawImage(area, screen, area);
            painter.setPen(QPen(QColor(0, 174, 255), 1));
            painter.drawRect(area);
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::RightButton) {
            QApplication::exit(1);
            return;
        }
        start = end = event->position().toPoint();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        end = event->position().toPoint();
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const QRect area = QRect(start, event->position().toPoint()).normalized();
        if (area.width() < 2 || area.height() < 2)
            return;
        hide();
        QApplication::exit(handOver(shape(screen.copy(area), options), options));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            QApplication::exit(1);
    }

private:
    QImage screen;
    Options options;
    QPoint start;
    QPoint end;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const Options options = parse(app.arguments());
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 2;
    const QImage grab = screen->grabWindow(0).toImage();
    const QString preset = options.region.isEmpty() ? qEnvironmentVariable("KEXORA_CAPTURE_REGION") : options.region;
    if (!preset.isEmpty()) {
        QRect area;
        QString error;
        if (parseRegion(preset, &area, &error) && !area.intersects(grab.rect()))
            error = QStringLiteral("the region \"%1\" lies outside the screen (%2 x %3)")
                        .arg(preset)
                        .arg(grab.width())
                        .arg(grab.height());
        if (!error.isEmpty()) {
            std::fprintf(stderr, "ScreenCaptureTool: %s\n", qPrintable(error));
            return 2;
        }
        const QImage region = grab.copy(area);
        return region.isNull() ? 2 : handOver(shape(region, options), options);
    }
    RegionPicker picker(grab, options);
    picker.setGeometry(screen->geometry());
    picker.show();
    return app.exec();
}
