#include "cell/kxactioncanvaslabel.h"

#include "cell/regioncapturetool.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "profile/kxprofilemanager.h"

#include "cell/kxcellhost.h"
#include "common/kxpacketcounters.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_capabilities.h"
#include "edition/kxcoreconfiguration.h"
#include "common/windowplacement.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QJsonArray>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

void KXActionCanvasLabel::onSelectMotionEffectsLib()
{
    // The library window belongs to the background libraries; their owner shows it and hands
    // the user's choice to selectMotionEffects.
    emit sigOpenMotionEffectsLibrary(this);
}

void KXActionCanvasLabel::onSelectMotionEffects()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString caption = language->getTranslation(QStringLiteral("SelectFile"), QStringLiteral("选择文件"));
    const QString filter = QStringLiteral("%1 (*.gif *.webp *.mbg)")
                               .arg(language->getTranslation(QStringLiteral("Image"), QStringLiteral("图像")));
    const QString path = QFileDialog::getOpenFileName(this, caption, Utilities::getOpenFilePath(), filter);
    picture().applyMotionEffectFile(path);
}

void KXActionCanvasLabel::onResetMotionEffectsAction()
{
    if (picture().backgroundMotionGraphMovie) {
        picture().backgroundMotionGraphMovie->stop();
        picture().backgroundMotionGraphMovie->setFileName(QString());
    }

    QJsonObject settings = record().getThisSettings();
    const QString keyEffect = record().imagesFilePath(record().getCurrentProfilePath(),
                                                      settings.value(QLatin1String("motionEffects")).toString());
    if (!keyEffect.isEmpty())
        Utilities::deleteFile(keyEffect);
    settings.insert(QStringLiteral("motionEffects"), QString());
    settings.insert(QStringLiteral("motionGraphModeRandom"), 0);
    record().setSettings(settings);

    // The page keys of the page this cell shows: the current device's page may be another
    // device's.
    KXProfileManager *store = KXProfileManager::instance();
    ProfileData page = store->getProfileData(record().getCurrentProfileName(), record().getCurrentProfilePath());
    if (!page.isValid() || page.manifest.isEmpty())
        return;
    QJsonObject pageObject = page.manifest.object();
    pageObject.insert(QStringLiteral("useAllKey"), false);
    pageObject.insert(QStringLiteral("motionGraphModeRandom"), 0);
    pageObject.insert(QStringLiteral("motionGraphModeAllorKey"), 0);
    const QString sharedEffect = pageObject.value(QLatin1String("allMotionEffects")).toString();
    pageObject.insert(QStringLiteral("allMotionEffects"), QString());
    page.manifest = QJsonDocument(pageObject);
    store->saveProfileData(page);

    const QString sharedPath = record().imagesFilePath(record().getCurrentProfilePath(), sharedEffect);
    if (!sharedPath.isEmpty())
        Utilities::deleteFile(sharedPath);
}

void KXActionCanvasLabel::XostolCapVedio()
{
    if (!record().getCurrentDevice())
        return;
    // Every control but a knob records the area of a key.
    RegionCaptureTool::open(qobject_cast<QWidget *>(record().getCurrentDevice()->parent()),
                            record().getController() != QLatin1String("Knob"));
}

void KXActionCanvasLabel::showQueryMotionGraphTipsDialog()
{
    if (motionGraphTipsDialog())
        return;
    LanguageUtilities *language = LanguageUtilities::instance();
    auto *dialog = new QDialog(nullptr, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(KXCoreConfiguration::getSoftwareName());
    UiPrompts::setBoxMinimumSize(dialog, QSize(200, 120));

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(10, 5, 10, 5);
    auto *text = new QLabel(
        language->getTranslation(
            QStringLiteral("Bajem90Tips"),
            QStringLiteral(
                "为了保障您的流畅使用体验，在您设置了动态背景情况下，设置超过十个以上的动态图标，后续设置的图标将以静态展示。")),
        dialog);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    auto *askNoMore = new QCheckBox(language->getTranslation(QStringLiteral("AskNoMore"), QStringLiteral("不再询问")),
                                    dialog);
    askNoMore->setStyleSheet(QStringLiteral("QCheckBox:focus { outline: none; }"));
    layout->addWidget(askNoMore);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    auto *ok = new QPushButton(language->getTranslation(QStringLiteral("ok"), QStringLiteral("ok")), dialog);
    row->addWidget(ok);
    layout->addLayout(row);

    attachMotionGraphTipsDialog(dialog, askNoMore, ok);
    dialog->setModal(false);
    WindowPlacement::keepOverFrontWindow(dialog);
    dialog->show();
}
