// kxartwork: renders the artwork's SVG sources into the pictures the application ships.
// It reads a job list, one picture per line: <svg file> TAB <output file> TAB <width> TAB <height>.
// A ".jpg" output is flattened onto black (JPEG has no alpha); every other output is a PNG.
// tools/artwork/generate.py writes the sources and the list, then runs this program.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Text in the sources needs fonts, which need a GUI application, but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kxartwork <job list>\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "kxartwork: cannot read %s\n", argv[1]);
        return 2;
    }
    int failures = 0;
    int written = 0;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty())
            continue;
        const QStringList job = line.split(QLatin1Char('\t'));
        const int width = job.value(2).toInt();
        const int height = job.value(3).toInt();
        if (job.size() != 4 || width <= 0 || height <= 0) {
            std::fprintf(stderr, "kxartwork: bad job line: %s\n", qPrintable(line));
            ++failures;
            continue;
        }
        QSvgRenderer renderer(job.at(0));
        if (!renderer.isValid()) {
            std::fprintf(stderr, "kxartwork: invalid SVG %s\n", qPrintable(job.at(0)));
            ++failures;
            continue;
        }
        const QString target = job.at(1);
        const bool jpeg = target.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        image.fill(jpeg ? Qt::black : Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            renderer.render(&painter, QRectF(0, 0, width, height));
        }
        QDir().mkpath(QFileInfo(target).absolutePath());
        const bool ok = jpeg ? image.convertToFormat(QImage::Format_RGB32).save(target, "JPG", 92)
                             : image.save(target, "PNG");
        if (!ok) {
            std::fprintf(stderr, "kxartwork: cannot write %s\n", qPrintable(target));
            ++failures;
            continue;
        }
        ++written;
    }
    std::printf("kxartwork: %d written, %d failed\n", written, failures);
    return failures == 0 ? 0 : 1;
}
