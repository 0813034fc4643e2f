#include "inspector/forms/kxopenforms.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/uiprompts.h"
#include "common/utilities_apps.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "common/pendingwrites.h"
#include "controls/kxdroptextedit.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/forms/formsupport.h"
#include "profile/kxprofilemanager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

using InspectorForm::text;

KX_REGISTER_INSPECTOR_FORM(KXOpenForm, {ActionKinds::kOpen})
KX_REGISTER_INSPECTOR_FORM(KXCloseForm, {ActionKinds::kClose})
KX_REGISTER_INSPECTOR_FORM(KXOpenAppsForm, {ActionKinds::kOpenApps})

namespace {

QPushButton *iconButton(const char *objectName, const QString &toolTip, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(objectName));
    button->setFixedSize(24, 24);
    button->setToolTip(toolTip);
    return button;
}

QCheckBox *optionBox(const QString &label, QWidget *parent)
{
    auto *box = new QCheckBox(label, parent);
    box->setFixedSize(200, 24);
    return box;
}

QHBoxLayout *row(QVBoxLayout *column)
{
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    column->addLayout(line);
    return line;
}

} // namespace

// ---- KXPathForm ---------------------------------------------------------------------------------

KXPathForm::KXPathForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(typingPauseMs);
    connect(m_typingPause, &QTimer::timeout, this, [this] {
        // The path goes to the action it was typed for, or nowhere.
        if (m_typedFor && m_typedFor == editedCell() && m_typedItem == editedItemIndex())
            takePath();
    });
}

void KXPathForm::setupPathEdit(KXDropTextEdit *edit)
{
    m_path = edit;
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    edit->setFixedHeight(24);
    connect(edit, &QTextEdit::textChanged, this, [this] {
        if (!editedCell())
            return;
        m_typedFor = editedCell();
        m_typedItem = editedItemIndex();
        m_typingPause->start();
    });
}

void KXPathForm::release()
{
    // A path still waiting for the pause is taken before the form lets its action go.
    if (m_typingPause->isActive()) {
        m_typingPause->stop();
        if (m_typedFor && m_typedFor == editedCell())
            takePath();
    }
    KXInspectorForm::release();
}

void KXPathForm::fillPath(const QString &path)
{
    m_typingPause->stop();
    const QSignalBlocker blocker(m_path);
    m_path->setPlainText(path);
}

void KXPathForm::choosePath(const QString &path)
{
    fillPath(path);
    takePath();
}

QString KXPathForm::chooseFile(const QString &filter)
{
    return UiPrompts::getOpenFileName(nullptr, text("SelectFile", QStringLiteral("选择文件")),
                                      Utilities::getOpenFilePath(), filter);
}

void KXPathForm::takePath()
{
    m_typingPause->stop();
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    const QString path = m_path->toPlainText();
    if (path == cell->record().getOpenActionUrl())
        return;
    const FileInformation information = cell->record().getFileInformation(path);
    cell->record().setFileInformation(information);
    Utilities::saveOpenFilePath(information.folderPath);
    QString image = QStringLiteral("Images/btn_launch");
    if (!information.icon.isNull()) {
        const QString name = KXProfileManager::instance()->getCustomImagesName(cell->record().getCurrentProfilePath(),
                                                                               QStringLiteral("png"));
        // The picture is the user's change: one that cannot be written now waits with it.
        if (!name.isEmpty()
            && KXPendingWrites::instance()
                   .writeImage(cell->record().getCustomImagesAbsolutePath(name), information.icon.toImage(), "png", 100)
                   .isKept())
            image = name;
    }
    cell->picture().setImage(image);
    cell->record().setTitle(information.name);
    InspectorForm::storeValue(cell->record(), QStringLiteral("path"), path, false);
    emit settingsEdited();
}

// ---- KXOpenForm ---------------------------------------------------------------------------------

KXOpenForm::KXOpenForm(QWidget *parent)
    : KXPathForm(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout *pathRow = row(column);
    pathRow->addWidget(InspectorForm::caption(text("AppOrFile_", QStringLiteral("应用/文件：")), this));
    auto *path = new KXDropTextEdit(this);
    setupPathEdit(path);
    pathRow->addWidget(path, 1);
    m_folderButton = iconButton("openFolderSelectButton", text("SelectDir", QStringLiteral("选择文件夹")), this);
    m_fileButton = iconButton("openFileSelectButton", text("SelectFile", QStringLiteral("选择文件")), this);
    pathRow->addWidget(m_folderButton);
    pathRow->addWidget(m_fileButton);

    QHBoxLayout *argumentsRow = row(column);
    argumentsRow->addWidget(InspectorForm::caption(text("Arguments_", QStringLiteral("参数：")), this));
    m_arguments = new QLineEdit(this);
    m_arguments->setPlaceholderText(QStringLiteral(" -arguments1  -arguments2"));
    argumentsRow->addWidget(m_arguments);

    // The open-or-show choice is kept in the action but never offered.
    m_openOrShow = optionBox(text("OpenOrShow", QStringLiteral("打开/显示")), this);
    m_openOrShow->setToolTip(text("OpenOrShowTip", QStringLiteral("再按显示， 最小化到托盘无效")));
    m_openOrShow->hide();

    connect(m_folderButton, &QPushButton::clicked, this, [this] {
        const QString folder = UiPrompts::getExistingDirectory(nullptr, text("SelectDir", QStringLiteral("选择文件夹")),
                                                               Utilities::getOpenFilePath());
        if (!folder.isEmpty() && editedCell())
            choosePath(QDir::toNativeSeparators(folder));
    });
    connect(m_fileButton, &QPushButton::clicked, this, [this] {
        const QString file = chooseFile(text("AllFile", QStringLiteral("所有文件")) + QStringLiteral("(*)")
                                        + QStringLiteral(";;") + text("App", QStringLiteral("应用程序"))
                                        + QStringLiteral(" (*.desktop)"));
        if (!file.isEmpty() && editedCell())
            choosePath(file);
    });
    connect(m_arguments, &QLineEdit::textEdited, this, [this](const QString &value) {
        KXActionCanvasLabel *cell = editedCell();
        if (cell && value != cell->record().getOpenActionArguments()
            && InspectorForm::storeValue(cell->record(), QStringLiteral("appArguments"), value, true))
            emit settingsEdited();
    });
    connect(m_openOrShow, &QCheckBox::stateChanged, this, [this](int state) {
        if (KXActionCanvasLabel *edited = editedCell();
            edited
            && InspectorForm::storeValue(edited->record(), QStringLiteral("openShowState"), state != Qt::Unchecked,
                                         false))
            emit settingsEdited();
    });
}

void KXOpenForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    if (!cell)
        return;
    const QJsonObject settings = cell->record().getSettings();
    fillPath(cell->record().getOpenActionUrl());
    m_arguments->setText(cell->record().getOpenActionArguments());
    const QSignalBlocker blocker(m_openOrShow);
    m_openOrShow->setChecked(settings.value(QLatin1String("openShowState")).toBool(false));
}

// ---- KXCloseForm --------------------------------------------------------------------------------

KXCloseForm::KXCloseForm(QWidget *parent)
    : KXPathForm(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout *pathRow = row(column);
    pathRow->addWidget(InspectorForm::caption(text("App_", QStringLiteral("应用程序：")), this));
    auto *path = new KXDropTextEdit(this);
    setupPathEdit(path);
    pathRow->addWidget(path, 1);
    m_fileButton = iconButton("openFileSelectButton", text("SelectFile", QStringLiteral("选择文件")), this);
    pathRow->addWidget(m_fileButton);

    QHBoxLayout *forceRow = row(column);
    forceRow->addWidget(InspectorForm::spacerCaption(this));
    m_forceQuit = optionBox(text("forceOut", QStringLiteral("强制退出")), this);
    forceRow->addWidget(m_forceQuit);
    forceRow->addStretch();
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("JITEM-ONE"))
        m_forceQuit->hide();

    connect(m_fileButton, &QPushButton::clicked, this, [this] {
        const QString file = chooseFile(text("App", QStringLiteral("应用程序")) + QStringLiteral("( *.desktop)"));
        if (!file.isEmpty() && editedCell())
            choosePath(file);
    });
    connect(m_forceQuit, &QCheckBox::stateChanged, this, [this](int state) {
        if (KXActionCanvasLabel *edited = editedCell();
            edited
            && InspectorForm::storeValue(edited->record(), QStringLiteral("forceOut"), state != Qt::Unchecked, false))
            emit settingsEdited();
    });
}

void KXCloseForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    if (!cell)
        return;
    fillPath(cell->record().getCloseActionUrl());
    const QSignalBlocker blocker(m_forceQuit);
    m_forceQuit->setChecked(cell->record().getSettings().value(QLatin1String("forceOut")).toBool(false));
}

// ---- KXOpenAppsForm -----------------------------------------------------------------------------

KXOpenAppsForm::KXOpenAppsForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout *nameRow = row(column);
    nameRow->addWidget(InspectorForm::caption(text("AppName_", QStringLiteral("Nombre App")), this));
    m_applications = new QComboBox(this);
    m_applications->setFixedHeight(24);
    QFile sheet(QStringLiteral(":/qss/QComboBox.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        m_applications->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    nameRow->addWidget(m_applications, 1);

    QHBoxLayout *reloadRow = row(column);
    reloadRow->addStretch();
    m_reload = new QPushButton(text("ReloadApp", QStringLiteral("Reload Apps")), this);
    m_reload->setFixedSize(140, 32);
    m_reload->setStyleSheet(QStringLiteral(
        "QPushButton {    background-color:  rgb(80, 80, 80);    border: 2px solid #2980b9;    color: white;    "
        "padding: 5px;    border-radius: 5px;}QPushButton:hover {    background-color:  rgb(55, 55, 55);    "
        "border: 2px solid #1c6691;}QPushButton:pressed {    background-color: #1f77b4;    border: 2px solid #1c6691;}"));
    reloadRow->addWidget(m_reload);
    reloadRow->addStretch();

    connect(m_applications, qOverload<int>(&QComboBox::currentIndexChanged), this, &KXOpenAppsForm::applicationChosen);
    connect(m_reload, &QPushButton::clicked, this, &KXOpenAppsForm::reloadApplications);
}

void KXOpenAppsForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    if (!cell)
        return;
    // The list shown is always the one stored in this action (or step): its "appId" indexes it.
    const QJsonObject settings = cell->record().getSettings();
    const int stored = settings.value(QLatin1String("appId")).toInt(0);
    const QSignalBlocker blocker(m_applications);
    m_applications->clear();
    for (const QJsonValue &entry : settings.value(QLatin1String("applications")).toArray())
        m_applications->addItem(entry.toObject().value(QLatin1String("name")).toString());
    m_applications->setCurrentIndex(stored);
}

void KXOpenAppsForm::applicationChosen(int index)
{
    if (index < 0)
        return;
    if (KXActionCanvasLabel *edited = editedCell();
        edited && InspectorForm::storeValue(edited->record(), QStringLiteral("appId"), index, true))
        emit settingsEdited();
}

namespace {

// What the reload worker found: the list for the action, and the theme icons whose pictures are
// made on the interface thread (name, picture file).
struct ReloadedApplications
{
    QJsonArray applications;
    QList<QPair<QString, QString>> themeIcons;
};

} // namespace

void KXOpenAppsForm::reloadApplications()
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    const QPointer<KXActionCanvasLabel> target = cell;
    const int item = editedItemIndex();
    m_reload->setEnabled(false);
    auto *watcher = new QFutureWatcher<ReloadedApplications>(this);
    connect(watcher, &QFutureWatcher<ReloadedApplications>::finished, this, [this, watcher, target, item] {
        const ReloadedApplications reloaded = watcher->result();
        watcher->deleteLater();
        // Pixmaps are made here, on the interface thread.
        for (const auto &icon : reloaded.themeIcons)
            Utilities::saveImageSafely(Utilities::themeIconImage(icon.first), icon.second);
        m_reload->setEnabled(true);
        // The list belongs to the action the reload began for; another action shown meanwhile
        // keeps its own.
        if (target && target == editedCell() && item == editedItemIndex()) {
            InspectorForm::store(target->record(),
                                 QJsonObject{{QStringLiteral("appId"), 0},
                                             {QStringLiteral("applications"), reloaded.applications}},
                                 true);
            fill(target, item);
            emit settingsEdited();
        }
        emit reloadFinished();
    });
    watcher->setFuture(QtConcurrent::run([] {
        const QString folder = KXCellRecord::appsImageFolder();
        Utilities::makeFoldersSafely(folder);
        Utilities::getApps();
        const Utilities::InstalledApplications apps = Utilities::installedApplications();
        ReloadedApplications reloaded;
        for (int i = 0; i < apps.names.size(); ++i) {
            const QString path = apps.paths.value(i);
            const QString image = QDir::toNativeSeparators(folder + QLatin1Char('/')
                                                           + KXCellRecord::appsImageFileName(path));
            if (!apps.themeIcons.value(i).isEmpty())
                reloaded.themeIcons.append({apps.themeIcons.at(i), image});
            else if (i < apps.images.size())
                Utilities::saveImageSafely(apps.images.at(i), image);
            reloaded.applications.append(QJsonObject{{QStringLiteral("name"), apps.names.at(i)},
                                                     {QStringLiteral("path"), path},
                                                     {QStringLiteral("image"), image}});
        }
        Utilities::clearImageList();
        return reloaded;
    }));
}
