#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

// Application entry. The full start-up sequence (single-instance guard, logging, crash dumps,
// the main window `Kexora`) is built on top of this.
int main(int argc, char *argv[])
{
    QApplication::setOrganizationName(QStringLiteral("Brenwick"));
    QApplication::setApplicationName(QStringLiteral("Kexora"));
    QApplication app(argc, argv);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kexora"));
    auto *label = new QLabel(QStringLiteral("Kexora"), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1120, 800);
    window.show();

    // KEXORA_QUIT_AFTER_MS lets scripts check that the window opens and closes cleanly.
    bool ok = false;
    const int quitAfter = qEnvironmentVariableIntValue("KEXORA_QUIT_AFTER_MS", &ok);
    if (ok && quitAfter > 0)
        QTimer::singleShot(quitAfter, &window, &QWidget::close);

    return app.exec();
}
