/*
 * Lays out a small capture and close bar on the selection window and turns the chosen region into
 * a JPEG for the background editor. CapShotScreen crops the frozen screen held by the selection
 * window, or grabs the live screen when there is none, then saves to one fixed path and opens the
 * editor on it. After the editor is open the selection window is closed and scheduled for
 * deletion. As that window is this bar's parent, the bar goes with it.
 */
#include "background/toolbarwindow_screenshot.h"

#include "background/capturebuttons.h"
#include "background/interfaces/screenbackgroundservices.h"
#include "background/selectionwindow.h"
#include "capture/screencapturer.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "device/kxdevicedisplaywidget.h"
#include "common/custommessagebox.h"
#include "common/utilities_safewrite.h"

#include <QBoxLayout>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>

ToolbarWindow_screenshot::ToolbarWindow_screenshot(QRect geometry, QRect region, QWidget *selection)
    : QWidget(selection)
    , selectedRegion(region)
    , selectionWindow(qobject_cast<SelectionWindow *>(selection))
{
    // The cast in the initializer list gives null when the parent is not a SelectionWindow, so the
    // slots below test the pointer before they use it.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setGeometry(geometry);
    auto *capture = new screenshot_RecordButton(this);
    auto *closeButton = new screenshot_CloseButton(this);
    auto *row = new QHBoxLayout(this);
    row->addWidget(capture);
    row->addWidget(closeButton);
    connect(capture, &QPushButton::clicked, this, &ToolbarWindow_screenshot::CapShotScreen);
    connect(closeButton, &QPushButton::clicked, this, &ToolbarWindow_screenshot::onCloseBtn);
}

QString ToolbarWindow_screenshot::picturePath()
{
    // The folder is made before the path is returned, so a caller can write to it on a first start
    // as well.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    Utilities::makeFoldersSafely(folder);
    return folder + QStringLiteral("/shotscreen.jpg");
}

void ToolbarWindow_screenshot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(240, 240, 240, 200));
    painter.drawRoundedRect(rect(), 5, 5);
}

void ToolbarWindow_screenshot::CapShotScreen()
{
    if (!QGuiApplication::primaryScreen())
        return;
    // The picture is what the user chose the region on: the screen as it was when the
    // selection opened, without the overlay or this toolbar.
    QImage picture;
    const QPixmap frozen = selectionWindow ? selectionWindow->frozenScreen() : QPixmap();
    if (!frozen.isNull()) {
        const qreal ratio = frozen.devicePixelRatio();
        // The region and the window geometry share one coordinate system, while the frozen picture
        // starts at its own corner and counts device pixels. With the window at (1920, 0) and a
        // ratio of 1.5, a 300x200 region at (2000, 100) becomes (80, 100) and is copied from pixel
        // (120, 150) as 450x300. Scaling then brings it back to 300x200.
        const QRect local = selectedRegion.translated(-selectionWindow->geometry().topLeft());
        picture = frozen.toImage()
                      .copy(QRect(local.topLeft() * ratio, local.size() * ratio))
                      .scaled(selectedRegion.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_RGB32);
    }
    // The bar has to be off the screen before a live grab, and processEvents lets the hide take
    // effect first.
    hide();
    if (picture.isNull()) {
        QCoreApplication::processEvents();
        ScreenCapturer capturer;
        picture = capturer.grabRegion(selectedRegion);
    }
    const QString path = picturePath();
    // Each shot uses the same file name, so the earlier picture is removed before the new one is
    // saved.
    Utilities::deleteFile(path);
    LanguageUtilities *language = LanguageUtilities::instance();
    // The editor opens only on the picture just taken, never on a missing or an older file.
    if (picture.isNull() || !Utilities::saveImageSafely(picture, path).ok) {
        qWarning().noquote() << "The screenshot could not be saved to" << path;
        CustomMessageBox::showInformation(language, nullptr, QStringLiteral("ERROR"),
                                          language->getTranslation(QStringLiteral("ScreenshotNotSaved"),
                                                                   QStringLiteral(
                                                                       "The screenshot could not be saved.")));
        onCloseBtn();
        return;
    }

    auto *view = selectionWindow ? qobject_cast<KXDeviceDisplayWidget *>(selectionWindow->deviceView()) : nullptr;
    if (!view) {
        CustomMessageBox::showInformation(language, nullptr, QStringLiteral("ERROR"),
                                          QStringLiteral("Cant not Create CapWindow"));
        return;
    }
    if (!view->getCurrentDevice()) {
        CustomMessageBox::showInformation(language, nullptr, QStringLiteral("ERROR"), QStringLiteral("dev is null"));
        return;
    }
    // The area the overlay was opened for (keys or knob) is the editor's too.
    ScreenBackgrounds::openEditor(view, path, selectionWindow->keyArea ? 1 : 0);
    // Deletion is deferred because the window owns this bar: deleting it at once would destroy the
    // object whose slot is still running.
    selectionWindow->close();
    selectionWindow->deleteLater();
}

void ToolbarWindow_screenshot::onCloseBtn()
{
    // The guarded pointer turns null once the window is gone, which makes a late call do nothing.
    if (selectionWindow) {
        selectionWindow->close();
        selectionWindow->deleteLater();
    }
}
