/*
 * Shows the picture of one bound canvas cell in a small framed well and lets the user replace it.
 * Binding connects the well to the cell and its runner, whose signals then bring new pictures,
 * step numbers and hotkey switches. Pictures set on the well pass through framed, which crops them
 * to the well's proportions and rounds the corners. Mouse presses only record what is pending; the
 * release acts on it, by changing the look, choosing a file or opening the icon menu. Captures
 * from the external tool and pictures from the drawing page both end in loadPixmap. Callbacks that
 * can arrive late test boundCell or mainWindow first, since either may be gone by then.
 */
#include "images/kxactionpropertyinspectorlabel.h"

#include "images/doubaoaifeaturepage.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "devicemodel/modelgroups.h"
#include "edition/kxcoreconfiguration.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QImageReader>
#include <QIcon>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QWidgetAction>

namespace {

// Holds the one process-wide override path. It is returned by reference so that
// setScreenCaptureProgram can assign to it, and it is created on first use; while it is empty,
// screenCaptureProgram falls back to the tool beside the application.
QString &captureProgramOverride()
{
    static QString path;
    return path;
}

// Keys are plain ASCII and read as Latin-1, but the default texts hold Chinese characters and must
// be decoded as UTF-8 or they would come out garbled.
QString translated(const char *key, const char *defaultText)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// The colours are the shared menus' (QMenu.qss, set for the whole application). The items keep
// room on the right for a submenu's arrow: a style sheet's item padding is all the room the arrow
// gets.
const char kMenuStyle[] =
    "QMenu::item { padding: 6px 24px 6px 6px; }"
    "QMenu::item QLabel { color: palette(placeholder-text); background: transparent; padding: 6px 6px 6px 3px; }";

// Pictures handed over by the capture tool come from another process; a hostile one could claim
// a huge size.
constexpr int kCaptureAllocationLimitMb = 256;

} // namespace

// The gear must exist before changeToReleaseStyles runs, because changeStyles also sets the gear's
// style sheet. Scaled contents let framed return a picture at its own resolution and leave the
// fitting to the label.
KXActionPropertyInspectorLabel::KXActionPropertyInspectorLabel(QWidget *parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(true);
    setFrameShape(QFrame::Box);
    gear = new QPushButton(this);
    gear->setIcon(QIcon(QStringLiteral(":/images/setting.png")));
    gear->setIconSize(QSize(20, 20));
    changeToReleaseStyles();
    // The flag is read at each click, so setClickable takes effect on the gear without
    // reconnecting anything.
    connect(gear, &QPushButton::clicked, this, [this] {
        if (clickable)
            showMenu();
    });
}

KXActionPropertyInspectorLabel::~KXActionPropertyInspectorLabel()
{
    delete webIconReply;
}

void KXActionPropertyInspectorLabel::setClickable(bool value)
{
    clickable = value;
}

// The window given here is minimised while a capture runs and brought back if the tool cannot
// start. Without one, captures still work and no window is touched.
void KXActionPropertyInspectorLabel::setKexoraWidget(QWidget *window)
{
    mainWindow = window;
}

KXActionCanvasLabel *KXActionPropertyInspectorLabel::getActionCanvasLabel() const
{
    return boundCell.data();
}

void KXActionPropertyInspectorLabel::SetCurrentStepLabel(QLabel *label)
{
    stepLabel = label;
}

QLabel *KXActionPropertyInspectorLabel::GetCurrentStep() const
{
    return stepLabel;
}

// Pins the 30-pixel badge to the top right corner: x is 46 in a 76-wide well and 89 in a 119-wide
// one. Nothing moves it when the width changes, so each resize here is followed by a call to this.
void KXActionPropertyInspectorLabel::placeGear()
{
    gear->resize(30, 30);
    gear->move(width() - 30, 0);
}

// Only the border colour differs between the two looks. The corner radius is worked out from the
// height at the time of the call, 19 for a height of 76, and stays fixed in the style sheet until
// the next call. The top right corner stays square because the gear sits there.
void KXActionPropertyInspectorLabel::changeStyles(bool pressed)
{
    const QString colour = pressed ? QStringLiteral("0, 120, 255") : QStringLiteral("71, 71, 71");
    // The rule names the well itself: what opens from it (menus, the file dialog) keeps its own look.
    setStyleSheet(
        QStringLiteral("KXActionPropertyInspectorLabel {    border-width: 3px;   border-style: solid;   "
                       "border-color: rgb(%1);   border-radius: %2px;   background-color: rgb(35, 35, 35);    "
                       "border-top-right-radius: 0px;}")
            .arg(colour)
            .arg(height() / 4));
    // The badge wears the window's button face and its settings gear, as the top bar's does.
    gear->setStyleSheet(
        QStringLiteral("QPushButton { border-width: 3px; border-style: solid; border-color: rgb(71, 71, 71); "
                       "background-color: palette(button); border-bottom-left-radius: 30px; padding: 0px; } "
                       "QPushButton:hover { background-color: palette(midlight); }"));
}

void KXActionPropertyInspectorLabel::changeToClickStyles()
{
    changeStyles(true);
    pressedLook = true;
}

void KXActionPropertyInspectorLabel::changeToReleaseStyles()
{
    changeStyles(false);
    pressedLook = false;
}

// Reports the look last applied by the two change methods, not whether a mouse button is down.
bool KXActionPropertyInspectorLabel::isOnClickStyles() const
{
    return pressedLook;
}

// Writes the step index into the cell's record before the well attaches to that cell. A null cell
// skips the write and just unbinds.
void KXActionPropertyInspectorLabel::bind(KXActionCanvasLabel *cell, int itemIndex)
{
    if (cell)
        cell->record().setMultiActionItemIndex(itemIndex);
    setActionCanvasLabel(cell);
}

// Moves the well from one cell to another, or to none. The old cell's connections are removed
// first, so binding the same cell twice does not deliver each signal twice, and a former cell can
// no longer change this well.
void KXActionPropertyInspectorLabel::setActionCanvasLabel(KXActionCanvasLabel *cell)
{
    changeToReleaseStyles();
    placeGear();
    if (boundCell) {
        disconnect(boundCell, &KXActionCanvasLabel::sigUpdatePropertyInspectorPixmap, this,
                   &KXActionPropertyInspectorLabel::onUpdatePropertyInspectorPixmap);
        disconnect(&boundCell->runner(), &KXCellRunner::sigUpdatePropertyInspectorStep, this,
                   &KXActionPropertyInspectorLabel::onUpdatePropertyInspectorStep);
        disconnect(&boundCell->runner(), &KXCellRunner::sigHotkeySwitchRadio, this,
                   &KXActionPropertyInspectorLabel::onHotkeySwitchRadio);
        // A step a web icon was meant for belongs to the old binding.
        boundCell->record().setPendingImageItemIndex(-1);
    }
    // Assigned before the sizing below, because setThisLabelSize reads the device model from
    // boundCell.
    boundCell = cell;
    // With no cell to show, the reply for a web icon is dropped too, and the well keeps its size
    // and last picture.
    if (!cell) {
        delete webIconReply;
        return;
    }
    connect(cell, &KXActionCanvasLabel::sigUpdatePropertyInspectorPixmap, this,
            &KXActionPropertyInspectorLabel::onUpdatePropertyInspectorPixmap);
    connect(&cell->runner(), &KXCellRunner::sigUpdatePropertyInspectorStep, this,
            &KXActionPropertyInspectorLabel::onUpdatePropertyInspectorStep);
    connect(&cell->runner(), &KXCellRunner::sigHotkeySwitchRadio, this,
            &KXActionPropertyInspectorLabel::onHotkeySwitchRadio);
    setThisLabelSize(cell->record().getController());
    const bool wide = cell->record().getController() == QLatin1String("Knob")
                      && ModelGroups::isWideKnobModel(cell->record().getCurrentDeviceUUID());
    setFixedSize(wide ? 119 : 76, 76);
    placeGear();
    // Has to come after the sizing: framed crops to the size the well has at this moment, so an
    // earlier call would use the old proportions.
    setPixmap(cell->pixmap());
}

// Only a knob on a wide-knob model gets the 119-pixel width; other controllers get 76 by 76. The
// model comes from the bound cell, and is empty when there is none.
void KXActionPropertyInspectorLabel::setThisLabelSize(const QString &controller)
{
    const QString model = boundCell ? boundCell->record().getCurrentDeviceUUID() : QString();
    const bool wide = controller == QLatin1String("Knob") && ModelGroups::isWideKnobModel(model)
                      && model != QLatin1String("Tazom828Zatrek77V25");
    setFixedSize(wide ? 119 : 76, 76);
    placeGear();
}

// Cuts the largest centred region with the well's proportions and rounds its corners, without
// scaling. For a 200 by 100 picture in a 119 by 76 well, r is about 1.57 and the picture's ratio
// is 2, so the width is cut to 156 and the copy starts at x = 22 with the full height.
QPixmap KXActionPropertyInspectorLabel::framed(const QPixmap &picture, const QSize &wellSize)
{
    // A null picture or a well without height yields a null pixmap; this also keeps both divisions
    // below away from zero.
    if (picture.isNull() || wellSize.height() <= 0)
        return QPixmap();
    const float r = float(wellSize.width()) / float(wellSize.height());
    const int pw = picture.width();
    const int ph = picture.height();
    int cropWidth = pw;
    int cropHeight = ph;
    if (float(pw) / float(ph) > r)
        cropWidth = int(float(ph) * r);
    else
        cropHeight = int(float(pw) / r);
    const QPixmap region = picture.copy((pw - cropWidth) / 2, (ph - cropHeight) / 2, cropWidth, cropHeight);
    QPixmap result(region.size());
    // A new pixmap has undefined contents, so without this fill the area outside the rounded
    // corners could show garbage.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The radius follows the cropped width, so corners look alike at any picture resolution once
    // the label scales the result. A width of 156 gives 34 in integer arithmetic.
    const int radius = 2 * cropWidth / 9;
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(region.size())), radius, radius, Qt::AbsoluteSize);
    painter.setClipPath(clip);
    painter.drawPixmap(0, 0, region);
    painter.end();
    return result;
}

// Hides QLabel's non-virtual method of the same name, so a call made through a QLabel pointer
// bypasses the framing. A null picture clears the well.
void KXActionPropertyInspectorLabel::setPixmap(const QPixmap &picture)
{
    QLabel::setPixmap(framed(picture, size()));
}

void KXActionPropertyInspectorLabel::setMultiActionItemPixmap(const QPixmap &picture)
{
    setPixmap(picture);
}

// The null test matters on its own: with nothing bound, a null cell would compare equal to
// boundCell.
void KXActionPropertyInspectorLabel::onUpdatePropertyInspectorPixmap(KXActionCanvasLabel *cell, const QPixmap &pixmap)
{
    if (cell && cell == boundCell)
        setPixmap(pixmap);
}

// Carries no cell to compare, so it relies on setActionCanvasLabel keeping only the bound cell's
// runner connected. A translation must keep the %1, which is where the step number goes.
void KXActionPropertyInspectorLabel::onUpdatePropertyInspectorStep(int step)
{
    if (stepLabel)
        stepLabel->setText(translated("CurrentStepBy", "当前执行：%1步").arg(step));
}

// Passed on only when the cell is the bound one and itself shows the click look; switches on other
// cells are ignored.
void KXActionPropertyInspectorLabel::onHotkeySwitchRadio(KXActionCanvasLabel *cell, int index)
{
    if (cell && cell->isOnClickStyles() && cell == boundCell)
        emit sigHotkeySwitchRadio(index);
}

void KXActionPropertyInspectorLabel::resetToDefaultIcon()
{
    if (boundCell)
        boundCell->picture().resetImage();
}

void KXActionPropertyInspectorLabel::showKexoraIconLibrary()
{
    emit sigShowKexoraIconLibrary();
}

// ---- Mouse and the icon menu ---------------------------------------------------------------------

void KXActionPropertyInspectorLabel::mousePressEvent(QMouseEvent *event)
{
    // An ignored event goes on to the parent widget, so a well that is not clickable leaves the
    // mouse to whatever contains it.
    if (!clickable) {
        event->ignore();
        return;
    }
    // Clearing all three flags drops anything left from an earlier press, so at most one action is
    // pending. A middle button press leaves none, and its release does nothing.
    doubleClickPending = leftPressPending = rightPressPending = false;
    if (event->button() == Qt::RightButton)
        rightPressPending = true;
    else if (event->button() == Qt::LeftButton)
        leftPressPending = true;
    event->accept();
}

// Qt sends press, release, double-click, release. The first release has already applied the click
// look; this flag makes the second one open the file choice. A right double-click sets no flag.
void KXActionPropertyInspectorLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!clickable) {
        event->ignore();
        return;
    }
    if (event->button() == Qt::LeftButton)
        doubleClickPending = true;
    event->accept();
}

void KXActionPropertyInspectorLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!clickable) {
        event->ignore();
        return;
    }
    event->accept();
    // Cells of the secondary screen can take the click look, but a double-click or right click on
    // them opens neither the file choice nor the menu.
    const bool editable = boundCell && boundCell->record().getController() != QLatin1String("SecondaryScreen");
    if (doubleClickPending) {
        doubleClickPending = false;
        if (editable)
            selectIconFromFile();
    } else if (leftPressPending) {
        leftPressPending = false;
        if (!pressedLook)
            changeToClickStyles();
    } else if (rightPressPending) {
        // Cleared before showMenu, which may run further events before it returns, so the same
        // press cannot be acted on again.
        rightPressPending = false;
        if (!pressedLook)
            changeToClickStyles();
        if (editable)
            showMenu();
    }
}

// Builds the menu anew on each call, so the texts, the ticks and the reset entry match the current
// state. The entries are children of the menu and go with it.
void KXActionPropertyInspectorLabel::showMenu()
{
    auto *menu = new QMenu;
    menu->clear();
    menu->setStyleSheet(QString::fromLatin1(kMenuStyle));

    auto *title = new QWidgetAction(menu);
    title->setText(translated("Icon", "图标"));
    title->setDefaultWidget(new QLabel(title->text(), menu));
    title->setEnabled(false);
    menu->addAction(title);

    auto *fileEntry = new QAction(translated("SelectLocalFile", "选择本地文件"), menu);
    connect(fileEntry, &QAction::triggered, this, &KXActionPropertyInspectorLabel::selectIconFromFile);
    menu->addAction(fileEntry);
    auto *libraryEntry = new QAction(translated("OpenIconLibrary", "打开图标库"), menu);
    connect(libraryEntry, &QAction::triggered, this, &KXActionPropertyInspectorLabel::showKexoraIconLibrary);
    menu->addAction(libraryEntry);
    auto *captureEntry = new QAction(translated("ScreenCapture", "截图"), menu);
    connect(captureEntry, &QAction::triggered, this, &KXActionPropertyInspectorLabel::startScreenCapture);
    menu->addAction(captureEntry);

    // This edition gets no capture settings submenu; the capture entry itself stays.
    if (KXCoreConfiguration::getSoftwareUUID() != QLatin1String("VRIHO")) {
        auto *options = new QMenu(QStringLiteral("选择项"), menu);
        options->menuAction()->setText(translated("ScreenSettingButton", "截图设置"));
        const ScreenshotBoxes dialog = KXServices::get<ScreenshotBoxesSource>().screenshotBoxes();
        // Makes a menu box that starts with the tick of its counterpart in the capture settings,
        // or unticked if there is none. The widget action takes ownership of the box, so it goes
        // with the menu.
        auto makeBox = [options](const QString &label, QCheckBox *mirror) {
            auto *box = new QCheckBox(label);
            box->setLayoutDirection(Qt::RightToLeft);
            box->setStyleSheet(QStringLiteral("QCheckBox { color: white; }"));
            if (mirror)
                box->setChecked(mirror->isChecked());
            auto *action = new QWidgetAction(options);
            action->setDefaultWidget(box);
            options->addAction(action);
            return box;
        };
        QCheckBox *proportional = makeBox(translated("Proportional_scaling", "等比缩放: "), dialog.proportional.data());
        QCheckBox *rounded = makeBox(translated("Rounded_corners_screenshot", "圆角截图: "), dialog.rounded.data());
        QCheckBox *circular = makeBox(translated("Circular_screenshots", "圆形截图: "), dialog.circular.data());
        auto uncheck = [](QCheckBox *box) {
            if (box)
                box->setChecked(false);
        };
        // The menu boxes are temporary copies, so each click is written back to the lasting box,
        // which startScreenCapture reads later. Changing the others with setChecked emits no
        // clicked signal, so these handlers do not set each other off.
        connect(proportional, &QCheckBox::clicked, menu, [=](bool checked) {
            if (!dialog.proportional)
                return;
            uncheck(dialog.circular.data());
            uncheck(circular);
            dialog.proportional->setChecked(checked);
        });
        connect(rounded, &QCheckBox::clicked, menu, [=](bool checked) {
            if (!dialog.rounded)
                return;
            uncheck(dialog.circular.data());
            uncheck(circular);
            dialog.rounded->setChecked(checked);
        });
        // Circular excludes the other two, while proportional and rounded may be on together. With
        // both of those ticked, a click here clears them in the menu and in the settings, then
        // ticks circular in the settings.
        connect(circular, &QCheckBox::clicked, menu, [=](bool checked) {
            if (!dialog.circular)
                return;
            uncheck(dialog.proportional.data());
            uncheck(dialog.rounded.data());
            uncheck(proportional);
            uncheck(rounded);
            dialog.circular->setChecked(checked);
        });
        menu->addMenu(options);
    }

    // The drawing entry has no caller of its own elsewhere: the menu is its way in.
    auto *aiEntry = new QAction(translated("aiFeature", "豆包智能绘图"), menu);
    connect(aiEntry, &QAction::triggered, this, &KXActionPropertyInspectorLabel::doubaoGenerateImageFeature);
    menu->addAction(aiEntry);

    // Offered only while the cell's picture reports that it can be reset.
    if (boundCell && boundCell->picture().canResetImage()) {
        auto *resetEntry = new QAction(translated("ResetToDefault", "重置为默认"), menu);
        connect(resetEntry, &QAction::triggered, this, &KXActionPropertyInspectorLabel::resetToDefaultIcon);
        menu->addAction(resetEntry);
    }

    // The menu is deleted right after this call, so the call has to last until the menu has
    // closed.
    UiPrompts::execMenu(menu, QCursor::pos());
    menu->clear();
    delete menu;
}

// ---- Screen capture ------------------------------------------------------------------------------

void KXActionPropertyInspectorLabel::setScreenCaptureProgram(const QString &path)
{
    captureProgramOverride() = path;
}

QString KXActionPropertyInspectorLabel::screenCaptureProgram()
{
    if (!captureProgramOverride().isEmpty())
        return captureProgramOverride();
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/ScreenCaptureTool"));
}

// Minimises the window and starts the tool 250 ms later, leaving the window time to get off the
// screen. The result comes back through onScreenCaptureFinished, or through the error handler if
// the tool never ran.
void KXActionPropertyInspectorLabel::startScreenCapture()
{
    if (mainWindow)
        mainWindow->showMinimized();
    // Passing this as context cancels the call if the well is destroyed during the delay.
    QTimer::singleShot(250, this, [this] {
        if (!boundCell)
            return;
        auto *process = new QProcess;
        connect(process, &QProcess::finished, this, [this, process] { onScreenCaptureFinished(process); });
        // A tool that cannot start would leave the window minimised with no word.
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
            // QProcess emits no finished signal after a failed start, so this branch must restore
            // the window, send the completion signal and delete the process itself. After a crash
            // finished does follow, and the cleanup happens there.
            if (error != QProcess::FailedToStart)
                return;
            if (mainWindow)
                mainWindow->showNormal();
            emit sigScreenshotCompleted();
            UiPrompts::warning(this, translated("ScreenCapture", "截图"),
                               translated("ScreenCaptureToolMissing", "截图工具无法启动。"));
            process->deleteLater();
        });
        const ScreenshotBoxes dialog = KXServices::get<ScreenshotBoxesSource>().screenshotBoxes();
        // A settings box that does not exist counts as not ticked.
        auto flag = [](const QPointer<QCheckBox> &box) {
            return box && box->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
        };
        const QSize target = boundCell->size();
        const QString edition = KXCoreConfiguration::getSoftwareUUID();
        // Names and values alternate, so they must be added or removed in pairs. The target is the
        // size of the bound cell on the canvas, not of this well: a cell of 72 by 72 is sent as
        // "72,72".
        const QStringList arguments{
            QStringLiteral("-language"),     Utilities::getLanguageString(edition),
            QStringLiteral("-softwareUUID"), edition,
            QStringLiteral("-targetQSize"),  QStringLiteral("%1,%2").arg(target.width()).arg(target.height()),
            QStringLiteral("-isRoundRect"),  flag(dialog.rounded),
            QStringLiteral("-isKXScale"),    flag(dialog.proportional),
            QStringLiteral("-isEllipse"),    flag(dialog.circular),
        };
        process->setWorkingDirectory(QCoreApplication::applicationDirPath());
        // Started without waiting: the tool's start must not freeze the window.
        process->start(screenCaptureProgram(), arguments, QIODevice::ReadWrite);
    });
}

// Looks for the marked result on the clipboard first and on the tool's output second. If neither
// carries the marker, as when no picture was taken, the clipboard and the cell's picture stay as
// they are.
void KXActionPropertyInspectorLabel::onScreenCaptureFinished(QProcess *process)
{
    emit sigScreenshotCompleted();
    QByteArray data;
    bool marked = false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *mime = clipboard->mimeData(QClipboard::Clipboard);
    if (mime && mime->text() == QLatin1String("kexora_screenshot")) {
        marked = true;
        data = mime->data(QStringLiteral("imageByteArrayData"));
    } else {
        // An X11 clipboard goes with the process that owns it; the tool repeats its result on
        // its standard output: the marker line, then the picture in Base64.
        const QList<QByteArray> lines = process->readAllStandardOutput().split('\n');
        // The marker line must match byte for byte, while the picture line is trimmed before
        // decoding.
        if (lines.size() >= 2 && lines.at(0) == "kexora_screenshot") {
            marked = true;
            data = QByteArray::fromBase64(lines.at(1).trimmed());
        }
    }
    if (marked) {
        QBuffer buffer(&data);
        QImageReader reader(&buffer);
        QImage image;
        // The size is taken from the header before any pixels are decoded. At 4 bytes per pixel,
        // 8192 by 8192 is exactly 256 MB and still passes, while 10000 by 10000 is refused and the
        // image stays null. The qint64 cast keeps a huge width and height from overflowing int.
        if (reader.size().isValid()
            && qint64(reader.size().width()) * reader.size().height() * 4 <= qint64(kCaptureAllocationLimitMb) << 20)
            image = reader.read();
        const QPixmap picture = QPixmap::fromImage(image);
        loadPixmap(picture, QStringLiteral("png"), false);
        // Replaces the marked data with an ordinary image, which other programs can paste. If the
        // marker stayed, the next capture that ended without a result would pick up this picture
        // again. The clipboard takes ownership of the new data.
        clipboard->clear();
        auto *plain = new QMimeData;
        plain->setText(QString());
        plain->setImageData(image);
        clipboard->setMimeData(plain);
    }
    // Deferred because this runs inside a signal of the process, which must not be deleted before
    // its own emission has ended.
    process->deleteLater();
}

// ---- AI page -------------------------------------------------------------------------------------

void KXActionPropertyInspectorLabel::doubaoGenerateImageFeature()
{
    // A page that is still held is shown again instead of being rebuilt.
    if (!aiFeaturePage) {
        aiFeaturePage = new douBaoAIFeaturePage;
        connect(aiFeaturePage, &douBaoAIFeaturePage::confirmBtnClicked, this,
                [this](QPixmap &picture) { printOnScreen(picture); });
        // The page has no parent, so this connection is what ties its life to the well's.
        connect(this, &QObject::destroyed, aiFeaturePage, &QObject::deleteLater);
    }
    aiFeaturePage->show();
}

// Handles the drawing page's confirmed picture like a capture. Letting go of the page here means
// the next request creates a new one.
void KXActionPropertyInspectorLabel::printOnScreen(const QPixmap &picture)
{
    loadPixmap(picture, QStringLiteral("png"), false);
    aiFeaturePage = nullptr;
}
