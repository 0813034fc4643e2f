#pragma once

#include "cefview/qtcefviewwidget.h"
#include "inspector/inspectorrules.h"
#include "inspector/kxinspectorform.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QPixmap>
#include <QPointer>
#include <QRecursiveMutex>
#include <QWidget>

// The plugins as the cells know them (nothing is known, and nothing removed, before the plugin
// system is installed).
namespace InspectorPlugins {
QString folderOf(const QString &actionUUID);
bool isRemoved(const QString &modelKey, const QString &actionUUID);
}

class FontStyleWidget;
class KXActionCanvasLabel;
class KXLightKnoLabel;
class KXLightSettingForm;
class KXMultiActionDelaysConfigWidget;
class KXTouchbarSettingForm;
class QLabel;
class QMovie;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The editor panel under the device view. For the selected cell (or the selected step of a
// multi-action) it shows the action's category, name and delete button, the icon well, the title
// row and exactly one settings form chosen by the action's UUID, or the plugin's own settings
// page connected to the plugin server. Every edit goes straight into the action's settings
// through the cell, which stores the profile; there is no apply button. Without a cell it shows
// a tip instead.
class KXPropertyInspectorWidget : public QWidget
{
    Q_OBJECT

public:
    enum class View { SelectTip, AddTip, GreyTip, Board, Editing };

    explicit KXPropertyInspectorWidget(QWidget *parent = nullptr);
    ~KXPropertyInspectorWidget() override;

    // The cell being edited, null when none.
    KXActionCanvasLabel *editedCell() const;
    // The 76 x 76 place of the icon well beside the forms. Until a well is put in, it shows the
    // edited key's picture itself.
    QWidget *iconWellHolder() const { return m_iconWellHolder; }
    // The line of the form that names the step a running toggle is at (null when no form has
    // one), for the icon well, which follows the toggle.
    QLabel *runningStepLine() const;
    void setIconWell(QWidget *well);
    void setKXDeviceProfileManageWidget(QWidget *panel) { m_profilePanel = panel; }
    QWidget *profilePanel() const { return m_profilePanel; }
    // The main window calls it when it closes its sub-windows; nothing of this panel needs it.
    void closePluginInstallerWindows() {}

    View currentView() const { return m_view; }
    bool multiActionEditingMode() const { return m_multiActionMode; }
    int selectedItemIndex() const { return m_selectedItemIndex; }
    // A step of the multi-action being edited is selected (the icon well shows its picture).
    bool isEditingStep() const { return editingStep(); }

    void hideAllForBoardLabel();
    void initAllActionsConfigWidgetDisplay();

    // The plugin page (one view at most).
    void loadPropertyInspectorHtml(const QString &url);
    void releasePropertyInspectorWebView();
    QtCefViewWidget *webView() const { return m_webView.data(); }
    QWidget *webInspectorContainer() const { return m_webContainer; }

    // The form shown now, or null; and the form that edits a kind (made once per registered form,
    // the first time it is asked for).
    KXInspectorForm *currentForm() const { return m_currentForm.data(); }
    KXInspectorForm *formFor(const QString &actionUUID);
    static bool hasFormFor(const QString &actionUUID);

    // Parts the tests and the window read.
    QLabel *categoryLabel() const { return m_categoryLabel; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPlainTextEdit *titleEdit() const { return m_titleEdit; }
    QPushButton *titleStyleButton() const { return m_titleStyleButton; }
    FontStyleWidget *titleStylePopup() const { return m_fontStyleWidget; }
    QWidget *hotkeySwitchRadioRow() const { return m_hotkeySwitchRow; }
    QRadioButton *hotkeySwitchRadio(int index) const;
    QLabel *stepTipLabel() const { return m_stepTipLabel; }
    QLabel *boardLabel() const { return m_boardLabel; }
    QLabel *tipLabel(View view) const;
    QWidget *contentArea() const { return m_contentArea; }
    KXMultiActionDelaysConfigWidget *multiActionDelaysWidget() const { return m_delaysWidget; }
    QPixmap iconWellPixmap() const { return m_iconPixmap; }

    // The style sheet of an edition, and of a device model on top of it.
    static QString styleSheetPath(const QString &editionId, const QString &modelKey = QString());
    static QString boardAnimationPath(const QString &editionId, const QString &languageCode);

signals:
    void sigMultiActionItemTitleChanged(const QString &title, int itemIndex);
    // A form that shows the step a running multi-action is at was made (runningStepLine).
    void sigRunningStepLineMade(QLabel *line);
    void sigDeleteMultiActionItemData();
    void viewersCountsChanged(const QString &text);
    void sigWillAppearForPrivatePluginAction(const QString &actionUUID, const QString &context,
                                             const QJsonObject &settings);
    void sigWillDisappearForPrivatePluginAction(const QString &actionUUID, const QString &context);
    void sigKeyDownForPrivatePluginAction(const QString &actionUUID, const QJsonObject &settings, bool flag);
    void sigKeyUpForPrivatePluginAction(const QString &actionUUID, const QJsonObject &settings, bool flag);
    void sigSetSettings(const QString &context, const QJsonObject &settings);
    void sigSetState(const QString &context, int state);
    void sigPrintLog(const QString &text);
    // For the icon well: the cell now edited (null for none) and the picture it shows.
    void sigEditedCellChanged(KXActionCanvasLabel *cell);
    void sigIconWellPixmapChanged(const QPixmap &pixmap);
    void sigIconWellClickableChanged(bool clickable);
    // A press elsewhere on the panel: the well shows its released look again.
    void sigIconWellReleased();
    // The website form asks for the site's icon (the icon well fetches it).
    void sigWebIconWanted(const QString &host);

public slots:
    // The settings of a knob's light and of a touch-strip item (their own forms, not a key's).
    void showLightSettingWidget(KXLightKnoLabel *light);
    void showTouchbarSettingWidget(KXActionCanvasLabel *item);

    // Multi-action editing: the editor opened, closed, or its current step changed.
    void onShowMultiActionConfigWidget();
    void onHideMultiActionConfigWidget();
    void onMultiActionCurrentItemChanged(int index, const QString &uuid);
    // The two delays of the selected step: shown for the steps of a routine, a random action or
    // a carousel; hidden otherwise. An edit is stored in that step only when it changes a value.
    void onShowMultiActionDelaysConfigWidget();
    void onHideMultiActionDelaysConfigWidget();
    void onMultiActionDelaysChanged(int delay1, int delay2);

    void showSelectActionTipsWidget();
    void showAddActionTipsWidget();
    void showActionPropertyInspectorWidget(KXActionCanvasLabel *cell = nullptr);
    void updatePropertyInspectorActionCanvasLabelPixmap(KXActionCanvasLabel *cell);
    void updateDeviceStyle(const QString &modelKey);
    void deleteCurrentAction();

    // Title row.
    void titleChanged();
    void showTitleStyleDialog();
    void clickedNoShowTitle(const Qt::CheckState &state);
    void clickedFontPositionButton(int position);
    void changedFontFamily(const QString &family);
    void changedFontSize(int size);
    void clickedBoldButton(bool bold);
    void clickedItalicButton(bool italic);
    void clickedUnderLineButton(bool underline);
    void changedFontColor(const QColor &color);
    void changeTitleStyle(const Qt::CheckState &state, int position, const QString &family, int size, bool bold,
                          bool italic, bool underline, const QColor &color);
    void restoreDefaultTitleStyle();

    // The icon well reports that the hotkey switch of the edited cell changed state.
    void onHotkeySwitchRadio(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildLayout();
    void setView(View view);
    // The first steps of every tip view: hook off, page released, cell let go.
    void leaveCell();
    void bindCell(KXActionCanvasLabel *cell);
    void fillHeader(const QString &uuid, const QString &fallbackName);
    void showForm(const QString &formUUID, int itemIndex);
    void showPluginPage(const QString &uuid);
    void fillTitleField(bool forItem);
    void fitTitleFieldToLines();
    // After an edit that changes the key picture: redraw and send the cell, or show the selected
    // step's picture while a step is edited.
    void redrawEditedCell();
    void showIconPixmap(const QPixmap &pixmap);
    void setIconWellClickable(bool clickable);
    bool editingStep() const { return m_multiActionMode && m_selectedItemIndex != -1; }
    void showMultiActionItemConfigWidget(int index, const QString &uuid);
    void showMultiActionHead();
    static bool stepsHaveDelays(const QString &headUUID);
    void switchHotkeyState(int index);
    void onPageLoadEnd(bool isMainFrame);
    static void disableInputHook();

    View m_view = View::SelectTip;
    QPointer<KXActionCanvasLabel> m_cell;
    bool m_multiActionMode = false;
    int m_selectedItemIndex = -1;
    QPointer<QWidget> m_profilePanel;

    QLabel *m_boardLabel = nullptr;
    QMovie *m_boardMovie = nullptr;
    QLabel *m_greyTipLabel = nullptr;
    QLabel *m_selectTipLabel = nullptr;
    QLabel *m_addTipLabel = nullptr;
    QWidget *m_contentArea = nullptr;
    QLabel *m_categoryLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QWidget *m_iconWellHolder = nullptr;
    QLabel *m_iconPreview = nullptr;
    QPointer<QWidget> m_iconWell;
    QPixmap m_iconPixmap;
    QLabel *m_stepTipLabel = nullptr;
    QWidget *m_hotkeySwitchRow = nullptr;
    QRadioButton *m_hotkeySwitchRadios[2] = {};
    QVBoxLayout *m_formColumn = nullptr;
    QWidget *m_formHolder = nullptr; // the forms' parent in the scroll area
    KXMultiActionDelaysConfigWidget *m_delaysWidget = nullptr;

    QPlainTextEdit *m_titleEdit = nullptr;
    QPushButton *m_titleStyleButton = nullptr;
    FontStyleWidget *m_fontStyleWidget = nullptr;

    QHash<QString, KXInspectorForm *> m_forms; // by registered form name
    // Made on first use; shown instead of a key's form.
    KXLightSettingForm *m_lightForm = nullptr;
    // The knob light being edited, which shows the selection outline meanwhile.
    QPointer<KXLightKnoLabel> m_selectedLight;
    void selectLight(KXLightKnoLabel *light);
    // The title label, field and style button (a knob light has no title).
    QWidget *m_titleRow = nullptr;
    KXTouchbarSettingForm *m_touchbarForm = nullptr;
    void hideDeviceForms();
    QPointer<KXInspectorForm> m_currentForm;

    QWidget *m_webContainer = nullptr;
    QPointer<QtCefViewWidget> m_webView;
    QRecursiveMutex m_webViewLock;
};
