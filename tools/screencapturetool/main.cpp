// ScreenCaptureTool: the screenshot picker of the touch-strip item settings. It shows the screen
// frozen under a dim veil; the user drags a rectangle and the covered part is written as a PNG
// file to the path given with -output, then the program ends with 0. Esc or an empty rectangle
// ends it with 1 and writes nothing.
//
// Arguments: -output <file> (required); -targetQSize <w>,<h> (the item's size: the rectangle
// keeps its proportions); -region <x>,<y>,<w>,<h> captures that rectangle without asking (for
// scripted use); -language, -softwareUUID, -isRoundRect, -isKXScale, -isEllipse are accepted
// for the caller's sake and change nothing here.
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QScreen>
#include <QStringList>
#include <QWidget>

#include <cstdio>

namespace {

QString argument(const QStringList &arguments, const QString &name)
{
    const int index = arguments.indexOf(name);
    return index >= 0 && index + 1 < arguments.size() ? arguments.at(index + 1) : QString();
}

QList<int> numbers(const QString &text)
{
    QList<int> values;
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok);
        if (!ok)
            return {};
        values.append(value);
    }
    return values;
}

bool save(const QPixmap &picture, const QString &path)
{
    if (picture.isNull())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return picture.toImage().save(&file, "PNG") && file.commit();
}

class Picker : public QWidget
{
public:
    Picker(const QPixmap &screen, const QSize &aspect, const QString &output)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
        , m_screen(screen)
        , m_aspect(aspect)
        , m_output(output)
    {
        setCursor(Qt::CrossCursor);
        setAttribute(Qt::WA_DeleteOnClose, false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawPixmap(rect(), m_screen);
        painter.fillRect(rect(), QColor(0, 0, 0, 110));
        if (!m_selection.isEmpty()) {
            painter.drawPixmap(m_selection, m_screen, scaled(m_selection));
            painter.setPen(QPen(QColor(0, 170, 255), 2));
            painter.drawRect(m_selection);
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        m_start = event->position().toPoint();
        m_selection = QRect();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        QPoint end = event->position().toPoint();
        if (m_aspect.isValid() && m_aspect.width() > 0) {
            // The rectangle keeps the item's proportions, following the longer drag.
            const int width = end.x() - m_start.x();
            const int height = width * m_aspect.height() / m_aspect.width();
            end.setY(m_start.y() + (end.y() >= m_start.y() ? qAbs(height) : -qAbs(height)));
        }
        m_selection = QRect(m_start, end).normalized();
        update();
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (m_selection.width() < 2 || m_selection.height() < 2) {
            m_selection = QRect();
            update();
            return;
        }
        QApplication::exit(save(m_screen.copy(scaled(m_selection)), m_output) ? 0 : 1);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            QApplication::exit(1);
    }

private:
    // The widget rectangle in the grabbed picture's pixels.
    QRect scaled(const QRect &area) const
    {
        const qreal ratio = width() > 0 ? qreal(m_screen.width()) / width() : 1.0;
        return QRect(qRound(area.x() * ratio), qRound(area.y() * ratio), qRound(area.width() * ratio),
                     qRound(area.height() * ratio));
    }

    QPixmap m_screen;
    QSize m_aspect;
    QString m_output;
    QPoint m_start;
    QRect m_selection;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString output = argument(arguments, QStringLiteral("-output"));
    if (output.isEmpty()) {
        std::fprintf(stderr, "ScreenCaptureTool: -output <file> is required\n");
        return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        std::fprintf(stderr, "ScreenCaptureTool: no screen\n");
        return 1;
    }
    const QPixmap grabbed = screen->grabWindow(0);

    const QList<int> region = numbers(argument(arguments, QStringLiteral("-region")));
    if (region.size() == 4)
        return save(grabbed.copy(region.at(0), region.at(1), region.at(2), region.at(3)), output) ? 0 : 1;

    const QList<int> target = numbers(argument(arguments, QStringLiteral("-targetQSize")));
    const QSize aspect = target.size() == 2 ? QSize(target.at(0), target.at(1)) : QSize();
    Picker picker(grabbed, aspect, output);
    picker.setGeometry(screen->geometry());
    picker.showFullScreen();
    picker.activateWindow();
    return application.exec();
}
