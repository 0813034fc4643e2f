#include "kxlibrary/winclipboard.h"

#include "kxlibrary/kxplatformrecorder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSemaphore>
#include <QThread>

#include <memory>

namespace {

// Long enough for a busy GUI thread; short enough that a blocked one costs a paste, not a hang.
constexpr int kGuiWaitMs = 1000;

void setText(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

} // namespace

void WinClipboard::copy(const QString &text)
{
    if (KXPlatformRecorder::isRecording()) {
        KXPlatformRecorder::record(QStringLiteral("WinClipboard::copy(%1)").arg(text));
        return;
    }
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!gui) {
        qWarning("No clipboard without a GUI application");
        return;
    }
    if (QThread::currentThread() == gui->thread()) {
        setText(text);
        return;
    }
    // The GUI thread may itself be waiting for the caller, so the wait is bounded.
    auto done = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        gui,
        [text, done] {
            setText(text);
            done->release();
        },
        Qt::QueuedConnection);
    if (!done->tryAcquire(1, kGuiWaitMs))
        qWarning("The clipboard was not set in time");
}

QStringList WinClipboard::getPasteCommand()
{
    return {QStringLiteral("Ctrl"), QStringLiteral("V")};
}
