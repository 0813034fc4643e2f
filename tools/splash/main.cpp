// The splash screen shown while the application builds its main window. It is started by the
// application with six arguments (image, "1"/"0" for drawing the texts, product name, version
// line, centre text, and one unused) and ends when the application closes or kills it, or when
// the application itself ends; the application gives its process id in KEXORA_SPLASH_PARENT.
#include <QApplication>
#include <QFileInfo>
#include <QMovie>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

class SplashWindow : public QWidget
{
public:
    SplashWindow(const QString &image, bool drawText, const QString &name, const QString &version,
                 const QString &centreText)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen)
        , m_drawText(drawText)
        , m_name(name)
        , m_version(version)
        , m_centreText(centreText)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        QSize size(480, 300);
        if (!image.isEmpty() && QFileInfo::exists(image)) {
            m_movie = new QMovie(image, QByteArray(), this);
            if (m_movie->isValid()) {
                connect(m_movie, &QMovie::frameChanged, this, [this] { update(); });
                m_movie->start();
                if (!m_movie->currentPixmap().isNull())
                    size = m_movie->currentPixmap().size();
            } else {
                delete m_movie;
                m_movie = nullptr;
                m_picture.load(image);
                if (!m_picture.isNull())
                    size = m_picture.size();
            }
        }
        // Without a picture there is nothing else to see: the texts are drawn whatever the switch.
        if (!m_movie && m_picture.isNull())
            m_drawText = true;
        resize(size);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_movie)
            painter.drawPixmap(rect(), m_movie->currentPixmap());
        else if (!m_picture.isNull())
            painter.drawPixmap(rect(), m_picture);
        else
            painter.fillRect(rect(), QColor(32, 34, 40));
        if (!m_drawText)
            return;
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(22);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignLeft | Qt::AlignTop, m_name);
        font.setPixelSize(16);
        font.setBold(false);
        painter.setFont(font);
        painter.drawText(rect(), Qt::AlignCenter, m_centreText);
        font.setPixelSize(12);
        painter.setFont(font);
        painter.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignRight | Qt::AlignBottom, m_version);
    }

private:
    QMovie *m_movie = nullptr;
    QPixmap m_picture;
    bool m_drawText;
    QString m_name;
    QString m_version;
    QString m_centreText;
};

} // namespace

int main(int argc, char *argv[])
{
    // A splash that outlives the application (which crashed or was killed) would stay on the
    // screen for good: end with the parent. The application names itself, because it may be
    // gone before this line runs, and the parent then seen is whoever took the orphan over.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    const char *named = std::getenv("KEXORA_SPLASH_PARENT");
    const long starter = named ? std::strtol(named, nullptr, 10) : 0;
    if (starter > 0 ? ::getppid() != pid_t(starter) : ::getppid() == 1)
        return 0;

    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    SplashWindow window(arguments.value(0), arguments.value(1) == QLatin1String("1"), arguments.value(2),
                        arguments.value(3), arguments.value(4));
    window.show();
    return app.exec();
}
