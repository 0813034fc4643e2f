#include "background/kxbackgroundlibrary.h"

#include "background/kxriqualbackgroundstyle.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/custommessagebox.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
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

KXBackgroundLibrary::KXBackgroundLibrary(QWidget *parent, int mode)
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

    apply = new QPushButton(language->getTranslation(QStringLiteral("Apply"), QStringLiteral("应用")), this);
    remove = new QPushButton(language->getTranslation(QStringLiteral("Delete"), QStringLiteral("删除")), this);
    for (QPushButton *button : {apply, remove}) {
        button->setFixedSize(100, 40);
        button->setStyleSheet(QString::fromUtf8(kButtonStyle));
    }
    connect(apply, &QPushButton::clicked, this, &KXBackgroundLibrary::onApply);
    connect(remove, &QPushButton::clicked, this, &KXBackgroundLibrary::onDelete);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 0, 10, 0);
    bottom->setAlignment(Qt::AlignRight);
    bottom->addWidget(remove);
    bottom->addStretch();
    bottom->addWidget(apply);

    content = new QWidget(this);
    grid = new QGridLayout(content);
    grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    grid->setSpacing(20);
    content->installEventFilter(this);
    initLocalIconsWidget();
    initCustomIconsWidget();

    scroll = new QScrollArea(this);
    scroll->setContextMenuPolicy(Qt::NoContextMenu);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scroll->setWidget(content);
    scroll->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(resourceText(QStringLiteral(":/qss/QScrollArea.qss")));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(scroll);
    column->addLayout(bottom);
    setStyleSheet(QStringLiteral("QWidget { /* 设置背景颜色 */ background-color: rgb(48, 48, 48); }"));
    remove->setVisible(mode == 0);
}

void KXBackgroundLibrary::setMode(int mode)
{
    if (mode != 0)
        return;
    setWindowTitle(LanguageUtilities::instance()->getTranslation(QStringLiteral("VideoBackgroundLibrary"),
                                                                 QStringLiteral("视频背景库")));
    thumbSize = QSize(130, 100);
    filters = QStringList{QStringLiteral("*.mp4")};
}

void KXBackgroundLibrary::initLocalIconsWidget()
{
    listFolder(LibraryFrame::builtInFolder(QStringLiteral("videoBackground")));
}

void KXBackgroundLibrary::initCustomIconsWidget()
{
    listFolder(LibraryFrame::userFolder(QStringLiteral("videoBackground")));
}

void KXBackgroundLibrary::listFolder(const QString &folder)
{
    const QStringList paths = LibraryFrame::listFolder(folder, filters);
    if (paths.isEmpty())
        return;
    // Decoding a first frame per file takes time: it happens on a worker, and the thumbnails
    // are placed in listing order as they are ready.
    if (!thumbnails) {
        thumbnails = new LibraryFrame::ThumbnailQueue(
            this, [this](const LibraryFrame::Thumbnail &thumbnail) { addThumbnail(thumbnail.path, thumbnail.frame); });
    }
    thumbnails->add(paths);
}

void KXBackgroundLibrary::loadBackgroundVideo(const QString &fileName, const QString &folderPath)
{
    const QString path = folderPath + QLatin1Char('/') + fileName;
    addThumbnail(path, ExtractFrames_two(path));
}

void KXBackgroundLibrary::addThumbnail(const QString &path, const QImage &frame)
{
    if (frame.isNull())
        return;
    QLabel *label = LibraryFrame::makeThumbnail(content, path, frame, thumbSize, 1.0, 1);
    LibraryFrame::place(grid, label, int(labelList.size()), LibraryFrame::columns(width(), grid, thumbSize));
    label->show();
    label->installEventFilter(this);
    labelList.append(label);
}

void KXBackgroundLibrary::setLabelStyle(QLabel *label, bool isSelected)
{
    if (label)
        label->setStyleSheet(isSelected ? LibraryFrame::selectedStyle(1) : LibraryFrame::unselectedStyle(1));
}

void KXBackgroundLibrary::rearrangeLabels()
{
    const int count = LibraryFrame::columns(width(), grid, thumbSize);
    while (grid->count() > 0)
        delete grid->takeAt(grid->count() - 1);
    for (int i = 0; i < labelList.size(); ++i)
        LibraryFrame::place(grid, labelList.at(i), i, count);
}

void KXBackgroundLibrary::select(QLabel *label)
{
    selected = label;
    for (QLabel *each : labelList)
        setLabelStyle(each, each == label);
    deletable = !LibraryFrame::isBuiltIn(label->property("videoPath").toString());
    remove->setCursor(deletable ? Qt::ArrowCursor : Qt::ForbiddenCursor);
}

bool KXBackgroundLibrary::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == content) {
            selected = nullptr;
            for (QLabel *each : labelList)
                setLabelStyle(each, false);
            return true;
        }
        auto *label = qobject_cast<QLabel *>(watched);
        if (label && labelList.contains(label) && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            select(label);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KXBackgroundLibrary::onApply()
{
    if (!selected)
        return;
    emit sigSelectVideoPath(selected->property("videoPath").toString());
    close();
}

void KXBackgroundLibrary::onDelete()
{
    if (!selected || !deletable)
        return;
    LanguageUtilities *language = LanguageUtilities::instance();
    // A user's file is gone for good: ask first.
    if (CustomMessageBox::showQuestion(language, this,
                                       language->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示")),
                                       language->getTranslation(QStringLiteral("DeleteBackgroundFile"),
                                                                QStringLiteral("确定要删除这个背景吗？")),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QLabel *label = selected;
    Utilities::deleteFile(label->property("videoPath").toString());
    labelList.removeAll(label);
    label->deleteLater();
    selected = nullptr;
}

void KXBackgroundLibrary::closeEvent(QCloseEvent *event)
{
    emit sigReleaseIconLibrary();
    QWidget::closeEvent(event);
}

void KXBackgroundLibrary::paintEvent(QPaintEvent *event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
