#include "inspector/forms/kxtouchbarsettingform.h"

#include "background/kxbackgroundstyle.h"
#include "background/riqualslider.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_language.h"
#include "common/utilities_safewrite.h"
#include "common/pendingwrites.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/forms/kxformsupport.h"
#include "plugin/kxpluginserver.h"
#include "profile/kxprofilemanager.h"

#include <QComboBox>
#include <QFile>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

QString &programOverride()
{
    static QString path;
    return path;
}

CustomSliderT *slider(QWidget *parent, const char *name, int width, int maximum, bool ticks, int groove)
{
    auto *control = new CustomSliderT(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setOrientation(Qt::Horizontal);
    // Up to `width` wide, and a little narrower where the form scrolls and its scroll bar takes
    // the room: the fields beside it keep their whole width.
    control->setFixedHeight(24);
    control->setMinimumWidth(width - 40);
    control->setMaximumWidth(width);
    control->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    control->setRange(0, maximum);
    control->setSingleStep(1);
    control->setPageStep(1);
    control->setFocusPolicy(Qt::StrongFocus);
    control->setShowTicks(ticks);
    control->setGrooveHeight(groove);
    control->setHandleRadius(6);
    return control;
}

QPushButton *swatch(QWidget *parent, const char *name, const QColor &colour)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(36, 24);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(%1, %2, %3); border: none; }")
                              .arg(colour.red())
                              .arg(colour.green())
                              .arg(colour.blue()));
    return button;
}

void paint(QPushButton *button, const QColor &colour)
{
    button->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}

} // namespace

const QList<int> &KXTouchbarSettingForm::widths()
{
    static const QList<int> table{66, 85, 116, 142, 180, 370, 750};
    return table;
}

void KXTouchbarSettingForm::setCaptureProgram(const QString &path)
{
    programOverride() = path;
}

QString KXTouchbarSettingForm::captureProgram()
{
    if (!programOverride().isEmpty())
        return programOverride();
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/ScreenCaptureTool"));
}

KXTouchbarSettingForm::KXTouchbarSettingForm(QWidget *parent)
    : QWidget(parent)
{
    using KXFormSupport::text;
    m_width = slider(this, "stripWidth", 300, 6, true, 6);
    m_transparency = slider(this, "stripTransparency", 180, 100, false, 4);
    m_borderWidth = slider(this, "stripBorderWidth", 180, 20, false, 4);
    m_backgroundSwatch = swatch(this, "stripBackground", m_backgroundColour);
    m_borderSwatch = swatch(this, "stripBorderColour", m_borderColour);
    const QString buttonStyle = QStringLiteral(
        "QPushButton {text-align: center;border: 1px solid rgb(211, 211, 211);border-radius: 2px;}");
    m_fileButton = new QPushButton(text("SelectFile", "选择文件"), this);
    m_fileButton->setObjectName(QStringLiteral("stripFile"));
    m_fileButton->setToolTip(text("SelectLocalFile", "选择本地文件"));
    m_screenshotButton = new QPushButton(text("ScreenCapture", "截图"), this);
    m_screenshotButton->setObjectName(QStringLiteral("stripScreenshot"));
    for (QPushButton *button : {m_fileButton, m_screenshotButton}) {
        button->setFixedSize(100, 24);
        button->setStyleSheet(buttonStyle);
    }
    m_borderStyle = new QComboBox(this);
    m_borderStyle->setObjectName(QStringLiteral("stripBorderStyle"));
    // As wide as its longest choice, in the look of the forms' other drop-downs.
    m_borderStyle->setFixedHeight(24);
    m_borderStyle->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    QFile comboLook(QStringLiteral(":/qss/QComboBox.qss"));
    if (comboLook.open(QIODevice::ReadOnly))
        m_borderStyle->setStyleSheet(QString::fromUtf8(comboLook.readAll()));
    // The numbers are stored; the cell draws 2 as dashes and 3 as dots, so the words follow that.
    m_borderStyle->addItems({text("None", "无"), text("solid", "实线"), text("dashed", "虚线"), text("dotted", "点线"),
                             text("double", "双线"), text("3d", "3D")});

    auto row = [this](const QString &label, std::initializer_list<QWidget *> controls) {
        auto *layout = new QHBoxLayout;
        layout->setContentsMargins(0, 0, 0, 0);
        auto *caption = new QLabel(label + LanguageUtilities::instance()->labelColon(), this);
        caption->setFixedSize(120, 24);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(caption);
        for (QWidget *control : controls)
            layout->addWidget(control);
        layout->addStretch();
        return layout;
    };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->addLayout(row(text("Width", "宽度"), {m_width}));
    layout->addLayout(row(text("transparency", "透明度"), {m_transparency}));
    layout->addLayout(row(text("BackgroundColor", "背景色"), {m_backgroundSwatch}));
    layout->addLayout(row(text("BackgroundSelect", "背景选择"), {m_fileButton, m_screenshotButton}));
    layout->addLayout(row(text("BorderStyle", "边框风格"), {m_borderStyle}));
    layout->addLayout(row(text("BorderColor", "边框颜色"), {m_borderSwatch}));
    layout->addLayout(row(text("BorderWidth", "边框宽度"), {m_borderWidth}));

    connect(m_width, &QSlider::valueChanged, this, &KXTouchbarSettingForm::onWidthChanged);
    connect(m_transparency, &QSlider::valueChanged, this, &KXTouchbarSettingForm::onTransparencyChanged);
    connect(m_borderWidth, &QSlider::valueChanged, this, &KXTouchbarSettingForm::onBorderWidthChanged);
    connect(m_borderStyle, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KXTouchbarSettingForm::onBorderStyleChanged);
    connect(m_backgroundSwatch, &QPushButton::clicked, this, &KXTouchbarSettingForm::pickBackgroundColour);
    connect(m_borderSwatch, &QPushButton::clicked, this, &KXTouchbarSettingForm::pickBorderColour);
    connect(m_fileButton, &QPushButton::clicked, this, &KXTouchbarSettingForm::pickBackgroundFile);
    connect(m_screenshotButton, &QPushButton::clicked, this, &KXTouchbarSettingForm::takeScreenshot);
}

KXActionCanvasLabel *KXTouchbarSettingForm::boundItem() const
{
    return m_item;
}

void KXTouchbarSettingForm::showTouchbarSettingWidget(KXActionCanvasLabel *item)
{
    m_item = item;
    if (!item)
        return;
    item->record().setPropertyInspectorContext(QString());
    item->setFocus(Qt::OtherFocusReason);
    show();
    // Filling runs the handlers of controls that move, as a change of the user would.
    const QJsonObject settings = item->record().getSettings();
    m_width->setValue(
        int(widths().indexOf(settings.value(QStringLiteral("touchbarWidth")).toInt(widths().at(kDefaultWidthIndex)))));
    m_transparency->setValue(item->record().getbackgroundTransparency(-1));
    m_backgroundColour = item->record().getbackgroundColor(-1);
    paint(m_backgroundSwatch, m_backgroundColour);
    m_borderStyle->setCurrentIndex(settings.value(QStringLiteral("borderStyle")).toInt(0));
    m_borderColour = QColor(settings.value(QStringLiteral("borderColor")).toString(QStringLiteral("#ffffff")));
    if (!m_borderColour.isValid())
        m_borderColour = Qt::black;
    paint(m_borderSwatch, m_borderColour);
    m_borderWidth->setValue(settings.value(QStringLiteral("borderWidth")).toInt(0));
}

void KXTouchbarSettingForm::announce(KXActionCanvasLabel *item)
{
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->didReceiveSettings(QString(), item->runner().actionAddress());
    emit item->sigUpdateTouchbarWidget();
}

void KXTouchbarSettingForm::writeSetting(const QString &key, const QJsonValue &value)
{
    QJsonObject settings = m_item->record().getSettings();
    settings.insert(key, value);
    m_item->record().setSettings(settings);
}

void KXTouchbarSettingForm::onWidthChanged(int index)
{
    if (!m_item || index < 0 || index >= widths().size())
        return;
    writeSetting(QStringLiteral("touchbarWidth"), widths().at(index));
    m_item->setFixedWidth(widths().at(index) / 2);
    m_item->updateThisPixmap();
    announce(m_item);
}

void KXTouchbarSettingForm::onTransparencyChanged(int value)
{
    if (!m_item)
        return;
    m_item->record().setbackgroundTransparency(value);
    m_item->updateThisPixmap();
    m_item->picture().sendThisPixmap();
}

void KXTouchbarSettingForm::onBorderStyleChanged(int index)
{
    if (!m_item || index < 0)
        return;
    writeSetting(QStringLiteral("borderStyle"), index);
    m_item->updateThisPixmap();
    announce(m_item);
}

void KXTouchbarSettingForm::onBorderWidthChanged(int value)
{
    if (!m_item)
        return;
    writeSetting(QStringLiteral("borderWidth"), value);
    m_item->updateThisPixmap();
    announce(m_item);
}

void KXTouchbarSettingForm::pickBorderColour()
{
    if (!m_item)
        return;
    const QColor colour = UiPrompts::getColor(m_borderColour, nullptr, KXFormSupport::text("SelectColor", "选择颜色"));
    if (!colour.isValid() || !m_item)
        return;
    m_borderColour = colour;
    paint(m_borderSwatch, colour);
    writeSetting(QStringLiteral("borderColor"), colour.name());
    m_item->updateThisPixmap();
    announce(m_item);
}

void KXTouchbarSettingForm::pickBackgroundColour()
{
    if (!m_item)
        return;
    const QColor colour = UiPrompts::getColor(m_backgroundColour, nullptr,
                                              KXFormSupport::text("SelectColor", "选择颜色"));
    if (!colour.isValid() || !m_item)
        return;
    m_backgroundColour = colour;
    paint(m_backgroundSwatch, colour);
    m_item->record().tryToRemoveOldBackGroundImage();
    m_item->record().setbackgroundColor(colour);
    m_item->updateThisPixmap();
}

void KXTouchbarSettingForm::openEditor(KXActionCanvasLabel *target, const QImage &picture)
{
    auto *editor = new KXBackGroundStyle;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setImageSize(target->width() * 2, target->height() * 2);
    if (!picture.isNull())
        editor->InitImage(picture);
    const QPointer<KXActionCanvasLabel> item = target;
    connect(editor, &KXBackGroundStyle::sigGetImage, this,
            [item](QImage image, KXBackGroundStyle *closing) { storeBackground(item, image, closing); });
    editor->show();
    emit backgroundEditorOpened(editor);
}

void KXTouchbarSettingForm::pickBackgroundFile()
{
    if (m_item)
        openEditor(m_item, QImage());
}

void KXTouchbarSettingForm::storeBackground(QPointer<KXActionCanvasLabel> item, const QImage &image,
                                            KXBackGroundStyle *editor)
{
    // The item may have gone while the editor was open: the picture is dropped then.
    if (item) {
        const QString folder = item->record().getCurrentProfilePath();
        const QString name = KXProfileManager::instance()->getCustomImagesName(folder, QStringLiteral("png"));
        if (!name.isEmpty()) {
            // The user's change: a picture that cannot be written now waits with it.
            KXPendingWrites &pending = KXPendingWrites::instance();
            const QString path = QDir::toNativeSeparators(folder + QStringLiteral("/Images/") + name);
            if (!pending.makeFolders(folder + QStringLiteral("/Images")).isKept()
                || !pending.writeImage(path, image, "png", 100).isKept())
                qWarning() << "The strip item's background picture could not be written:" << path;
            item->picture().setbackGroundImage(name);
        }
    }
    if (editor)
        editor->close();
}

void KXTouchbarSettingForm::takeScreenshot()
{
    if (!m_item)
        return;
    // The picture comes back as a file in a folder of our own, never through the clipboard.
    auto *folder = new QTemporaryDir;
    if (!folder->isValid()) {
        delete folder;
        return;
    }
    const QString output = folder->filePath(QStringLiteral("screenshot.png"));
    auto *process = new QProcess;
    const QPointer<KXActionCanvasLabel> item = m_item;
    const QPointer<KXTouchbarSettingForm> form = this;
    connect(process, &QProcess::finished, this,
            [form, item, process, folder, output](int code, QProcess::ExitStatus status) {
                const QImage picture(output);
                if (form && item && status == QProcess::NormalExit && code == 0 && !picture.isNull())
                    form->openEditor(item, picture);
                process->deleteLater();
                delete folder;
            });
    connect(process, &QProcess::errorOccurred, this, [process, folder](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qWarning() << "The screenshot program could not start:" << process->program();
        process->deleteLater();
        delete folder;
    });
    const QStringList arguments{
        QStringLiteral("-language"),     Utilities::getLanguageString(KXCoreConfiguration::getSoftwareUUID()),
        QStringLiteral("-softwareUUID"), KXCoreConfiguration::getSoftwareUUID(),
        QStringLiteral("-targetQSize"),  QStringLiteral("%1,%2").arg(m_item->width()).arg(m_item->height()),
        QStringLiteral("-isRoundRect"),  QStringLiteral("false"),
        QStringLiteral("-isKXScale"),    QStringLiteral("false"),
        QStringLiteral("-isEllipse"),    QStringLiteral("false"),
        QStringLiteral("-output"),       output,
    };
    process->setWorkingDirectory(QCoreApplication::applicationDirPath());
    process->start(captureProgram(), arguments, QIODevice::ReadWrite);
}
