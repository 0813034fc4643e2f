#include "app/kexoraplaceholder.h"

#include "app/kxstartup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

KexoraPlaceholder::KexoraPlaceholder(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Kexora"));
    auto *label = new QLabel(QStringLiteral("Kexora"), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(1120, 800);
}

void KexoraPlaceholder::setGlobalCefContext(QCefContext *context)
{
    m_cefContext = context;
}

void KexoraPlaceholder::runInBackground(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        qInfo().noquote() << QLatin1Char('"') + argument + QLatin1Char('"');
        if (argument == KXStartup::runInBackgroundSwitch()) {
            QTimer::singleShot(500, this, [this] {
                hide();
                setWindowOpacity(1.0);
            });
            break;
        }
    }
}

void KexoraPlaceholder::restoreWindow(const QString &request)
{
    qInfo().noquote() << "Request of another instance:" << request;
    setWindowOpacity(1.0);
    showNormal();
    raise();
    activateWindow();
}

void KexoraPlaceholder::pressedWindow()
{
}

void KexoraPlaceholder::closeEvent(QCloseEvent *event)
{
    event->accept();
    QCoreApplication::quit();
}
