/*
 * Runs the property panel, where setView() switches between a tip, the board animation and the
 * editor. The fixed widgets are built once, while forms are made by formFor() on first use and
 * kept by name. Selecting a key runs showActionPropertyInspectorWidget(), which binds the cell,
 * resets the editor, fills the header and lets InspectorRules choose a form, a plugin page or
 * neither. Form edits come back as settingsEdited() and end in redrawEditedCell(). The bound cell
 * and current form are shared state: bind a cell before filling a form, and unbind it last, as
 * leaveCell() does.
 */
#include "inspector/kxpropertyinspectorwidget.h"
#include "cell/cellpluginsystem.h"
#include "common/kxservices.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/languageutilities.h"
#include "common/utilities_account.h"
#include "common/utilities_language.h"
#include "controls/fontstylewidget.h"
#include "edition/kxcoreconfiguration.h"
#include "device/kxlightknolabel.h"
#include "device/viewservices.h"
#include "inspector/forms/kxlightsettingform.h"
#include "inspector/forms/kxtouchbarsettingform.h"
#include "inspector/kxinspectorform.h"
#include "kxlibrary/hook.h"
#include "multiaction/kxmultiactiondelaysconfigwidget.h"
#include "plugin/kxpluginmanager.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString text(const char *key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(QLatin1String(key), defaultText);
}

// A file that cannot be opened reads as an empty sheet, and applying that clears the widget's own
// styling instead of failing.
QString readStyleSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool isYiflan8ProModel(const QString &modelKey)
{
    return modelKey == QLatin1String("Yiflan8Pro") || modelKey == QLatin1String("Yiflan8ProUS")
           || modelKey == QLatin1String("Yiflan8ProEU") || modelKey == QLatin1String("ZETOLYiflan8Pro");
}

// The key the inspector leaves no longer looks chosen, unless the user holds Command to choose
// several keys: then it stays with the others, for the window's copy and delete.
void releaseLeftKey(KXActionCanvasLabel *cell)
{
    if (cell->isOnClickStyles() && !KXServices::get<CellSelection>().commandKeyHeld())
        cell->changeToReleaseStyles();
}

} // namespace

QString InspectorPlugins::folderOf(const QString &actionUUID)
{
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    return plugins.findPluginPathByUUID(actionUUID);
}

bool InspectorPlugins::isRemoved(const QString &modelKey, const QString &actionUUID)
{
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    return plugins.isPluginRemoved(modelKey, actionUUID);
}

KXPropertyInspectorWidget::KXPropertyInspectorWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("kxPropertyInspectorWidget"));
    setAttribute(Qt::WA_StyledBackground, true);
    // No model key is passed here, so the sheet follows the edition; updateDeviceStyle() swaps it
    // when a model calls for another.
    setStyleSheet(readStyleSheet(styleSheetPath(KXCoreConfiguration::getSoftwareUUID())));
    buildLayout();
    // buildLayout() must run first: leaving the cell and setting the view dereference the labels,
    // the delays widget and the content area it creates.
    showSelectActionTipsWidget();
}

KXPropertyInspectorWidget::~KXPropertyInspectorWidget()
{
    // The page and the forms' cell pointers are dropped while the panel's members still stand. The
    // forms are children of the form holder and go later with the widget tree.
    releasePropertyInspectorWebView();
    for (KXInspectorForm *form : qAsConst(m_forms))
        form->release();
}

// The model is tested before the edition, so a listed model gets its own sheet even under an
// edition that has one too. Unlisted editions fall through to the common sheet.
QString KXPropertyInspectorWidget::styleSheetPath(const QString &editionId, const QString &modelKey)
{
    if (isYiflan8ProModel(modelKey))
        return QStringLiteral(":/qss/PropertyInspectorWidget_Yiflan8Pro.qss");
    if (editionId == QLatin1String("SKEGROV_DECK"))
        return QStringLiteral(":/qss/PropertyInspectorWidget_SKEGROV_DECK.qss");
    if (editionId == QLatin1String("Kvotot"))
        return QStringLiteral(":/qss/PropertyInspectorWidget_Kvotot.qss");
    return QStringLiteral(":/qss/PropertyInspectorWidget.qss");
}

// A language without a picture of its own falls back to the English one: "ko" in the first group
// of editions and "zh_CN" in the second both give the _en file. Other editions give an empty path.
QString KXPropertyInspectorWidget::boardAnimationPath(const QString &editionId, const QString &languageCode)
{
    const bool chinese = languageCode == QLatin1String("zh_CN");
    if (editionId == QLatin1String("Brenwick") || editionId == QLatin1String("ZETOLXostol")
        || editionId == QLatin1String("JITEM-ONE"))
        return chinese ? QStringLiteral(":/images/Mequal71Board_cn.gif")
                       : QStringLiteral(":/images/Mequal71Board_en.gif");
    if (editionId == QLatin1String("Q-Vreplal"))
        return languageCode == QLatin1String("ko") ? QStringLiteral(":/images/Mequal71Board_ko.gif")
                                                   : QStringLiteral(":/images/Mequal71Board_en.gif");
    return QString();
}

void KXPropertyInspectorWidget::buildLayout()
{
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();

    m_boardLabel = new QLabel(this);
    m_boardLabel->setAlignment(Qt::AlignCenter);
    // Editions without the board's animation leave the label empty.
    const QString board = boardAnimationPath(editionId, Utilities::getLanguageString(editionId));
    if (!board.isEmpty()) {
        // The movie is parented to the panel because QLabel does not take ownership of it.
        m_boardMovie = new QMovie(board, QByteArray(), this);
        m_boardLabel->setMovie(m_boardMovie);
        m_boardMovie->start();
    }

    auto makeTip = [this](const char *key, const QString &defaultText) {
        auto *label = new QLabel(text(key, defaultText), this);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        return label;
    };
    m_greyTipLabel = makeTip(
        "GreyActionTips",
        QStringLiteral(" Double click to edit this action, or drag and dropanother action here to override it."));
    m_selectTipLabel = makeTip("SelectActionTips", QStringLiteral("选择要配置其操作的按键。"));
    m_addTipLabel = makeTip("AddActionTips", QStringLiteral("从右侧拖一个操作，将其放入上方的空按键上。"));

    m_contentArea = new QWidget(this);
    auto *contentColumn = new QWidget(m_contentArea);
    // The editor keeps this width; the stretches on both sides in contentLayout centre it, so a
    // wider window adds margin and not longer rows.
    contentColumn->setFixedWidth(520);

    // Header: category, name, delete.
    m_categoryLabel = new QLabel(contentColumn);
    m_categoryLabel->setFixedHeight(24);
    m_nameLabel = new QLabel(contentColumn);
    m_nameLabel->setFixedHeight(24);
    m_nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_deleteButton = new QPushButton(contentColumn);
    m_deleteButton->setObjectName(QStringLiteral("deleteActionButton"));
    m_deleteButton->setFixedHeight(24);
    m_deleteButton->setIcon(QIcon(QStringLiteral(":/images/delete.png")));
    m_deleteButton->setToolTip(text("DeleteActionToolTips", QStringLiteral("删除当前操作")));
    connect(m_deleteButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::deleteCurrentAction);
    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(0);
    headerRow->addWidget(m_categoryLabel);
    headerRow->addWidget(m_nameLabel, 1);
    headerRow->addWidget(m_deleteButton);

    auto *line = new QLabel(contentColumn);
    line->setObjectName(QStringLiteral("lineLabel"));
    line->setFixedSize(500, 1);
    line->setFocusPolicy(Qt::NoFocus);

    // Left column: icon well, step tip, hotkey-switch radios.
    m_iconWellHolder = new QWidget(contentColumn);
    m_iconWellHolder->setToolTip(text("ChangeActionIconToolTips", QStringLiteral("鼠标右键点击可以更换图标")));
    auto *wellLayout = new QVBoxLayout(m_iconWellHolder);
    wellLayout->setContentsMargins(0, 0, 0, 0);
    // The holder takes the size of the well it holds: a knob's well on the wide-screen keypads
    // is wider than a key's.
    wellLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_iconPreview = new QLabel(m_iconWellHolder);
    m_iconPreview->setFixedSize(76, 76);
    m_iconPreview->setAlignment(Qt::AlignCenter);
    wellLayout->addWidget(m_iconPreview);
    m_stepTipLabel = new QLabel(contentColumn);
    m_stepTipLabel->hide();
    m_hotkeySwitchRow = new QWidget(contentColumn);
    m_hotkeySwitchRow->setMaximumWidth(76);
    auto *radioRow = new QHBoxLayout(m_hotkeySwitchRow);
    radioRow->setContentsMargins(0, 0, 0, 0);
    radioRow->addSpacing(5);
    radioRow->addStretch();
    for (int i = 0; i < 2; ++i) {
        m_hotkeySwitchRadios[i] = new QRadioButton(m_hotkeySwitchRow);
        m_hotkeySwitchRadios[i]->resize(25, 25);
        radioRow->addWidget(m_hotkeySwitchRadios[i]);
        radioRow->addStretch();
        // clicked is used because setChecked() from code does not emit it, so filling the radios
        // or following a running switch stores nothing. The index is captured by value, which
        // gives each radio its own.
        connect(m_hotkeySwitchRadios[i], &QRadioButton::clicked, this, [this, i] { switchHotkeyState(i); });
    }
    m_hotkeySwitchRow->hide();
    auto *leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addSpacing(5);
    leftColumn->addWidget(m_iconWellHolder);
    leftColumn->addWidget(m_stepTipLabel);
    leftColumn->addWidget(m_hotkeySwitchRow);
    leftColumn->addStretch();

    // Form column: the title row, then the forms; one form shows at a time.
    auto *formHolder = new QWidget(contentColumn);
    m_formColumn = new QVBoxLayout(formHolder);
    m_formColumn->setContentsMargins(0, 5, 0, 5);
    m_formColumn->setAlignment(Qt::AlignTop);
    // A tall form (the touch-strip item's look, a long multi-action form) scrolls inside the
    // panel instead of being cut off at the window's edge. The holder goes into the scroll area
    // while it is empty: moved there full, every form in it would be restyled.
    auto *formScroll = new QScrollArea(contentColumn);
    formScroll->setObjectName(QStringLiteral("inspectorFormScroll"));
    formScroll->setFrameShape(QFrame::NoFrame);
    formScroll->setWidgetResizable(true);
    formScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    formScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    formScroll->viewport()->setAutoFillBackground(false);
    formHolder->setAutoFillBackground(false);
    formScroll->setWidget(formHolder);

    m_titleRow = new QWidget(formHolder);
    auto *titleLabel = new QLabel(text("Title_", QStringLiteral("标题：")), m_titleRow);
    titleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    titleLabel->setFixedSize(80, 24);
    m_titleEdit = new QPlainTextEdit(m_titleRow);
    m_titleEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One line of the title is one line of the field; a long line scrolls sideways.
    m_titleEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_titleEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_titleEdit->setFixedHeight(24);
    connect(m_titleEdit, &QPlainTextEdit::textChanged, this, &KXPropertyInspectorWidget::titleChanged);
    m_titleStyleButton = new QPushButton(m_titleRow);
    m_titleStyleButton->setObjectName(QStringLiteral("titleStyleButton"));
    m_titleStyleButton->setToolTip(text("ChangeTitleStyle", QStringLiteral("修改标题样式")));
    m_titleStyleButton->setIcon(QIcon(QStringLiteral(":/images/title_icon.png")));
    connect(m_titleStyleButton, &QPushButton::clicked, this, &KXPropertyInspectorWidget::showTitleStyleDialog);
    auto *titleRow = new QHBoxLayout(m_titleRow);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(titleLabel, 0, Qt::AlignTop);
    titleRow->addWidget(m_titleEdit, 1, Qt::AlignTop);
    titleRow->addWidget(m_titleStyleButton, 0, Qt::AlignTop);
    // The row is as high as the title's lines, never stretched by the forms below it.
    m_titleRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_formColumn->addWidget(m_titleRow);
    m_formColumn->addSpacing(5);

    // A step of a multi-action shows its two delays under its title.
    m_delaysWidget = new KXMultiActionDelaysConfigWidget(formHolder);
    m_delaysWidget->setObjectName(QStringLiteral("multiActionDelaysWidget"));
    m_delaysWidget->hide();
    connect(m_delaysWidget, &KXMultiActionDelaysConfigWidget::sigDelaysChanged, this,
            &KXPropertyInspectorWidget::onMultiActionDelaysChanged);
    m_formColumn->addWidget(m_delaysWidget);

    // Parented to the panel for ownership, yet the popup flag makes it a window of its own, so it
    // stays out of the panel's layouts.
    m_fontStyleWidget = new FontStyleWidget(this);
    m_fontStyleWidget->setWindowFlags(Qt::Popup);
    connect(m_fontStyleWidget, &FontStyleWidget::sendIsShowTitle, this,
            [this](Qt::CheckState state) { clickedNoShowTitle(state); });
    connect(m_fontStyleWidget, &FontStyleWidget::sendFontPosition, this,
            &KXPropertyInspectorWidget::clickedFontPositionButton);
    connect(m_fontStyleWidget, &FontStyleWidget::sendFontFamily, this, &KXPropertyInspectorWidget::changedFontFamily);
    connect(m_fontStyleWidget, &FontStyleWidget::sendFontSize, this, &KXPropertyInspectorWidget::changedFontSize);
    connect(m_fontStyleWidget, &FontStyleWidget::sendFontBoldState, this,
            &KXPropertyInspectorWidget::clickedBoldButton);
    connect(m_fontStyleWidget, &FontStyleWidget::sendFontItalicState, this,
            &KXPropertyInspectorWidget::clickedItalicButton);
    connect(m_fontStyleWidget, &FontStyleWidget::sendFontUnderLineState, this,
            &KXPropertyInspectorWidget::clickedUnderLineButton);
    connect(m_fontStyleWidget, &FontStyleWidget::sendFontColor, this, &KXPropertyInspectorWidget::changedFontColor);
    connect(m_fontStyleWidget, &FontStyleWidget::sendChangeTitleStyle, this,
            [this](Qt::CheckState state, int position, const QString &family, int size, bool bold, bool italic,
                   bool underline, const QColor &color) {
                changeTitleStyle(state, position, family, size, bold, italic, underline, color);
            });
    connect(m_fontStyleWidget, &FontStyleWidget::sendRestoreDefaultTitleStyle, this,
            &KXPropertyInspectorWidget::restoreDefaultTitleStyle);
    m_fontStyleWidget->hide();

    // The registered forms are made when first shown (formFor).
    m_formHolder = formHolder;

    m_webContainer = new QWidget(formHolder);
    auto *webLayout = new QVBoxLayout(m_webContainer);
    webLayout->setContentsMargins(0, 0, 0, 0);
    webLayout->setAlignment(Qt::AlignTop);
    m_webContainer->hide();
    // This container marks the place for later widgets: forms and device settings are inserted at
    // its index, after the title row and the delays and before the page. Its stretch factor lets a
    // shown page take the spare height.
    m_formColumn->addWidget(m_webContainer, 1);
    m_formColumn->addStretch();

    auto *bodyRow = new QHBoxLayout;
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->addLayout(leftColumn, 0);
    bodyRow->addWidget(formScroll, 1);

    auto *columnLayout = new QVBoxLayout(contentColumn);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addLayout(headerRow);
    columnLayout->addWidget(line);
    columnLayout->addLayout(bodyRow, 1);

    auto *contentLayout = new QHBoxLayout(m_contentArea);
    contentLayout->setContentsMargins(0, 5, 0, 0);
    contentLayout->addStretch();
    contentLayout->addWidget(contentColumn);
    contentLayout->addStretch();

    auto *panelLayout = new QHBoxLayout(this);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    // The five widgets share one row, and setView() decides which of them take up room, since a
    // hidden widget gets no space in a layout.
    panelLayout->addWidget(m_boardLabel);
    panelLayout->addWidget(m_greyTipLabel);
    panelLayout->addWidget(m_selectTipLabel);
    panelLayout->addWidget(m_addTipLabel);
    panelLayout->addWidget(m_contentArea);
}

QLabel *KXPropertyInspectorWidget::runningStepLine() const
{
    // Searches just the forms made so far and takes the first one with a line. A form made later
    // announces its line through sigRunningStepLineMade, so a null result is not final.
    for (KXInspectorForm *form : std::as_const(m_forms)) {
        if (QLabel *line = form->runningStepLine())
            return line;
    }
    return nullptr;
}

void KXPropertyInspectorWidget::setIconWell(QWidget *well)
{
    if (!well)
        return;
    m_iconWell = well;
    well->setParent(m_iconWellHolder);
    // A key's size until the well takes the size of the cell it shows.
    well->setFixedSize(76, 76);
    // The built-in preview gives way to the supplied well. showIconPixmap() still sets the hidden
    // preview, and emits sigIconWellPixmapChanged for a well to follow.
    m_iconPreview->hide();
    m_iconWellHolder->layout()->addWidget(well);
    well->show();
}

KXActionCanvasLabel *KXPropertyInspectorWidget::editedCell() const
{
    return m_cell.data();
}

QRadioButton *KXPropertyInspectorWidget::hotkeySwitchRadio(int index) const
{
    return index == 0 || index == 1 ? m_hotkeySwitchRadios[index] : nullptr;
}

QLabel *KXPropertyInspectorWidget::tipLabel(View view) const
{
    switch (view) {
    case View::SelectTip: return m_selectTipLabel;
    case View::AddTip: return m_addTipLabel;
    case View::GreyTip: return m_greyTipLabel;
    case View::Board: return m_boardLabel;
    // The editor is a view without a tip, so it leaves the switch and reaches the null return.
    case View::Editing: break;
    }
    return nullptr;
}

bool KXPropertyInspectorWidget::hasFormFor(const QString &actionUUID)
{
    // An unknown kind yields an entry with an empty create function, which converts to false. The
    // form itself is not made, so asking costs no widget.
    return bool(KXInspectorForms::forAction(actionUUID).create);
}

KXInspectorForm *KXPropertyInspectorWidget::formFor(const QString &actionUUID)
{
    const KXInspectorForms::Entry entry = KXInspectorForms::forAction(actionUUID);
    if (!entry.create)
        return nullptr;
    // Forms are cached by form name, not by UUID: two kinds in one registry entry share one
    // widget, which is refilled for whichever is edited.
    if (KXInspectorForm *made = m_forms.value(entry.formName))
        return made;
    // Made the first time an action of its kind is edited: most runs edit a few kinds, and
    // every form made with the panel would hold up the window's start. A form reports its
    // edits; the panel redraws the key and keeps the title field in step with titles the form set.
    KXInspectorForm *form = entry.create(m_formHolder);
    form->setObjectName(entry.formName);
    form->hide();
    m_formColumn->insertWidget(m_formColumn->indexOf(m_webContainer), form);
    m_forms.insert(entry.formName, form);
    connect(form, &KXInspectorForm::settingsEdited, this, [this, form] {
        // Forms outlive their turn on screen, so a signal from one that is no longer current is
        // dropped; otherwise it would refill the title and redraw a cell that another form is
        // editing.
        if (form != m_currentForm)
            return;
        fillTitleField(editingStep());
        redrawEditedCell();
    });
    // Forms that change a step's title tell the step list.
    connect(form, &KXInspectorForm::itemTitleChanged, this, &KXPropertyInspectorWidget::sigMultiActionItemTitleChanged);
    connect(form, &KXInspectorForm::printLog, this, &KXPropertyInspectorWidget::sigPrintLog);
    connect(form, &KXInspectorForm::webIconWanted, this, &KXPropertyInspectorWidget::sigWebIconWanted);
    // A multi-action's own form explains its trigger under the icon well.
    connect(form, &KXInspectorForm::stepTipWanted, m_stepTipLabel, &QLabel::setText);
    // Runs once per form, right after it is made, because later calls leave through the cached
    // return above.
    if (QLabel *line = form->runningStepLine())
        emit sigRunningStepLineMade(line);
    return form;
}

void KXPropertyInspectorWidget::disableInputHook()
{
    Hook::instance()->disableHook();
}

void KXPropertyInspectorWidget::setView(View view)
{
    // Going from Board to AddTip keeps the animation beside the tip, while going from Board to
    // SelectTip hides it.
    m_view = view;
    m_contentArea->setVisible(view == View::Editing);
    m_selectTipLabel->setVisible(view == View::SelectTip);
    m_greyTipLabel->setVisible(view == View::GreyTip);
    m_addTipLabel->setVisible(view == View::AddTip);
    // The board animation stays where the add tip and the editor leave it.
    if (view == View::SelectTip || view == View::GreyTip)
        m_boardLabel->hide();
    else if (view == View::Board)
        m_boardLabel->show();
}

void KXPropertyInspectorWidget::hideDeviceForms()
{
    // Both device forms are made on first use, so either pointer may still be null.
    if (m_lightForm)
        m_lightForm->hide();
    if (m_touchbarForm)
        m_touchbarForm->hide();
}

void KXPropertyInspectorWidget::showLightSettingWidget(KXLightKnoLabel *light)
{
    if (!light)
        return;
    // The order matters: leaveCell() lets go of the key and its form, then the reset clears the
    // header and shows the title row, so the hiding below has to follow it. selectLight() comes
    // last because both calls clear the selected light.
    leaveCell();
    initAllActionsConfigWidgetDisplay();
    if (!m_lightForm) {
        // The page container's parent is the form holder that m_formColumn lays out, so this form
        // scrolls with the others.
        m_lightForm = new KXLightSettingForm(m_webContainer->parentWidget());
        m_formColumn->insertWidget(m_formColumn->indexOf(m_webContainer), m_lightForm);
    }
    // A light holds no action: no icon, title or delete; the header names the light.
    m_iconWellHolder->hide();
    m_deleteButton->hide();
    m_titleRow->hide();
    // One is added for display: location 0 reads "Knob light 1" with the default text.
    m_nameLabel->setText(text("KnobLightName", QStringLiteral("Knob light %1")).arg(light->getLoaction() + 1));
    m_lightForm->show();
    m_lightForm->showLightSettingWidget(light);
    selectLight(light);
}

void KXPropertyInspectorWidget::selectLight(KXLightKnoLabel *light)
{
    // Choosing the same light again does not switch it off first, and null just clears the choice.
    if (m_selectedLight && m_selectedLight != light)
        m_selectedLight->setSelected(false);
    m_selectedLight = light;
    if (light)
        light->setSelected(true);
}

void KXPropertyInspectorWidget::showTouchbarSettingWidget(KXActionCanvasLabel *item)
{
    if (!item)
        return;
    // Made for the first strip item and reused for later ones; hideDeviceForms() takes it down
    // when the editor is reset or left.
    if (!m_touchbarForm) {
        m_touchbarForm = new KXTouchbarSettingForm(m_webContainer->parentWidget());
        m_formColumn->insertWidget(m_formColumn->indexOf(m_webContainer), m_touchbarForm);
    }
    // The item's own action form stays; the strip's settings show below it.
    m_touchbarForm->show();
    m_touchbarForm->showTouchbarSettingWidget(item);
}

// Takes the editor off the current cell without choosing what shows next, so callers set a view
// afterwards. The form releases its cell and the cell loses its inspector context before
// bindCell(nullptr), because that call clears m_cell and announces that no cell is edited. With no
// cell bound, the cell steps are skipped and bindCell() returns at once.
void KXPropertyInspectorWidget::leaveCell()
{
    selectLight(nullptr);
    hideDeviceForms();
    m_delaysWidget->hide();
    disableInputHook();
    releasePropertyInspectorWebView();
    if (m_currentForm) {
        m_currentForm->release();
        m_currentForm->hide();
        m_currentForm = nullptr;
    }
    if (KXActionCanvasLabel *cell = m_cell.data()) {
        cell->record().setPropertyInspectorContext(QString());
        releaseLeftKey(cell);
    }
    bindCell(nullptr);
}

void KXPropertyInspectorWidget::bindCell(KXActionCanvasLabel *cell)
{
    // Binding the same cell again keeps its connections. Without this return the lambdas below
    // would be connected twice, and listeners would hear of a change that did not happen.
    if (m_cell == cell)
        return;
    if (m_cell) {
        // The null slot drops every link from this signal to the panel, which is needed because a
        // lambda connection cannot be named by a member pointer.
        disconnect(&m_cell->runner(), &KXCellRunner::sigHotkeySwitchRadio, this, nullptr);
        disconnect(m_cell, &QObject::destroyed, this, nullptr);
    }
    m_cell = cell;
    // A key that goes away (its device view closed) while edited takes its editor with it; the
    // form is only hidden, since the key can no longer be read or written.
    if (cell)
        connect(cell, &QObject::destroyed, this, [this] {
            // destroyed comes from the QObject destructor, when the parts of the cell's own class
            // are already gone, so nothing here may call into the cell. The steps of leaveCell()
            // that read it are left out, and the change signal is emitted here because bindCell()
            // is not used.
            m_cell = nullptr;
            disableInputHook();
            releasePropertyInspectorWebView();
            if (m_currentForm)
                m_currentForm->hide();
            m_currentForm = nullptr;
            m_delaysWidget->hide();
            showIconPixmap(QPixmap());
            setView(View::SelectTip);
            emit sigEditedCellChanged(nullptr);
        });
    // A hotkey switch that changes state by itself shows it on the radios (nothing is stored).
    if (cell)
        connect(&cell->runner(), &KXCellRunner::sigHotkeySwitchRadio, this,
                [this](KXActionCanvasLabel *sender, int index) {
                    // The sender is compared so that a signal from another cell cannot move the
                    // radios of the edited one.
                    if (sender == m_cell)
                        onHotkeySwitchRadio(index);
                });
    // Unbinding also empties the icon well, so the old picture is not left behind.
    if (!cell)
        showIconPixmap(QPixmap());
    emit sigEditedCellChanged(cell);
}

void KXPropertyInspectorWidget::showSelectActionTipsWidget()
{
    leaveCell();
    setView(View::SelectTip);
}

void KXPropertyInspectorWidget::showAddActionTipsWidget()
{
    leaveCell();
    setView(View::AddTip);
}

void KXPropertyInspectorWidget::hideAllForBoardLabel()
{
    // The select tip comes first because it leaves the cell and hides the animation; switching to
    // Board then hides the tip and shows the animation again.
    showSelectActionTipsWidget();
    setView(View::Board);
}

// Returns the editor to its empty state and shows it. m_cell is not touched, so a caller can bind
// a cell before this and fill the form after it. The title row is shown again since a light hides
// it; the icon well and delete button come back in showActionPropertyInspectorWidget().
void KXPropertyInspectorWidget::initAllActionsConfigWidgetDisplay()
{
    hideDeviceForms();
    disableInputHook();
    if (m_currentForm) {
        m_currentForm->release();
        m_currentForm->hide();
        m_currentForm = nullptr;
    }
    m_webContainer->hide();
    m_stepTipLabel->hide();
    m_hotkeySwitchRow->hide();
    m_delaysWidget->hide();
    m_categoryLabel->clear();
    m_nameLabel->clear();
    selectLight(nullptr);
    m_titleRow->show();
    setView(View::Editing);
}

void KXPropertyInspectorWidget::showActionPropertyInspectorWidget(KXActionCanvasLabel *cell)
{
    // The page and the old cell's inspector context go before the null check, so a null cell still
    // ends them, while the binding and the view stay as they were.
    releasePropertyInspectorWebView();
    if (m_cell)
        m_cell->record().setPropertyInspectorContext(QString());
    m_iconWellHolder->show();
    if (!cell)
        return;
    const ActionData record = cell->record().getActionData();
    // Greyness is tested before binding: the former cell is left and the grey one is not bound, so
    // no form can write to it. The select tip set on the way is replaced at once by the grey tip.
    if (InspectorRules::isGreyState(record.States, record.State)) {
        showSelectActionTipsWidget();
        setView(View::GreyTip);
        return;
    }
    // Selecting the same cell again must not take away its chosen look, hence the comparison.
    if (m_cell && m_cell != cell)
        releaseLeftKey(m_cell);
    cell->setFocus(Qt::OtherFocusReason);
    // Binding has to precede the form, because showForm() gives up without a bound cell. The
    // former cell's form is released afterwards, in initAllActionsConfigWidgetDisplay().
    bindCell(cell);
    setIconWellClickable(true);
    m_titleEdit->setEnabled(cell->record().userTitleEnabled());
    initAllActionsConfigWidgetDisplay();
    showIconPixmap(cell->pixmap());

    const QString uuid = cell->record().getActionUUID();
    fillHeader(uuid, record.Name);
    // The cell keeps the header its form was shown under, as it stands once the form is shown.
    const auto keepHeader = qScopeGuard([this, shown = QPointer<KXActionCanvasLabel>(cell)] {
        // The guard runs at whichever return below is taken, so later changes of the category,
        // such as the custom or touch-bar text, are kept too. The QPointer covers a cell that goes
        // away before then.
        if (shown)
            shown->record().setInspectorTexts(m_categoryLabel->text(), m_nameLabel->text());
    });
    m_deleteButton->show();
    m_titleStyleButton->show();
    // An action whose plugin was removed gets no form or page, but the delete button shown above
    // stays, so the action can still be deleted.
    if (InspectorPlugins::isRemoved(cell->record().getCurrentDeviceUUID(), uuid)) {
        m_categoryLabel->setText(text("Custom_", QStringLiteral("自定义：")));
        // The title field must not keep editing the previous action's title.
        fillTitleField(false);
        return;
    }
    // Without a UUID there is no kind to dispatch on, so the editor ends with the header, the
    // title and the delete button.
    if (uuid.isEmpty()) {
        fillTitleField(false);
        return;
    }

    const InspectorRules::Dispatch dispatch = InspectorRules::dispatchForCell(uuid, cell->record().getController(),
                                                                              [](const QString &kind) {
                                                                                  return hasFormFor(kind);
                                                                              });
    m_deleteButton->setVisible(!dispatch.hideDelete);
    if (dispatch.touchBarCategory)
        m_categoryLabel->setText(text("Touchbar", QStringLiteral("Touchbar"))
                                 + text("LabelColon", QStringLiteral("：")));
    if (dispatch.hotkeySwitchRadios) {
        // A missing or non-numeric "Index" counts as 0 and marks the first radio; a stored 1 marks
        // the second, and a value such as 2 marks neither.
        const int index = cell->record().getSettings().value(QLatin1String("Index")).toInt(0);
        m_hotkeySwitchRow->show();
        for (int i = 0; i < 2; ++i) {
            // The checked button of an auto-exclusive group ignores setChecked(false), so
            // exclusiveness is lifted while the radio is set and put back for the user's clicks.
            m_hotkeySwitchRadios[i]->setAutoExclusive(false);
            m_hotkeySwitchRadios[i]->setChecked(i == index);
            m_hotkeySwitchRadios[i]->setAutoExclusive(true);
        }
    }
    // The -1 stands for the cell's own action as opposed to a step of a multi-action.
    if (dispatch.route == InspectorRules::Route::Form)
        showForm(dispatch.formUUID, -1);
    else if (dispatch.route == InspectorRules::Route::PluginPage)
        showPluginPage(uuid);
    // The title is read after the form is filled, because a form may store defaults while filling.
    fillTitleField(false);
    // A strip item's look (width, background, border) is edited where its action is, not only
    // from its context menu.
    if (cell->isTouchbarItem && cell->record().getTouchbarItemOrder() >= 0)
        showTouchbarSettingWidget(cell);
}

void KXPropertyInspectorWidget::fillHeader(const QString &uuid, const QString &fallbackName)
{
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    const QString folder = InspectorPlugins::folderOf(uuid);
    QString category;
    if (!folder.isEmpty()) {
        // The folder is split into its last part and its parent: "/plugins/a" gives "a" and
        // "/plugins". Without a folder the category stays empty and the label shows the colon
        // alone.
        const QFileInfo info(folder);
        category = Utilities::getPluginCategory(info.fileName(), info.absolutePath(),
                                                KXCoreConfiguration::getCategory(), editionId);
    }
    m_categoryLabel->setText(
        category + LanguageUtilities::instance()->getTranslation(QStringLiteral("LabelColon"), QStringLiteral("：")));
    m_nameLabel->setText(Utilities::shownActionName(folder, uuid, fallbackName, editionId));
}

void KXPropertyInspectorWidget::showForm(const QString &formUUID, int itemIndex)
{
    KXInspectorForm *form = formFor(formUUID);
    if (!form || !m_cell)
        return;
    // Set before fill() so that a settingsEdited() sent while filling, for a default the form has
    // to store, passes the current-form check in formFor() and redraws the key.
    m_currentForm = form;
    form->show();
    form->fill(m_cell.data(), itemIndex);
}

void KXPropertyInspectorWidget::deleteCurrentAction()
{
    // The request travels as the cell's own signal; the panel clears nothing here and keeps the
    // cell bound.
    if (KXActionCanvasLabel *cell = m_cell.data())
        emit cell->sigDeleteThisAction();
}

void KXPropertyInspectorWidget::updatePropertyInspectorActionCanvasLabelPixmap(KXActionCanvasLabel *cell)
{
    if (!cell || cell != m_cell)
        return;
    showIconPixmap(cell->pixmap());
    // In multi-action mode the step's picture replaces the cell's picture set just above, so
    // sigIconWellPixmapChanged goes out twice. The step index comes from the cell's record, not
    // from m_selectedItemIndex.
    if (m_multiActionMode)
        showIconPixmap(cell->picture().getMultiActionItemPixmap(cell->record().getMultiActionItemIndex()));
}

void KXPropertyInspectorWidget::updateDeviceStyle(const QString &modelKey)
{
    // Applying a sheet restyles every form of the panel: only a different one is applied.
    const QString sheet = readStyleSheet(styleSheetPath(KXCoreConfiguration::getSoftwareUUID(), modelKey));
    if (sheet != styleSheet())
        setStyleSheet(sheet);
}

void KXPropertyInspectorWidget::redrawEditedCell()
{
    KXActionCanvasLabel *cell = m_cell.data();
    if (!cell)
        return;
    // An edit to a step refreshes the icon well alone; the key is neither redrawn nor sent from
    // here.
    if (editingStep()) {
        showIconPixmap(cell->picture().getMultiActionItemPixmap(m_selectedItemIndex));
        return;
    }
    // Through the cell's requests, so the device view composes and sends as it does for any change.
    cell->redrawThisPixmap();
    cell->sendThisPixmap();
    showIconPixmap(cell->pixmap());
}

void KXPropertyInspectorWidget::showIconPixmap(const QPixmap &pixmap)
{
    // The full-size picture is kept and sent out, while the preview gets a copy fitted into 72 by
    // 72, which leaves 2 pixels on each side in the 76-pixel label. A 144 by 72 picture becomes 72
    // by 36. A null pixmap skips the scaling and clears the label.
    m_iconPixmap = pixmap;
    m_iconPreview->setPixmap(pixmap.isNull() ? pixmap
                                             : pixmap.scaled(72, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    emit sigIconWellPixmapChanged(pixmap);
}

void KXPropertyInspectorWidget::setIconWellClickable(bool clickable)
{
    emit sigIconWellClickableChanged(clickable);
}

void KXPropertyInspectorWidget::switchHotkeyState(int index)
{
    KXActionCanvasLabel *cell = m_cell.data();
    if (!cell)
        return;
    // The state and "Index" get the same value, 0 or 1, so they stay in step; the radios are set
    // from "Index" when the cell is shown again.
    cell->record().setState(index);
    QJsonObject settings = cell->record().getSettings();
    settings.insert(QStringLiteral("Index"), index);
    cell->record().setSettings(settings);
    // Through the cell's requests, so the device view composes and sends as it does for any change.
    cell->redrawThisPixmap();
    cell->sendThisPixmap();
    showIconPixmap(cell->pixmap());
    // The temporary settings are replaced by a single entry, keyed by the cell's coordinates and
    // holding the settings just stored, so earlier entries are dropped. Without a profile manager
    // this step is skipped.
    if (KXProfileManager *store = KXProfileManager::instance())
        store->tmpActionSettings = {{cell->record().getActionData().coordinates, settings}};
}

void KXPropertyInspectorWidget::onHotkeySwitchRadio(int index)
{
    if (index != 0 && index != 1)
        return;
    // Auto-exclusion unchecks the other radio. No clicked signal follows, so switchHotkeyState()
    // does not run and the profile is not written.
    m_hotkeySwitchRadios[index]->setChecked(true);
}

void KXPropertyInspectorWidget::mousePressEvent(QMouseEvent *event)
{
    emit sigIconWellReleased();
    activateWindow();
    // A click on the bare panel takes the focus from the title field or a form, so the next Delete
    // or Backspace reaches keyPressEvent() instead of editing text.
    setFocus(Qt::OtherFocusReason);
    QWidget::mousePressEvent(event);
}

void KXPropertyInspectorWidget::keyPressEvent(QKeyEvent *event)
{
    KXActionCanvasLabel *cell = m_cell.data();
    const bool deleteKey = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    // A step is removed when one is selected in a cell that still looks chosen; the back-to-parent
    // cell is excluded. With Shift held, or a selected index of -1, nothing is emitted.
    if (m_multiActionMode && m_selectedItemIndex >= 0 && cell
        && cell->record().getActionUUID() != InspectorRules::builtIn("profile.backtoparent") && cell->isOnClickStyles()
        && event->modifiers() == Qt::NoModifier && deleteKey)
        emit sigDeleteMultiActionItemData();
    // The event goes on to QWidget even after the signal; its default handler ignores the key, so
    // the parent widget may receive it too.
    QWidget::keyPressEvent(event);
}
