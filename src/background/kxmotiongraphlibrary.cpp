#include "background/kxmotiongraphlibrary.h"

#include "background/kxriqualbackgroundstyle.h"
#include "background/libraryframe.h"
#include "background/librarysection.h"
#include "common/languageutilities.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

KXMotionGraphLibrary::KXMotionGraphLibrary(QWidget *parent, int mode)
    : QWidget(parent)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    LibraryFrame::setUpWindow(this);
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
    playSetting->setStyleSheet(LibraryFrame::resourceText(QStringLiteral(":/qss/QComboBox.qss")));
    apply = LibraryFrame::makeButton(this, QStringLiteral("Apply"), QStringLiteral("应用"));
    remove = LibraryFrame::makeButton(this, QStringLiteral("Delete"), QStringLiteral("删除"));
    connect(apply, &QPushButton::clicked, this, &KXMotionGraphLibrary::onApply);
    QHBoxLayout *bottom = LibraryFrame::buttonRow(remove);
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

    LibraryFrame::stack(this, LibraryFrame::makeScroll(this, content), bottom);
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
        }, LibraryFrame::overlayFrame);
    }
    thumbnails->add(paths);
}

void KXMotionGraphLibrary::loadBackgroundVideo(const QString &fileName, const QString &folderPath)
{
    const QString path = folderPath + QLatin1Char('/') + fileName;
    const QImage frame = LibraryFrame::overlayFrame(path);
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
            LibraryFrame::highlight(section->labels, nullptr, 2);
            return true;
        }
        if (QLabel *label = LibraryFrame::pressedThumbnail(watched, event, section->labels)) {
            selected = label;
            LibraryFrame::highlight(section->labels, label, 2);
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
    LibraryFrame::paintBackground(this);
    QWidget::paintEvent(event);
}
