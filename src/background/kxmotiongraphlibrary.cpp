/*
 * Shows animated effects in two groups, for a single key and for the whole screen, and reports the
 * chosen one with its play settings. The folder a file comes from decides its group: whole-screen
 * paths are remembered before the files are queued, and the queue's callback looks each path up to
 * pick the section. Mouse presses pass through one event filter that keeps the selection and shows
 * or hides the all-keys box to match. Applying reads the selection and the controls, emits one
 * signal and closes the window.
 */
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
    // Sets the filters that the listing further down depends on. The title above remains when the
    // mode is neither 0 nor 1.
    setMode(mode);

    useAll = new QCheckBox(language->getTranslation(QStringLiteral("UseAll"), QStringLiteral("应用全部")), this);
    // Hidden until a key effect is selected; eventFilter() then decides whether it shows.
    useAll->hide();
    auto *playLabel = new QLabel(language->getTranslation(QStringLiteral("PlaySetting"), QStringLiteral("播放设置")),
                                 this);
    playLabel->setAlignment(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter);
    playLabel->setFixedSize(100, 40);
    playSetting = new QComboBox(this);
    // onApply() sends the index, not the text, so the order of the items is part of the signal's
    // meaning: 0 for none, 1 for random play.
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
    section = new LibrarySection(content,
                                 language->getTranslation(QStringLiteral("KeyEffect"), QStringLiteral("按键特效")),
                                 this);
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(section->header);
    contentColumn->addLayout(headerRow);
    contentColumn->addWidget(section->body);
    // Whole-screen effects play over the keypad's whole screen from the pressed key; one is
    // always the page's, for every key, so the "UseAll" choice does not apply to them.
    screenSection = new LibrarySection(
        content, language->getTranslation(QStringLiteral("FullScreenEffect"), QStringLiteral("全屏特效")), this);
    auto *screenHeaderRow = new QHBoxLayout;
    screenHeaderRow->setContentsMargins(0, 0, 0, 0);
    screenHeaderRow->addWidget(screenSection->header);
    contentColumn->addLayout(screenHeaderRow);
    contentColumn->addWidget(screenSection->body);
    contentColumn->addStretch();
    // Both calls need the two sections and the filters in place. Built-in effects are queued
    // before the user's own.
    initLocalIconsWidget();
    initCustomIconsWidget();

    LibraryFrame::stack(this, LibraryFrame::makeScroll(this, content), bottom);
    setStyleSheet(libraryWindowStyle());
    remove->setVisible(mode == 0);
}

// Affects later listings only; thumbnails already shown are neither removed nor filtered again.
// Other modes change nothing.
void KXMotionGraphLibrary::setMode(int mode)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    if (mode == 0) {
        setWindowTitle(
            language->getTranslation(QStringLiteral("VideoBackgroundLibrary"), QStringLiteral("视频背景库")));
        thumbSize = QSize(130, 100);
        filters = QStringList{QStringLiteral("*.mp4")};
    } else if (mode == 1) {
        setWindowTitle(language->getTranslation(QStringLiteral("MotionEffectsLib"), QStringLiteral("动效库")));
        thumbSize = QSize(80, 80);
        filters = QStringList{QStringLiteral("*.gif")};
    }
}

// The flag given with each folder is the sole mark of a whole-screen effect; nothing in the file
// itself is examined for it.
void KXMotionGraphLibrary::initLocalIconsWidget()
{
    listFolder(LibraryFrame::builtInFolder(QStringLiteral("motionGraphLib/motionGraphLib")), false);
    listFolder(LibraryFrame::builtInFolder(QStringLiteral("motionGraphLib/fullMotionLib")), true);
}

void KXMotionGraphLibrary::initCustomIconsWidget()
{
    listFolder(LibraryFrame::userFolder(QStringLiteral("motionGraphLib/motionGraphLib")), false);
    listFolder(LibraryFrame::userFolder(QStringLiteral("motionGraphLib/fullMotionLib")), true);
}

void KXMotionGraphLibrary::listFolder(const QString &folder, bool wholeScreen)
{
    const QStringList paths = LibraryFrame::listFolder(folder, filters);
    if (paths.isEmpty())
        return;
    // Has to happen before the paths are queued: the callback receives just a thumbnail and its
    // path, and a path not in this set goes to the key effects.
    if (wholeScreen) {
        for (const QString &path : paths)
            screenEffectPaths.insert(path);
    }
    // One queue serves all the folders, so the callback cannot capture wholeScreen from the call
    // that created it; it would then sort every later folder by the first one's flag.
    if (!thumbnails) {
        thumbnails = new LibraryFrame::ThumbnailQueue(
            this,
            [this](const LibraryFrame::Thumbnail &thumbnail) {
                // A file without a readable frame is left out of the library.
                if (thumbnail.frame.isNull())
                    return;
                LibrarySection *target = screenEffectPaths.contains(thumbnail.path) ? screenSection : section;
                target->add(LibraryFrame::makeThumbnail(target->body, thumbnail.path, thumbnail.frame,
                                                        LibrarySection::thumbnail, 0.9, 2),
                            width());
            },
            LibraryFrame::overlayFrame);
    }
    thumbnails->add(paths);
}

// Adds one file directly, without the queue: the frame is read during the call and the thumbnail
// is in place on return. It goes to the key effects whatever folder it comes from, and a file
// without a frame is silently ignored.
void KXMotionGraphLibrary::loadBackgroundVideo(const QString &fileName, const QString &folderPath)
{
    const QString path = folderPath + QLatin1Char('/') + fileName;
    const QImage frame = LibraryFrame::overlayFrame(path);
    if (!frame.isNull())
        section->add(LibraryFrame::makeThumbnail(section->body, path, frame, LibrarySection::thumbnail, 0.9, 2),
                     width());
}

// Key effects come first, then whole-screen effects, each in the order of its section.
QList<QLabel *> KXMotionGraphLibrary::labels() const
{
    return section->labels + screenSection->labels;
}

// A null label is accepted and ignored.
void KXMotionGraphLibrary::setLabelStyle(QLabel *label, bool isSelected)
{
    if (label)
        label->setStyleSheet(isSelected ? LibraryFrame::selectedStyle(2) : LibraryFrame::unselectedStyle(2));
}

void KXMotionGraphLibrary::rearrangeLabels()
{
    section->rearrange(width());
    screenSection->rearrange(width());
}

// A press on empty space clears the selection and one on a thumbnail selects it; both are
// consumed, and everything else goes on to QWidget. The label list is taken once, so the hit test
// and the highlighting work on the same labels.
bool KXMotionGraphLibrary::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QList<QLabel *> all = labels();
        if (watched == content || watched == section->body || watched == screenSection->body) {
            selected = nullptr;
            LibraryFrame::highlight(all, nullptr, 2);
            return true;
        }
        if (QLabel *label = LibraryFrame::pressedThumbnail(watched, event, all)) {
            selected = label;
            LibraryFrame::highlight(all, label, 2);
            // A whole-screen effect already applies to every key, so the box is offered for key
            // effects alone. Hiding it keeps its tick, which is why onApply() checks the kind of
            // effect again.
            useAll->setVisible(!screenSection->labels.contains(label));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// With nothing selected the window stays open and no signal is sent.
void KXMotionGraphLibrary::onApply()
{
    if (!selected)
        return;
    const bool wholeScreen = screenSection->labels.contains(selected.data());
    // With random play chosen and the box ticked, a key effect sends 1, 0, true after the path. A
    // whole-screen effect sends 1, 1, false, because a tick left from an earlier selection must
    // not count.
    emit sigSelectMotionGraphSet(selected->property("videoPath").toString(), playSetting->currentIndex(),
                                 wholeScreen ? 1 : 0, !wholeScreen && useAll->isChecked());
    close();
}

// The shared library background is painted first, so that it lies beneath whatever QWidget paints.
void KXMotionGraphLibrary::paintEvent(QPaintEvent *event)
{
    LibraryFrame::paintBackground(this);
    QWidget::paintEvent(event);
}
