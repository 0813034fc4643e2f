#include "background/kxmotiongraphlibrary.h"

#include "background/kxriqualbackgroundstyle.h"
#include "background/libraryframe.h"
#include "background/librarysection.h"
#include "common/languageutilities.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOption>

namespace {

const char *const kButtonStyle =
    "QPushButton {   background-color: white;   border: 1px solid #cccccc;   border-radius: 6px;   padding: 10px;   "
    "text-align: center;}QPushButton:pressed {   background-color: #e0e0e0;   border: 1px solid #aaaaaa;   "
    "padding-left: 12px;   padding-top: 12px;}";

QString resourceText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

KXMotionGraphLibrary::KXMotionGraphLibrary(QWidget *parent, int mode)
    : QWidget(parent)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_ShowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(640, 400);
    setFixedSize(640, 400);
    setWindowTitle(language->getTranslation(QStringLiteral("VideoBackgroundLibrary"), QStringLiteral("视频背景库")));
    setMode(mode);

    useAll = new QCheckBox(language->getTranslation(QStringLiteral("UseAll"), QStringLiteral("应用全部")), this);
    useAll->hide();
    auto *playLabel = new QLabel(language->getTranslation(QStringLiteral("PlaySetting"), QStringLiteral("播放设置")), this);
    playLabel->setAlignment(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter);
    playLabel->setFixedSize(100, 40);
    playSetting = new QComboBox(this);
    playSetting->addItem(language->getTranslation(QStringLiteral("None"), QStringLiteral("无")));
    playSetting->addItem(language->getTranslation(QStringLiteral("RandomPlay"), QStringLiteral("随机播放")));
    playSetting->setFixedSize(160, 32);
    playSetting->setStyleSheet(resourceText(QStringLiteral(":/qss/QComboBox.qss")));
    apply = new QPushButton(language->getTranslation(QStringLiteral("Apply"), QStringLiteral("应用")), this);
    remove = new QPushButton(language->getTranslation(QStringLiteral("Delete"), QStringLiteral("删除")), this);
    for (QPushButton *button : {apply, remove}) {
        button->setFixedSize(100, 40);
        button->setStyleSheet(QString::fromUtf8(kButtonStyle));
    }
    connect(apply, &QPushButton::clicked, this, &KXMotionGraphLibrary::onApply);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 0, 10, 0);
    bottom->setAlignment(Qt::AlignRight);
    bottom->addWidget(remove);
    bottom->addStretch();
    bottom->addWidget(useAll);
    bottom->addWidget(playLabel);
    bottom->addSpacing(4);
    bottom->addWidget(playSetting);
    bottom->addSpacing(16);
    bottom->addWidget(apply);

    content = new QWidget(this);
    content->installEventFilter(this);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    section = new LibrarySection(content, language->getTranslation(QStringLiteral("KeyEffect"), QStringLiteral("按键特效")),
                                 this);
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(section->header);
    contentColumn->addLayout(headerRow);
    contentColumn->addWidget(section->body);
    contentColumn->addStretch();
    initLocalIconsWidget();
    initCustomIconsWidget();

    auto *scroll = new QScrollArea(this);
    scroll->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(resourceText(QStringLiteral(":/qss/QScrollArea.qss")));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scroll);
    column->addLayout(bottom);
    setStyleSheet(libraryWindowStyle());
    remove->setVisible(mode == 0);
}

void KXMotionGraphLibrary::setMode(int mode)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    if (mode == 0) {
        setWindowTitle(language->getTranslation(QStringLiteral("VideoBackgroundLibrary"), QStringLiteral("视频背景库")));
        thumbSize = QSize(130, 100);
        filters = QStringList{QStringLiteral("*.mp4")};
    } else if (mode == 1) {
        setWindowTitle(language->getTranslation(QStringLiteral("MotionEffectsLib"), QStringLiteral("动效库")));
        thumbSize = QSize(80, 80);
        filters = QStringList{QStringLiteral("*.gif")};
    }
}

void KXMotionGraphLibrary::initLocalIconsWidget()
{
    listFolder(LibraryFrame::builtInFolder(QStringLiteral("motionGraphLib/motionGraphLib")));
}

void KXMotionGraphLibrary::initCustomIconsWidget()
{
    listFolder(LibraryFrame::userFolder(QStringLiteral("motionGraphLib/motionGraphLib")));
}

void KXMotionGraphLibrary::listFolder(const QString &folder)
{
    const QStringList paths = LibraryFrame::listFolder(folder, filters);
    if (paths.isEmpty())
        return;
    if (!thumbnails) {
        thumbnails = new LibraryFrame::ThumbnailQueue(this, [this](const LibraryFrame::Thumbnail &thumbnail) {
            if (!thumbnail.frame.isNull())
                section->add(LibraryFrame::makeThumbnail(section->body, thumbnail.path, thumbnail.frame,
                                                         LibrarySection::thumbnail, 0.9, 2),
                             width());
        });
    }
    thumbnails->add(paths);
}

void KXMotionGraphLibrary::loadBackgroundVideo(const QString &fileName, const QString &folderPath)
{
    const QString path = folderPath + QLatin1Char('/') + fileName;
    const QImage frame = ExtractFrames_two(path);
    if (!frame.isNull())
        section->add(LibraryFrame::makeThumbnail(section->body, path, frame, LibrarySection::thumbnail, 0.9, 2),
                     width());
}

QList<QLabel *> KXMotionGraphLibrary::labels() const
{
    return section->labels;
}

void KXMotionGraphLibrary::setLabelStyle(QLabel *label, bool isSelected)
{
    if (label)
        label->setStyleSheet(isSelected ? LibraryFrame::selectedStyle(2) : LibraryFrame::unselectedStyle(2));
}

void KXMotionGraphLibrary::rearrangeLabels()
{
    section->rearrange(width());
}

bool KXMotionGraphLibrary::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == content || watched == section->body) {
            selected = nullptr;
            for (QLabel *each : section->labels)
                setLabelStyle(each, false);
            return true;
        }
        auto *label = qobject_cast<QLabel *>(watched);
        if (label && section->labels.contains(label)
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            selected = label;
            for (QLabel *each : section->labels)
                setLabelStyle(each, each == label);
            useAll->show();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KXMotionGraphLibrary::onApply()
{
    if (!selected)
        return;
    emit sigSelectMotionGraphSet(selected->property("videoPath").toString(), playSetting->currentIndex(), 0,
                                 useAll->isChecked());
    close();
}

void KXMotionGraphLibrary::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
