#include "inspector/forms/kxmultiactionform.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/actionkinds.h"
#include "common/languageutilities.h"
#include "controls/customselectbutton.h"
#include "controls/hotkeychecker.h"
#include "edition/kxcoreconfiguration.h"
#include "inspector/forms/kxformsupport.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {
using ActionKinds::kCarousel;
using ActionKinds::kKnobGroup;
using ActionKinds::kRandom;
using ActionKinds::kRoutine;
using ActionKinds::kToggle;
using ActionKinds::kTrigger;
using ActionKinds::kWheel;

QLineEdit *numberField(QWidget *parent, const char *name, const QString &placeholder, const QString &pattern)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setFixedHeight(24);
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    field->setPlaceholderText(placeholder);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
    return field;
}

// A decimal text as a 32-bit number; empty or out of range gives 0.
int decimal(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

bool isEdition(const char *edition)
{
    return KXCoreConfiguration::getSoftwareUUID() == QLatin1String(edition);
}

} // namespace

// Every kind that holds other actions is edited here.
KX_REGISTER_INSPECTOR_FORM_FOR(KXMultiActionForm, ActionKinds::holdsOtherActions)

KXMultiActionForm::KXMultiActionForm(QWidget *parent)
    : KXInspectorForm(parent)
{
    using KXFormSupport::text;
    // Loop group.
    m_loopGroup = new QWidget(this);
    m_safeHotkey = new HotKeyChecker(this, m_loopGroup);

    m_loopRow = new QWidget(m_loopGroup);
    m_loopLabel = new QLabel(m_loopRow);
    m_loopLabel->setFixedSize(80, 24);
    m_loopLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_loopLabel->setContentsMargins(5, 5, 5, 5);
    m_loopLabel->setWordWrap(false);
    const QString loopText = text("EnablingLoops", "开启循环") + QLatin1Char(':');
    m_loopLabel->setText(m_loopLabel->fontMetrics().elidedText(loopText, Qt::ElideLeft, m_loopLabel->width()));
    m_loopLabel->setToolTip(loopText);
    if (isEdition("VRIHO")) {
        QFont font = m_loopLabel->font();
        font.setPointSize(9);
        m_loopLabel->setFont(font);
    }
    m_loop = new CustomSelectButton(m_loopRow);
    m_loop->setObjectName(QStringLiteral("loopSelect"));
    m_loop->setFixedHeight(24);
    m_loop->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const QString loopTips = text("loopTips", "");
    // The choices read in the interface language; the stored choice is their position.
    QString yes = text("Yes", "是") + QStringLiteral("  ") + loopTips;
    if (isEdition("VRIHO"))
        yes = text("Yes", "是") + QStringLiteral("  ");
    else if (isEdition("JITEM-ONE"))
        yes = loopTips;
    m_loop->setItems({text("No", "否"), yes});
    m_loop->setDefaultItem(0);
    auto *loopRow = new QHBoxLayout(m_loopRow);
    loopRow->setContentsMargins(0, 0, 0, 0);
    loopRow->addWidget(m_loopLabel);
    loopRow->addWidget(m_loop);

    m_currentStep = new QLabel(text("CurrentStepBy", "当前执行：%1步").arg(0), m_loopGroup);
    m_currentStep->setObjectName(QStringLiteral("currentStep"));
    m_currentStep->setFixedSize(200, 24);
    m_currentStep->setContentsMargins(45, 0, 0, 0);

    m_cycleSettings = new QWidget(m_loopGroup);
    m_cycleSettings->hide();
    m_cycleNumber = numberField(m_cycleSettings, "cycleNumber", text("CycleNumber", "循环次数"),
                                QStringLiteral("[0-9]+$"));
    m_cycleDelay = numberField(m_cycleSettings, "cycleDelay", text("CycleDelay", "循环延时"),
                               QStringLiteral("[0-9]+$"));
    m_modePress = new QRadioButton(text("CycleMode1", "按下循环/再按停止"), m_cycleSettings);
    m_modePress->setObjectName(QStringLiteral("cycleMode1"));
    m_modeRelease = new QRadioButton(text("CycleMode2", "按下循环/松开停止"), m_cycleSettings);
    m_modeRelease->setObjectName(QStringLiteral("cycleMode2"));
    auto *delayRow = KXFormSupport::captionRow(m_cycleSettings, text("CycleDelay", "循环延时") + QLatin1Char(':'),
                                               m_cycleDelay);
    auto *ms = new QLabel(QStringLiteral("ms"), m_cycleSettings);
    ms->setFixedHeight(24);
    ms->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    delayRow->addWidget(ms);
    auto *modeRow = new QHBoxLayout;
    modeRow->setContentsMargins(0, 0, 0, 0);
    if (isEdition("JITEM-ONE")) {
        m_modePress->hide();
        m_modeRelease->hide();
    } else {
        modeRow->addStretch();
        modeRow->addWidget(m_modePress);
        modeRow->addStretch();
        modeRow->addWidget(m_modeRelease);
        modeRow->addStretch();
    }
    auto *cycle = new QVBoxLayout(m_cycleSettings);
    cycle->setContentsMargins(0, 0, 0, 0);
    cycle->addLayout(
        KXFormSupport::captionRow(m_cycleSettings, text("CycleNumber", "循环次数") + QLatin1Char(':'), m_cycleNumber));
    cycle->addLayout(delayRow);
    cycle->addLayout(modeRow);

    auto *loopLayout = new QVBoxLayout(m_loopGroup);
    loopLayout->setContentsMargins(0, 0, 0, 0);
    loopLayout->addWidget(m_safeHotkey);
    loopLayout->addWidget(m_loopRow);
    loopLayout->addWidget(m_currentStep);
    loopLayout->addWidget(m_cycleSettings);

    // Contents row.
    m_contents = new QWidget(this);
    m_count = new QLabel(m_contents);
    m_count->setObjectName(QStringLiteral("itemCount"));
    m_count->setFixedHeight(24);
    m_arrow = new QPushButton(m_contents);
    m_arrow->setObjectName(QStringLiteral("dirButton"));
    m_arrow->setFixedSize(16, 16);
    m_arrow->setIcon(QIcon(QStringLiteral(":/images/arrow_right_icon.png")));
    m_arrow->setIconSize(QSize(12, 12));
    auto *countRow = KXFormSupport::captionRow(m_contents, text("Include_", "内含："), nullptr);
    countRow->addWidget(m_count);
    countRow->addWidget(m_arrow);
    countRow->addStretch();
    m_stepTimeLabel = new QLabel(text("StepTime", "轮播切换时间(ms)："), m_contents);
    m_stepTime = numberField(m_contents, "stepTime", QString(), QStringLiteral("^[1-9]\\d*$"));
    m_stepTime->setPlaceholderText(QString());
    m_stepTimeLabel->hide();
    m_stepTime->hide();
    auto *stepRow = new QHBoxLayout;
    stepRow->setContentsMargins(0, 0, 0, 0);
    stepRow->addWidget(m_stepTimeLabel);
    stepRow->addWidget(m_stepTime);
    auto *contents = new QVBoxLayout(m_contents);
    contents->setContentsMargins(0, 0, 0, 0);
    contents->setAlignment(Qt::AlignLeft);
    contents->addLayout(countRow);
    contents->addLayout(stepRow);

    m_triggerTip = new QLabel(this);
    m_triggerTip->setObjectName(QStringLiteral("triggerTip"));
    m_triggerTip->setFont(QFont(QStringLiteral("Microsoft YaHei"), 12));
    m_triggerTip->setContentsMargins(10, 0, 0, 0);
    m_triggerTip->setWordWrap(true);
    m_triggerTip->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(m_loopGroup);
    layout->addWidget(m_contents);
    layout->addWidget(m_triggerTip);
    m_loopGroup->hide();
    m_contents->hide();

    m_restart = new QTimer(this);
    m_restart->setInterval(kStepTimeRestartMs);
    connect(m_restart, &QTimer::timeout, this, &KXMultiActionForm::restartCarousel);

    connect(m_loop, &CustomSelectButton::sigIndexChanged, this, &KXMultiActionForm::onLoopChanged);
    connect(m_cycleNumber, &QLineEdit::textEdited, this,
            [this](const QString &value) { writeInt("cycleNumber", decimal(value)); });
    connect(m_cycleDelay, &QLineEdit::textEdited, this,
            [this](const QString &value) { writeInt("cycleDelay", decimal(value)); });
    connect(m_modePress, &QRadioButton::clicked, this, [this] { writeInt("cycleMode", 0); });
    connect(m_modeRelease, &QRadioButton::clicked, this, [this] { writeInt("cycleMode", 1); });
    connect(m_stepTime, &QLineEdit::textChanged, this, &KXMultiActionForm::onStepTimeChanged);
    connect(m_arrow, &QPushButton::clicked, this, &KXMultiActionForm::showDirWidget);
}

void KXMultiActionForm::writeInt(const char *key, int value)
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    QJsonObject settings = cell->record().getSettings();
    settings.insert(QString::fromLatin1(key), value);
    cell->record().setSettings(settings);
    emit settingsEdited();
}

void KXMultiActionForm::showCount(const KXCellRecord &record)
{
    m_count->setText(KXFormSupport::text("ActionCount", "%1 个项目").arg(record.getMultiActionData().size()));
}

void KXMultiActionForm::fillLoop(const KXCellRecord &record, bool showSelector)
{
    int loop = record.getmultiactionCycleIndex();
    if (loop < 0) {
        writeInt("enablingCycle", 0);
        loop = 0;
    }
    // The loop handler runs as if chosen, so the cycle settings and the stored flag agree.
    emit m_loop->sigIndexChanged(loop);
    m_loop->setDefaultItem(loop);
    if (showSelector) {
        m_loop->show();
        m_loopLabel->show();
        m_loopRow->show();
    }

    const int mode = record.getmultiactionCycleModeIndex();
    if (mode < 0) {
        writeInt("cycleMode", 0);
        m_modePress->setChecked(true);
    } else if (mode == 0) {
        m_modePress->setChecked(true);
    } else if (mode == 1) {
        m_modeRelease->setChecked(true);
    }

    int number = record.getmultiactionCycleNumberIndex();
    if (number < 0) {
        writeInt("cycleNumber", 1);
        number = 1;
    }
    m_cycleNumber->setText(QString::number(number));

    int delay = record.getmultiactionCycleDelayIndex();
    if (delay < 0) {
        writeInt("cycleDelay", 0);
        delay = 0;
    }
    m_cycleDelay->setText(QString::number(delay));
}

void KXMultiActionForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    const QString uuid = cell->record().getActionUUID();
    m_loopGroup->hide();
    m_contents->hide();
    m_triggerTip->hide();
    m_stepTimeLabel->setVisible(uuid == kCarousel);
    m_stepTime->setVisible(uuid == kCarousel);
    showCount(cell->record());

    if (uuid == kRoutine || uuid == kRandom) {
        fillLoop(cell->record(), true);
        m_contents->show();
        m_loopGroup->show();
        m_currentStep->hide();
    } else if (uuid == kCarousel) {
        m_stepTime->setText(
            QString::number(cell->record().getThisSettings().value(QStringLiteral("StepTime")).toInt(1500)));
        m_contents->show();
    } else if (uuid == kToggle) {
        emit m_loop->sigIndexChanged(0);
        m_loopRow->hide();
        const int step = cell->record().getThisSettings().value(QStringLiteral("Index")).toInt(0);
        m_currentStep->setText(KXFormSupport::text("CurrentStepBy", "当前执行：%1步").arg(qMax(step, 0)));
        m_currentStep->show();
        m_loopGroup->show();
        m_contents->show();
    } else if (uuid == kWheel) {
        m_contents->show();
    } else if (uuid == kTrigger) {
        if (isEdition("JITEM-ONE"))
            m_triggerTip->setText(KXFormSupport::text(
                "config_multiTriggerLabel",
                "Para configuración, hacer doble click con el cursor sobre icono en pantalla táctil."));
        m_triggerTip->show();
    } else if (uuid == kKnobGroup) {
        m_contents->show();
        emit stepTipWanted(KXFormSupport::text("KnobOperationGroupTip", "点击切换下一操作"));
    }
}

void KXMultiActionForm::showMultiActionConfigWidget(KXActionCanvasLabel *cell)
{
    if (!cell)
        return;
    bind(cell, -1);
    showCount(cell->record());
    fillLoop(cell->record(), false);
    m_contents->show();
    m_loopGroup->setVisible(cell->record().getActionUUID() == kRandom);
}

void KXMultiActionForm::onLoopChanged(int index)
{
    const bool spanish = isEdition("JITEM-ONE")
                         && LanguageUtilities::instance()->currentLanguage() == QLatin1String("es");
    KXActionCanvasLabel *cell = editedCell();
    if (index == 1) {
        if (spanish)
            m_loopLabel->setText(QString::fromUtf8("Repetición："));
        m_cycleSettings->show();
        if (cell) {
            QJsonObject settings = cell->record().getSettings();
            settings.insert(QStringLiteral("enablingCycle"), 1);
            settings.insert(QStringLiteral("Step"), 0);
            cell->record().setSettings(settings);
            emit settingsEdited();
        }
        m_currentStep->hide();
    } else if (index == 0) {
        if (spanish)
            m_loopLabel->setText(QStringLiteral("Bucle"));
        m_cycleSettings->hide();
        writeInt("enablingCycle", 0);
        m_currentStep->hide();
    } else {
        m_cycleSettings->hide();
    }
}

void KXMultiActionForm::onStepTimeChanged()
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    m_restart->start();
    bool ok = false;
    const int value = m_stepTime->text().toInt(&ok, 10);
    if (!ok || value < 1)
        return;
    // The carousel's own settings, never an item's.
    QJsonObject settings = cell->record().getThisSettings();
    if (settings.value(QStringLiteral("StepTime")) == QJsonValue(value))
        return;
    settings.insert(QStringLiteral("StepTime"), value);
    cell->record().setThisSettings(settings);
    emit settingsEdited();
}

void KXMultiActionForm::restartCarousel()
{
    m_restart->stop();
    KXActionCanvasLabel *cell = editedCell();
    // A carousel whose editor is open has no timer and stays still.
    if (!cell || !cell->runner().hasCarouselTimer())
        return;
    cell->runner().PlayPerformMultiActionLunBo();
    cell->runner().tryToStartDisplayLunbo();
}

void KXMultiActionForm::showDirWidget()
{
    KXActionCanvasLabel *cell = editedCell();
    if (!cell)
        return;
    const QString uuid = cell->record().getThisActionUUID();
    if (uuid == ActionKinds::kProfileOpenChild) {
        emit cell->runner().doubleClickedFolderAction(cell->record().getActionData(), false);
        emit cell->sigShowSelectActionTipsWidget();
    } else if (uuid == kRoutine || uuid == kRandom) {
        emit cell->doubleClickedMultiAction(cell);
    } else if (uuid == kKnobGroup) {
        emit cell->doubleClickedKnobOperatingGroupAction(cell);
    } else if (uuid == kCarousel) {
        emit cell->sigDoubleClickedMultiActionLunBo(cell);
    } else if (uuid == kToggle) {
        emit cell->sigDoubleClickedMultiActionToggle(cell);
    } else if (uuid == kWheel) {
        emit cell->sigDoubleClickedMultiActionWheel(cell);
    } else if (uuid == kTrigger) {
        emit cell->sigDoubleClickedMultiActionTrigger(cell);
    }
}

bool KXMultiActionForm::showsLoopGroup() const
{
    return !m_loopGroup->isHidden();
}
bool KXMultiActionForm::showsCycleSettings() const
{
    return !m_cycleSettings->isHidden();
}
bool KXMultiActionForm::showsContents() const
{
    return !m_contents->isHidden();
}
bool KXMultiActionForm::showsCurrentStep() const
{
    return !m_currentStep->isHidden();
}
bool KXMultiActionForm::showsStepTime() const
{
    return !m_stepTime->isHidden();
}
QString KXMultiActionForm::itemCountText() const
{
    return m_count->text();
}
QString KXMultiActionForm::currentStepText() const
{
    return m_currentStep->text();
}
QString KXMultiActionForm::tipText() const
{
    return m_triggerTip->text();
}
