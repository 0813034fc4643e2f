#include "inspector/forms/kxhotkeyform.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "controls/hotkeycapture.h"
#include "controls/hotkeyselectbutton.h"
#include "controls/listenhotkeyinputbutton.h"
#include "edition/kxcoreconfiguration.h"
#include "common/utilities_language.h"
#include "inspector/forms/formsupport.h"
#include "inspector/inspectorrules.h"
#include "kxlibrary/hook.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using InspectorForm::text;

KX_REGISTER_INSPECTOR_FORM(KXHotkeyForm, {ActionKinds::kHotkey, ActionKinds::kSuperHotkey, ActionKinds::kHardwareHotkey,
                                          ActionKinds::kObsShortcutUp, ActionKinds::kObsShortcutDown})
KX_REGISTER_INSPECTOR_FORM(KXHotkeySwitchForm, {ActionKinds::kHotkeySwitch})

namespace {

using ActionKinds::kHotkey;
using ActionKinds::kSuperHotkey;

// The hotkey record with three entries, stored ones in place of blanks.
QJsonArray workingEntries(const QJsonObject &settings)
{
    QJsonArray entries{KXCellRecord::emptyHotkeyEntry(), KXCellRecord::emptyHotkeyEntry(),
                       KXCellRecord::emptyHotkeyEntry()};
    const QJsonArray stored = settings.value(QLatin1String("Hotkeys")).toArray();
    for (int i = 0; i < 3 && i < stored.size(); ++i) {
        if (stored.at(i).isObject())
            entries.replace(i, stored.at(i));
    }
    return entries;
}

} // namespace

// ---- KXHotkeyFormBase ---------------------------------------------------------------------------

KXHotkeyFormBase::KXHotkeyFormBase(QWidget *parent)
    : KXInspectorForm(parent)
{
    m_capture = new HotkeyCapture(Hook::instance(), this);
    connect(m_capture, &HotkeyCapture::captured, this, &KXHotkeyFormBase::storeCaptured);
}

void KXHotkeyFormBase::release()
{
    // A capture never outlives the form it was started in.
    if (m_capture->isCapturing())
        Hook::instance()->disableHook();
    m_captureCell = nullptr;
    m_captureEntry = -1;
    KXInspectorForm::release();
}

QString KXHotkeyFormBase::modifierFieldOfName(const QString &name)
{
    static const QHash<QString, QString> fields{
        {QStringLiteral("L-Shift"), QStringLiteral("KeyShift")},
        {QStringLiteral("R-Shift"), QStringLiteral("RKeyShift")},
        {QStringLiteral("L-Alt"), QStringLiteral("KeyOption")},
        {QStringLiteral("L-Option"), QStringLiteral("KeyOption")},
        {QStringLiteral("R-Alt"), QStringLiteral("RKeyOption")},
        {QStringLiteral("R-Option"), QStringLiteral("RKeyOption")},
        {QStringLiteral("L-Ctrl"), QStringLiteral("KeyCtrl")},
        {QStringLiteral("L-Control"), QStringLiteral("KeyCtrl")},
        {QStringLiteral("R-Ctrl"), QStringLiteral("RKeyCtrl")},
        {QStringLiteral("R-Control"), QStringLiteral("RKeyCtrl")},
        {QStringLiteral("L-Win"), QStringLiteral("KeyCmd")},
        {QStringLiteral("L-Command"), QStringLiteral("KeyCmd")},
        {QStringLiteral("R-Win"), QStringLiteral("RKeyCmd")},
        {QStringLiteral("R-Command"), QStringLiteral("RKeyCmd")},
    };
    return fields.value(name);
}

QString KXHotkeyFormBase::shownCombination(const QStringList &names)
{
    return names.isEmpty() ? HotkeyCapture::promptText()
                           : HotkeySelectButton::shownKeyNames(names).join(QLatin1Char(' '));
}

bool KXHotkeyFormBase::isKnobCell() const
{
    return editedCell() && editedCell()->record().getController() == QLatin1String("Knob");
}

bool KXHotkeyFormBase::refusesFunctionKeys() const
{
    return editedCell() && editedCell()->record().getActionUUID() == kSuperHotkey;
}

int KXHotkeyFormBase::entryIndexOf(int row) const
{
    if (isKnobCell())
        return row;
    return row == 1 && qobject_cast<const KXHotkeySwitchForm *>(this) ? 1 : 0;
}

const KXHotkeyFormBase::Row *KXHotkeyFormBase::rowOf(int row) const
{
    for (const Row &r : m_rows) {
        if (r.row == row)
            return &r;
    }
    return nullptr;
}

void KXHotkeyFormBase::addRow(int row, ListenHotKeyInputButton *captureButton, HotkeySelectButton *menuButton)
{
    m_rows.append(Row{row, captureButton, menuButton});
    connect(captureButton, &ListenHotKeyInputButton::clicked, this, [this, row] { startCapture(row); });
    connect(menuButton, &HotkeySelectButton::selectHotKeyList, this,
            [this, row](const QList<QString> &names) { pickFromMenu(row, names); });
    connect(menuButton, &HotkeySelectButton::selectHotKey, this,
            [this, row](const QString &name) { pickFromMenu(row, {name}); });
}

void KXHotkeyFormBase::showEntry(ListenHotKeyInputButton *button, int entry) const
{
    KXActionCanvasLabel *cell = editedCell();
    button->setDisplayText(shownCombination(cell ? cell->record().getHotkeyActionDisplayString(entry) : QStringList()));
}

void KXHotkeyFormBase::startCapture(int row)
{
    const Row *r = rowOf(row);
    if (!r)
        return;
    m_capture->setRefuseFunctionKeys(refusesFunctionKeys());
    m_capture->start(r->captureButton);
    KXActionCanvasLabel *cell = editedCell();
    m_captureCell = cell;
    m_captureEntry = entryIndexOf(row);
    if (cell)
        cell->record().resetHotkeyActionSettings(m_captureEntry);
}

void KXHotkeyFormBase::storeCaptured(const QStringList &modifierNames, int keyCode)
{
    // The combination is stored once, when the key ends the capture, and only into the cell the
    // capture began on.
    KXActionCanvasLabel *cell = editedCell();
    if (!cell || cell != m_captureCell || m_captureEntry < 0)
        return;
    const QJsonObject settings = cell->record().getSettings();
    QJsonArray entries = workingEntries(settings);
    const QJsonArray stored = settings.value(QLatin1String("Hotkeys")).toArray();
    QJsonObject entry = entries.at(m_captureEntry).toObject();
    if (m_captureEntry >= stored.size())
        entry.insert(QStringLiteral("Caps"), false);
    for (const QString &name : HotkeyCapture::modifierNames())
        entry.insert(modifierFieldOfName(name), modifierNames.contains(name));
    entry.insert(QStringLiteral("VKeyCode"), keyCode);
    entries.replace(m_captureEntry, entry);
    QJsonObject updated = settings;
    updated.insert(QStringLiteral("Coalesce"), true);
    updated.insert(QStringLiteral("Hotkeys"), entries);
    InspectorForm::store(cell->record(), updated, false);
}

void KXHotkeyFormBase::pickFromMenu(int row, const QList<QString> &names)
{
    KXActionCanvasLabel *cell = editedCell();
    const QString combination = names.join(QLatin1Char('+'));
    if (!cell || combination.isEmpty())
        return;
    HotkeyKeyValueHandler *keys = HotkeyKeyValueHandler::instance();
    const int code = keys->getValue(names.last()) & 0xFF;
    if (refusesFunctionKeys() && keys->isFunctionsKey(quint16(code)))
        return;
    const int entryIndex = isKnobCell() ? row : entryIndexOf(row);
    // On a key the press row shows what any row picked.
    const Row *shown = rowOf(isKnobCell() ? row : (qobject_cast<KXHotkeySwitchForm *>(this) ? row : 2));
    if (shown)
        shown->captureButton->setDisplayText(HotkeySelectButton::shownKeyNames(names).join(QLatin1Char('+')));
    if (cell->record().getHotkeyActionCode(QStringLiteral("VKeyCode"), entryIndex) == code)
        return;

    QJsonObject entry = KXCellRecord::emptyHotkeyEntry();
    if (names.size() >= 2) {
        for (const QString &name : names) {
            const QString field = modifierFieldOfName(name);
            if (!field.isEmpty())
                entry.insert(field, true);
        }
    }
    entry.insert(QStringLiteral("VKeyCode"), code);
    QJsonObject settings = cell->record().getSettings();
    QJsonArray entries = workingEntries(settings);
    entries.replace(entryIndex, entry);
    settings.insert(QStringLiteral("Coalesce"), true);
    settings.insert(QStringLiteral("Hotkeys"), entries);
    InspectorForm::store(cell->record(), settings, true);
    cell->record().setTitle(combination);
    if (editedItemIndex() >= 0)
        emit itemTitleChanged(combination, editedItemIndex());
    emit settingsEdited();
}

// ---- KXHotkeyForm ------------------------------------------------------------------------------

KXHotkeyForm::KXHotkeyForm(QWidget *parent)
    : KXHotkeyFormBase(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    const QString language = Utilities::getLanguageString(editionId);
    QString leftCaption;
    QString rightCaption;
    const QString rotate = text("Rotate", QStringLiteral("旋转"));
    if (editionId == QLatin1String("FAVAM") && language == QLatin1String("ja")) {
        leftCaption = QStringLiteral("左") + rotate;
        rightCaption = QStringLiteral("右") + rotate;
    } else if (editionId == QLatin1String("VRIHO") && language == QLatin1String("ja")) {
        leftCaption = text("LeftRotate", QStringLiteral("左旋转"));
        rightCaption = text("RightRotate", QStringLiteral("右旋转"));
    } else {
        leftCaption = rotate + QLatin1Char(' ') + text("CCW", QStringLiteral("CCW："));
        rightCaption = rotate + QLatin1Char(' ') + text("CW", QStringLiteral("CW："));
    }

    for (int row = 0; row < 3; ++row) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        m_captions[row] = InspectorForm::caption(row == 0 ? leftCaption : row == 1 ? rightCaption : QString(), this);
        line->addWidget(m_captions[row]);
        if (row == 2) {
            m_knobGroupTip = new QLabel(text("KnobOperationGroupKeyTip", QStringLiteral("切换下一设置功能")), this);
            m_knobGroupTip->setFixedHeight(24);
            m_knobGroupTip->setAlignment(Qt::AlignVCenter);
            m_knobGroupTip->hide();
            line->addWidget(m_knobGroupTip);
        }
        m_captureButtons[row] = new ListenHotKeyInputButton(this);
        m_captureButtons[row]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_captureButtons[row]->setFixedHeight(24);
        line->addWidget(m_captureButtons[row], 1);
        m_menuButtons[row] = new HotkeySelectButton(this);
        m_menuButtons[row]->setObjectName(QStringLiteral("hotkeySelectButton"));
        m_menuButtons[row]->setShowFunctionKeys(false);
        line->addWidget(m_menuButtons[row]);
        m_remarks[row] = new QLineEdit(this);
        m_remarks[row]->setFixedSize(120, 24);
        m_remarks[row]->setPlaceholderText(text("InputRemarks", QStringLiteral("输入备注")));
        line->addWidget(m_remarks[row]);
        layout->addLayout(line);
        addRow(row, m_captureButtons[row], m_menuButtons[row]);
        static const char *const remarkKeys[] = {"CCWRemarks", "CWRemarks", "Remarks"};
        const QString key = QLatin1String(remarkKeys[row]);
        connect(m_remarks[row], &QLineEdit::textChanged, this, [this, key](const QString &value) {
            if (KXActionCanvasLabel *edited = editedCell();
                edited && InspectorForm::storeValue(edited->record(), key, value, false))
                emit settingsEdited();
        });
        if (editionId == QLatin1String("VRIHO"))
            m_remarks[row]->hide();
    }

    m_clickModes = new QWidget(this);
    auto *clickLayout = new QVBoxLayout(m_clickModes);
    clickLayout->setContentsMargins(0, 0, 0, 0);
    auto *modes = new QHBoxLayout;
    modes->addStretch(3);
    m_clickModeGroup = new QButtonGroup(this);
    const struct
    {
        const char *key;
        const char *defaultText;
    } modeTexts[] = {{"OneClick", "按一下"}, {"LongPress", "长按"}, {"Press", "按下"}, {"PutUp", "抬起"}};
    for (int id = 0; id < 4; ++id) {
        auto *button = new QRadioButton(text(modeTexts[id].key, QString::fromUtf8(modeTexts[id].defaultText)),
                                        m_clickModes);
        button->setMinimumSize(100, 24);
        m_clickModeGroup->addButton(button, id);
        modes->addWidget(button);
        if (id >= 2)
            button->hide();
    }
    m_clickModeGroup->button(0)->setChecked(true);
    modes->addStretch(2);
    clickLayout->addLayout(modes);
    auto *countLine = new QHBoxLayout;
    countLine->addStretch();
    m_executionCountLabel = InspectorForm::caption(text("executionTimes", QStringLiteral("执行次数"))
                                                       + text("LabelColon", QStringLiteral("：")),
                                                   m_clickModes);
    m_executionCountLabel->hide();
    countLine->addWidget(m_executionCountLabel);
    m_executionCount = new QSpinBox(m_clickModes);
    m_executionCount->setFixedSize(100, 24);
    m_executionCount->setMinimum(1);
    m_executionCount->setMaximum(9999);
    m_executionCount->setStyleSheet(QStringLiteral("QSpinBox {border: 1px solid rgb(93,93,93);padding: 1px;}"));
    m_executionCount->hide();
    countLine->addWidget(m_executionCount);
    countLine->addStretch();
    clickLayout->addLayout(countLine);
    m_clickModes->hide();
    layout->addWidget(m_clickModes);
    connect(m_clickModeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        if (KXActionCanvasLabel *edited = editedCell();
            edited && InspectorForm::storeValue(edited->record(), QStringLiteral("hotkeyRadioButtonIndex"), id, false))
            emit settingsEdited();
    });
    connect(m_executionCount, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        if (KXActionCanvasLabel *edited = editedCell();
            edited && InspectorForm::storeValue(edited->record(), QStringLiteral("executionTimes"), value, false))
            emit settingsEdited();
    });
    // The system's accessibility permission has no counterpart here, so its tip and button are
    // not offered.
}

QRadioButton *KXHotkeyForm::clickModeButton(int id) const
{
    return qobject_cast<QRadioButton *>(m_clickModeGroup->button(id));
}

void KXHotkeyForm::showSingleHotkeyRow(const QString &uuid)
{
    showRows(false);
    for (QLineEdit *remark : m_remarks)
        remark->hide();
    m_captions[2]->setText(text("Hotkey_", QStringLiteral("热键：")));
    showEntry(m_captureButtons[2], 0);
    m_menuButtons[2]->setShowFunctionKeys(uuid != kSuperHotkey);
}

void KXHotkeyForm::showRows(bool turnRows)
{
    for (int row = 0; row < 2; ++row) {
        m_captions[row]->setVisible(turnRows);
        m_captureButtons[row]->setVisible(turnRows);
        m_menuButtons[row]->setVisible(turnRows);
    }
    m_captureButtons[2]->show();
    m_menuButtons[2]->show();
}

void KXHotkeyForm::fillRemarks(const QJsonObject &settings)
{
    static const char *const keys[] = {"CCWRemarks", "CWRemarks", "Remarks"};
    for (int row = 0; row < 3; ++row) {
        const QSignalBlocker blocker(m_remarks[row]);
        m_remarks[row]->setText(settings.value(QLatin1String(keys[row])).toString());
    }
}

void KXHotkeyForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    m_knobGroupTip->hide();
    if (!cell)
        return;
    if (itemIndex >= 0)
        fillItem(cell->record(), itemIndex);
    else
        fillCell(cell->record());
}

void KXHotkeyForm::fillCell(KXCellRecord &record)
{
    const QString uuid = record.getActionUUID();
    QJsonObject settings = record.getSettings();
    const QSignalBlocker groupBlocker(m_clickModeGroup);
    if (!isKnobCell()) {
        m_clickModes->hide();
        if (uuid == kHotkey) {
            int index = settings.value(QLatin1String("hotkeyRadioButtonIndex")).toInt(-1);
            if (index < 0) {
                index = 0;
                InspectorForm::storeValue(record, QStringLiteral("hotkeyRadioButtonIndex"), 0, false);
            }
            m_clickModes->show();
            clickModeButton(0)->show();
            clickModeButton(1)->show();
            clickModeButton(2)->hide();
            clickModeButton(3)->hide();
            m_executionCountLabel->hide();
            m_executionCount->hide();
            if (QAbstractButton *button = m_clickModeGroup->button(index))
                button->setChecked(true);
        }
        showSingleHotkeyRow(uuid);
        return;
    }
    showRows(true);
    const bool remarks = KXCoreConfiguration::getSoftwareUUID() != QLatin1String("VRIHO");
    for (QLineEdit *remark : m_remarks)
        remark->setVisible(remarks);
    fillRemarks(settings);
    m_captions[2]->setText(text("Press_", QStringLiteral("按下：")));
    for (int row = 0; row < 3; ++row)
        showEntry(m_captureButtons[row], row);
    m_clickModes->hide();
}

void KXHotkeyForm::fillItem(KXCellRecord &record, int itemIndex)
{
    Q_UNUSED(itemIndex)
    const QString uuid = record.getActionUUID();
    const QSignalBlocker groupBlocker(m_clickModeGroup);
    const QSignalBlocker countBlocker(m_executionCount);
    m_captureButtons[2]->show();
    m_menuButtons[2]->show();
    m_remarks[2]->show();
    if (!isKnobCell()) {
        QJsonObject settings = record.getSettings();
        int index = settings.value(QLatin1String("hotkeyRadioButtonIndex")).toInt(-1);
        if (index < 0 || index == 1) {
            index = 0;
            settings.insert(QStringLiteral("hotkeyRadioButtonIndex"), 0);
            InspectorForm::store(record, settings, false);
        }
        int times = settings.value(QLatin1String("executionTimes")).toInt(0);
        if (times <= 0) {
            times = 1;
            settings.insert(QStringLiteral("executionTimes"), 1);
            InspectorForm::store(record, settings, false);
        }
        m_executionCount->setValue(times);
        const bool countShown = index == 0;
        m_executionCountLabel->setVisible(countShown);
        m_executionCount->setVisible(countShown);
        m_clickModes->setVisible(uuid == kHotkey);
        clickModeButton(0)->show();
        clickModeButton(1)->hide();
        clickModeButton(2)->show();
        clickModeButton(3)->show();
        if (QAbstractButton *button = m_clickModeGroup->button(index))
            button->setChecked(true);
        showSingleHotkeyRow(uuid);
        return;
    }
    m_clickModes->hide();
    showRows(true);
    for (QLineEdit *remark : m_remarks)
        remark->show();
    m_captions[2]->setText(text("Press_", QStringLiteral("按下：")));
    fillRemarks(record.getSettings());
    if (record.getThisActionUUID() == ActionKinds::kKnobGroup) {
        // A press of a knob operating group moves to its next step; it has no hotkey of its own.
        m_knobGroupTip->show();
        m_captureButtons[2]->hide();
        m_menuButtons[2]->hide();
        m_remarks[2]->hide();
    }
    for (int row = 0; row < 3; ++row)
        showEntry(m_captureButtons[row], row);
}

// ---- KXHotkeySwitchForm ------------------------------------------------------------------------

KXHotkeySwitchForm::KXHotkeySwitchForm(QWidget *parent)
    : KXHotkeyFormBase(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int row = 0; row < 2; ++row) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(
            InspectorForm::caption(text("Hotkey_", QStringLiteral("热键：")) + QString::number(row + 1), this));
        m_captureButtons[row] = new ListenHotKeyInputButton(this);
        m_captureButtons[row]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_captureButtons[row]->setFixedHeight(24);
        line->addWidget(m_captureButtons[row], 1);
        m_menuButtons[row] = new HotkeySelectButton(this);
        m_menuButtons[row]->setObjectName(QStringLiteral("hotkeySelectButton"));
        m_menuButtons[row]->setShowFunctionKeys(false);
        line->addWidget(m_menuButtons[row]);
        layout->addLayout(line);
        addRow(row, m_captureButtons[row], m_menuButtons[row]);
    }
}

void KXHotkeySwitchForm::fill(KXActionCanvasLabel *cell, int itemIndex)
{
    bind(cell, itemIndex);
    for (int row = 0; row < 2; ++row)
        showEntry(m_captureButtons[row], row);
}
