#include "controls/hotkeychecker.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "controls/interfaces/editedcellsource.h"
#include "controls/persistedoption.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QSignalBlocker>

namespace {

using ActionKinds::kHotkey;
using ActionKinds::kRoutine;
constexpr int pressOnly = 2;
constexpr int liftOnly = 3;

const QJsonObject &emptyKey()
{
    static const QJsonObject empty{
        {QStringLiteral("KeyCmd"), false},       {QStringLiteral("KeyCtrl"), false},
        {QStringLiteral("KeyModifiers"), 65536}, {QStringLiteral("KeyOption"), false},
        {QStringLiteral("KeyShift"), false},     {QStringLiteral("NativeCode"), -1},
        {QStringLiteral("QTKeyCode"), -1},       {QStringLiteral("RKeyCmd"), false},
        {QStringLiteral("RKeyCtrl"), false},     {QStringLiteral("RKeyOption"), false},
        {QStringLiteral("RKeyShift"), false},    {QStringLiteral("VKeyCode"), -1},
    };
    return empty;
}

QString keyOf(const QString &actionId)
{
    return QStringLiteral("HotKeyChecker/%1").arg(actionId);
}

} // namespace

struct HotKeyChecker::PImpl
{
    EditedCellSource *propertyInspector_ = nullptr;
    QCheckBox *checkBox_ = nullptr;
    QLabel *tips = nullptr;
    QString actionId_;
    bool signalsSetUp = false;
};

HotKeyChecker::HotKeyChecker(EditedCellSource *propertyInspector, QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<PImpl>())
{
    d->propertyInspector_ = propertyInspector;
    d->checkBox_ = new QCheckBox(this);
    d->tips = new QLabel(this);
    if (!propertyInspector) {
        qCritical().noquote() << QStringLiteral("HotKeyChecker::PImpl propertyInspector_=%1; checkBox_=%2; tips=%3")
                                     .arg(quintptr(d->propertyInspector_), 0, 16)
                                     .arg(quintptr(d->checkBox_), 0, 16)
                                     .arg(quintptr(d->tips), 0, 16);
        return;
    }
    LanguageUtilities *language = LanguageUtilities::instance();
    d->checkBox_->setCheckable(true);
    d->checkBox_->setChecked(true);
    d->checkBox_->show();
    setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *caption = new QLabel(language->getTranslation(QStringLiteral("SafeHotkey："), QStringLiteral("SafeHotkey：")),
                               this);
    caption->setContentsMargins(0, 0, 0, 0);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setFixedSize(80, 24);
    d->tips->setPixmap(
        QPixmap(QStringLiteral(":/images/question.png")).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    d->tips->setFixedSize(16, 16);
    d->tips->setContentsMargins(0, 0, 0, 0);
    d->tips->setToolTip(language->getTranslation(QStringLiteral("SafeHotkey_tips"), QStringLiteral("SafeHotkey_tips")));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(d->checkBox_);
    layout->addWidget(d->tips);
    layout->addStretch();
    setupSignals();
}

HotKeyChecker::~HotKeyChecker() = default;

bool HotKeyChecker::safe(KXActionCanvasLabel *)
{
    return true;
}

bool HotKeyChecker::leavesKeysPressed(const QJsonArray &steps)
{
    QList<QJsonObject> pressed;
    for (const QJsonValue &value : steps) {
        const QJsonObject step = value.toObject();
        if (step.value(QStringLiteral("UUID")).toString() != kHotkey)
            continue;
        const QJsonObject settings = step.value(QStringLiteral("Settings")).toObject();
        const int kind = settings.value(QStringLiteral("hotkeyRadioButtonIndex")).toInt(0);
        const QJsonArray keys = settings.value(QStringLiteral("Hotkeys")).toArray();
        for (const QJsonValue &keyValue : keys) {
            const QJsonObject key = keyValue.toObject();
            if (key == emptyKey())
                continue;
            if (kind == pressOnly)
                pressed.append(key);
            else if (kind == liftOnly)
                pressed.removeOne(key);
        }
    }
    return !pressed.isEmpty();
}

bool HotKeyChecker::shouldShow(KXActionCanvasLabel *cell)
{
    if (!cell)
        return false;
    const ActionData action = cell->record().getActionData();
    if (action.UUID != kRoutine || action.Actions.isEmpty())
        return false;
    return leavesKeysPressed(action.Actions);
}

bool HotKeyChecker::getPersistedCheckState(const QString &actionId)
{
    return PersistedOption::readFlag(keyOf(actionId), true);
}

bool HotKeyChecker::GetPersistedCheckState(const QString &actionId)
{
    return getPersistedCheckState(actionId);
}

void HotKeyChecker::setPersistedCheckState(const QString &actionId, bool checked)
{
    PersistedOption::write(keyOf(actionId), checked);
}

void HotKeyChecker::showRoutineIncompleteWarning(QWidget *parent)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    UiPrompts::Request request;
    request.kind = UiPrompts::Kind::Warning;
    request.parent = parent;
    request.styleSheet = QStringLiteral("QLabel{border: none; background: transparent; font-size: 14px; color: white;} "
                                        "QPushButton{min-width: 80px; font-size: 14px; color: white;}");
    request.title = QMessageBox::tr("Warning");
    request.text = language->getTranslation(QStringLiteral("showRoutineIncompleteWarning_warnText"),
                                            QStringLiteral("showRoutineIncompleteWarning_warnText"));
    request.informativeText = language->getTranslation(QStringLiteral("showRoutineIncompleteWarning_infoText"),
                                                       QStringLiteral("showRoutineIncompleteWarning_infoText"));
    request.buttons = QMessageBox::Ok;
    request.defaultButton = QMessageBox::Ok;
    UiPrompts::message(request);
}

void HotKeyChecker::setupSignals() const
{
    PImpl *state = d.get();
    if (state->signalsSetUp)
        return;
    state->signalsSetUp = true;
    connect(d->checkBox_, &QCheckBox::toggled, this,
            [state](bool checked) { setPersistedCheckState(state->actionId_, checked); });
}

void HotKeyChecker::setVisible(bool)
{
    // The check is off: the row never shows.
    QWidget::setVisible(false);
}

QString HotKeyChecker::actionId() const
{
    return d->actionId_;
}

void HotKeyChecker::showEvent(QShowEvent *event)
{
    KXActionCanvasLabel *cell = d->propertyInspector_ ? d->propertyInspector_->editedActionCanvasLabel() : nullptr;
    if (!cell || !shouldShow(cell)) {
        hide();
        return;
    }
    d->actionId_ = cell->record().getActionData().ActionID;
    {
        const QSignalBlocker blocker(d->checkBox_);
        d->checkBox_->setChecked(getPersistedCheckState(d->actionId_));
    }
    QWidget::showEvent(event);
}
