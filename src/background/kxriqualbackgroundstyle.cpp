// The screen background editor's window: construction, the area choice and loading a file.
#include "background/kxriqualbackgroundstyle.h"

#include "background/customprogressbar.h"
#include "background/kxriqualvideoframenumber.h"
#include "background/placementtools.h"
#include "background/riqualslider.h"
#include "common/languageutilities.h"
#include "common/custommessagebox.h"
#include "kxlibrary/kxdevice.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>

namespace {

// Builds the editor window, keeps the area flags in step with the area list and loads the file to
// be placed. Both ways of choosing an area end in InitImage, which drops the old decoder and
// picture, sizes the canvas from isTop and isFullScreen, reads the file as a still picture or as
// something moving, and hands one picture to the base editor for placing. The stored path changes
// only after a successful load, so a failed one leaves the previous file to return to. Closing the
// window releases the decoder, and the next load makes a new one.
QString tr_(const char *key, const char *defaultText)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(defaultText));
}

QString readStyleSheet(const QString &resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// A null device is allowed: the group then stays KeysAndKnob and the flags stay on the keys area.
// modelGroup has to be known before buildWindow, which fills the area list from it, and
// updateApplyEnabled has to come after, because buildWindow makes setButton.
KXRiqualBackGroundStyle::KXRiqualBackGroundStyle(KXDevice *device)
    : PlacementEditor(PlacementCore::Calibration::Nudged, true)
    , device(device)
{
    setFixedSize(800, 640);
    setAcceptDrops(true);
    setWindowTitle(tr_("ScreenBackgroundTitle", "屏幕背景"));
    if (device) {
        modelKey = device->getCurrentDeviceUUID();
        modelGroup = ScreenBackgroundGeometry::groupOf(modelKey);
        if (modelGroup != ScreenBackgroundGeometry::Group::KeysAndKnob)
            isTop = isFullScreen = true;
    }
    buildWindow();
    core.setAreaSize(ScreenBackgroundGeometry::canvasAreaSize(modelGroup, isTop, isFullScreen));
    updateApplyEnabled();
}

KXRiqualBackGroundStyle::~KXRiqualBackGroundStyle() = default;

void KXRiqualBackGroundStyle::buildWindow()
{
    const QString buttonStyle = QStringLiteral(
        "QPushButton {    background-color:  rgb(42, 42, 42);    border: 1px solid #ffffff;    color: white;    "
        "border-radius: 4px;text-align: center; }color: lightgray;");

    auto *toolRow = new QHBoxLayout;
    gridButton = PlacementTools::pictureButton(this, QStringLiteral(":/images/RiqualBackGroundStyle/Default_show.png"),
                                               QStringLiteral(":/images/RiqualBackGroundStyle/fouc_show.png"),
                                               QStringLiteral(":/images/RiqualBackGroundStyle/click_show.png"));
    addPlacementTools(toolRow, gridButton);

    auto *bottomRow = new QHBoxLayout;
    auto *localButton = new QPushButton(tr_("BackGroundStyle_LocalImage", "本地图像"), this);
    localButton->setFixedSize(75, 25);
    localButton->setStyleSheet(buttonStyle);
    connect(localButton, &QPushButton::clicked, this, &KXRiqualBackGroundStyle::onSelectFileClicked);
    auto *tip = new QLabel(tr_("SelectFileTip", "上传视频分辨率不可超过1920*1080"), this);
    tip->setStyleSheet(QStringLiteral("color: lightgray;"));
    auto *areaLabel = new QLabel(tr_("SetArea_", "设置区域："), this);
    areaLabel->setStyleSheet(QStringLiteral("color: lightgray;"));
    areaBox = new QComboBox(this);
    areaBox->setStyleSheet(readStyleSheet(QStringLiteral(":/qss/QComboBox.qss")));
    const QStringList keys = ScreenBackgroundGeometry::areaKeys(modelGroup);
    for (const QString &key : keys) {
        // Any key other than SetKeys and SetKnob gets the whole-area text. The order of the keys
        // matters, because updateAreaFlags works from the list index alone: 0 for keys, 1 for
        // knob, 2 for the whole screen.
        const char *defaultText = key == QLatin1String("SetKeys")   ? "设置按键区域"
                                  : key == QLatin1String("SetKnob") ? "设置旋钮区域"
                                                                    : "设置整体区域";
        areaBox->addItem(LanguageUtilities::instance()->getTranslation(key, QString::fromUtf8(defaultText)));
    }
    // Connected only after the list is filled: a combo box emits currentIndexChanged when its
    // first item goes in, and onSelectModeChange would then reach InitImage while progressBar and
    // setButton are still null.
    connect(areaBox, &QComboBox::currentIndexChanged, this, &KXRiqualBackGroundStyle::onSelectModeChange);
    setButton = new QPushButton(tr_("Apply", "应用"), this);
    setButton->setFixedSize(75, 25);
    setButton->setStyleSheet(buttonStyle);
    connect(setButton, &QPushButton::clicked, this, &KXRiqualBackGroundStyle::onSetFileClicked);
    bottomRow->addWidget(localButton);
    bottomRow->addWidget(tip);
    bottomRow->addStretch();
    bottomRow->addWidget(areaLabel);
    bottomRow->addWidget(areaBox);
    bottomRow->addWidget(setButton);
    bottomRow->setAlignment(Qt::AlignBottom);

    auto *trimRow = new QHBoxLayout;
    progressBar = new CustomProgressBar(this, this);
    progressBar->setContentsMargins(0, 0, 0, 0);
    progressBar->hide();
    trimRow->addWidget(progressBar);
    trimRow->setAlignment(Qt::AlignBottom);

    auto *column = new QVBoxLayout(this);
    column->addLayout(toolRow);
    column->addStretch();
    column->addLayout(trimRow);
    column->addLayout(bottomRow);
    column->setAlignment(Qt::AlignTop);
}

// The signal is blocked while the index is set, so the file isn't loaded once through
// onSelectModeChange and again here. Calling the steps directly also refreshes the picture when
// the index is already the current one and no signal would come.
void KXRiqualBackGroundStyle::setSelectArea(int index)
{
    if (index < 0 || index >= areaBox->count())
        index = 0;
    {
        const QSignalBlocker block(areaBox);
        areaBox->setCurrentIndex(index);
    }
    updateAreaFlags(index);
    InitImage(filePath);
    update();
}

void KXRiqualBackGroundStyle::onSelectModeChange(int mode)
{
    updateAreaFlags(mode);
    InitImage(filePath);
    update();
}

// An index outside 0 to 2, such as the -1 of a list with no selection, leaves the flags as they
// were. For groups other than KeysAndKnob the last step overrides the index and makes the target
// the whole screen.
void KXRiqualBackGroundStyle::updateAreaFlags(int index)
{
    switch (index) {
    case 0:
        isTop = true;
        isFullScreen = false;
        break;
    case 1:
        isTop = false;
        isFullScreen = false;
        break;
    case 2:
        isTop = true;
        isFullScreen = true;
        break;
    default: break;
    }
    if (modelGroup != ScreenBackgroundGeometry::Group::KeysAndKnob)
        isTop = isFullScreen = true;
}

// Empties the editor before a load but keeps filePath, so an area change can load the file again.
// The old decoder is closed and deleted here before the bar gets a new one; after closeEvent there
// is none to delete.
void KXRiqualBackGroundStyle::ReOpen_ClearData()
{
    progressBar->hide();
    isVideo = false;
    isGif = false;
    core.shownImage = QImage();
    if (VideoDecoder *old = progressBar->GetVideoDecoder()) {
        old->closeVideo();
        delete old;
    }
    avformat_network_init();
    progressBar->SetVideoDecoder(new VideoDecoder);
    progressBar->setValues(0, 100);
}

// Set isTop and isFullScreen before calling: the canvas size, the key grid and its button follow
// them. With an empty path or an unreadable file the editor ends up without a shown picture, while
// filePath and fileName keep their old values.
void KXRiqualBackGroundStyle::InitImage(const QString &path)
{
    ReOpen_ClearData();
    updateApplyEnabled();
    if (path.isEmpty()) {
        update();
        return;
    }
    core.nudgedSize = QSizeF(0, 0);
    showKeyGrid = isTop;
    gridButton->setEnabled(isTop);
    core.setAreaSize(ScreenBackgroundGeometry::canvasAreaSize(modelGroup, isTop, isFullScreen));

    QImage picture;
    {
        QImageReader probe(path);
        // A GIF with a single image counts as a still picture and is read directly below; one with
        // two or more skips that read and takes the moving branch.
        isGif = probe.format() == "gif" && probe.imageCount() > 1;
    }
    if (!isGif)
        picture = QImage(path);
    bool moving = false;
    // Reached by an animated GIF, whose picture is still null, and by a file that Qt can't read as
    // a still. For a video the reader gives nothing either, so the first decoded frame becomes the
    // picture to place.
    if (picture.isNull()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        reader.jumpToNextImage();
        picture = reader.read();
        if (picture.isNull())
            picture = ExtractFrames_One(path);
        moving = !picture.isNull();
    }
    if (picture.isNull()) {
        // A missing file is named as missing; only a file that is there but unreadable is blamed on its format.
        if (!QFileInfo::exists(path))
            qWarning().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("文件不存在："),
                                                                                       QStringLiteral(
                                                                                           "File not found: "))
                                        + path;
        else
            qWarning().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                        QStringLiteral("无法读取的图片或视频："),
                                        QStringLiteral("Not a readable picture or video: "))
                                        + path;
        progressBar->hide();
        isVideo = false;
        isGif = false;
        update();
        // Said when the user chose the file; the stored background stays as it is.
        if (device) {
            CustomMessageBox::showWarning(LanguageUtilities::instance(), this, tr_("Tips", "提示"),
                                          tr_("BackgroundFileUnreadable", "无法读取此文件，请选择图片或视频"));
        }
        return;
    }
    // An animated GIF ends up with both isVideo and isGif true, so it gets the trim bar and is
    // applied as a video.
    isVideo = moving;
    if (isVideo) {
        progressBar->show();
        progressBar->VedioModOpenFile(path);
    }
    // On an area change path refers to filePath itself, so nothing above this line may alter
    // filePath. Setting it this late means that after a failed load the next area change brings
    // back the last readable file.
    filePath = path;
    fileName = QFileInfo(path).fileName();

    placePicture(picture);
    updateApplyEnabled();
    update();
}

void KXRiqualBackGroundStyle::SetUIImage(const QImage &frame)
{
    core.setSourceFrame(frame, slider->value());
    update();
}

void KXRiqualBackGroundStyle::updatePosition()
{
    core.updatePosition();
    update();
}

void KXRiqualBackGroundStyle::updateApplyEnabled()
{
    // Nothing to apply until a file is loaded: an empty picture would wipe the stored one.
    setButton->setEnabled(core.hasImage());
}

// Sets the bar's decoder pointer to null after deleting, so that a load after closing doesn't
// delete the same decoder a second time.
void KXRiqualBackGroundStyle::closeEvent(QCloseEvent *event)
{
    if (VideoDecoder *source = progressBar->GetVideoDecoder()) {
        source->closeVideo();
        delete source;
        progressBar->SetVideoDecoder(nullptr);
    }
    event->accept();
}
