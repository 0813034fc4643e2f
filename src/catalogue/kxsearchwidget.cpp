/*
 * Implements the search bar, its toggle button and the notice band. The bar builds the search box
 * and controller tabs and relays their signals as its own, so listeners connect to the bar alone.
 * The toggle works directly on the action tree: it shows or hides rows from their data roles and
 * the tree's actionStateMap, then emits sigUpdateMyself on the tree. A device change arrives at
 * the bar, which picks the visible tabs and the selected one from the model's tab group.
 */
#include "catalogue/kxsearchwidget.h"

#include "catalogue/kxactiontreewidget.h"
#include "common/actionkindnames.h"
#include "common/languageutilities.h"
#include "common/utilities_settings.h"
#include "common/kxcontrollerselectioninterface.h"
#include "common/kxsearchbox.h"
#include "devicemodel/cataloguemodels.h"
#include "edition/kxcoreconfiguration.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

// ---- Toggle -------------------------------------------------------------------------------------

ImagebtnBox::ImagebtnBox(QWidget *parent)
    : QPushButton(parent)
{
    setFixedSize(20, 20);
    setCheckable(true);
    setChecked(false);
    setCursor(Qt::PointingHandCursor);
    // toggled fires for a user's click and for setChecked alike, so both end in onToggled.
    connect(this, &QAbstractButton::toggled, this, &ImagebtnBox::onToggled);
}

// Without a catalogue set, this expects the button to sit in a bar and the bar in the widget that
// contains the tree. It searches all descendants of that widget and returns null when either
// parent or the tree is absent.
KXActionTreeWidget *ImagebtnBox::findCatalogue() const
{
    if (catalogue)
        return catalogue;
    QWidget *bar = parentWidget();
    QWidget *window = bar ? bar->parentWidget() : nullptr;
    return window ? window->findChild<KXActionTreeWidget *>() : nullptr;
}

// Applies a new state in a fixed order: button first, then the rows, then the categories barred
// for some devices, and the signal last. Without a tree only the button's own state changes.
void ImagebtnBox::onToggled(bool on)
{
    toggleState = on;
    // Callers outside the button hand it a state: the button must show that state too.
    if (isChecked() != on) {
        // Without the blocker, setChecked would emit toggled and enter this slot a second time.
        const QSignalBlocker blocker(this);
        setChecked(on);
    }
    update();

    KXActionTreeWidget *tree = findCatalogue();
    if (!tree)
        return;
    const QString device = Utilities::getCurrentDevice();
    using Tree = KXActionTreeWidget;

    if (on) {
        // Every row the device and tab allow is shown with its box, marked or not.
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *category = tree->topLevelItem(i);
            // A category with no recorded marks is left as it stands. value() is used for the
            // lookup because operator[] would add an empty entry to the map.
            if (tree->actionStateMap.value(category->data(0, Tree::NameRole).toString()).isEmpty())
                continue;
            for (int c = 0; c < category->childCount(); ++c) {
                QTreeWidgetItem *row = category->child(c);
                const ActionData action(row->data(0, Tree::DataRole).toJsonObject());
                const QStringList models = row->data(0, Tree::ModelsRole).toStringList();
                // An empty model list means the action suits every device.
                if (!models.isEmpty() && !models.contains(device)) {
                    row->setHidden(true);
                } else if (action.Controllers.contains(QJsonValue(tree->currentController))
                           || (action.Controllers.isEmpty() && tree->currentController == QLatin1String("Keypad"))) {
                    row->setHidden(false);
                    category->setHidden(false);
                } else {
                    row->setHidden(true);
                }
                // Comes after the controller check so that it overrides it: this kind stays hidden
                // whatever the tab.
                if (action.UUID == ActionKinds::kDelay)
                    row->setHidden(true);
            }
        }
    } else {
        // The filter's verdict first, so that rows of other tabs or modes stay out; then the marks.
        tree->updatePluginsDisplay(device);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *category = tree->topLevelItem(i);
            if (tree->actionStateMap.value(category->data(0, Tree::NameRole).toString()).isEmpty())
                continue;
            // Rows hidden by the filter count as well as marked ones. With three rows, one
            // filtered out and two marked, the category goes too; a single visible row keeps it.
            bool allHidden = true;
            for (int c = 0; c < category->childCount(); ++c) {
                QTreeWidgetItem *row = category->child(c);
                const QString folder = row->data(0, Tree::PluginFolderRole).toString();
                // A folder or name without an entry yields 0, so unmarked rows keep the filter's
                // verdict.
                if (tree->actionStateMap.value(folder).value(row->data(0, Tree::NameRole).toString()) == 1)
                    row->setHidden(true);
                if (!row->isHidden())
                    allHidden = false;
            }
            if (allHidden)
                category->setHidden(true);
        }
        Utilities::saveCurrentActionState(device, tree->actionStateMap);
    }

    // Runs after both branches, because either may have just shown these categories again. They
    // are matched by translated title, so the names in the tree must come from the same language.
    if (CatalogueModels::isYiflan8ProGroup(device)) {
        LanguageUtilities *language = LanguageUtilities::instance();
        const QString led = language->getTranslation(QStringLiteral("LED"), QStringLiteral("LED"));
        const QString obs = language->getTranslation(QStringLiteral("OBS Studio"), QStringLiteral("OBS Studio"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *category = tree->topLevelItem(i);
            const QString name = category->data(0, Tree::NameRole).toString();
            if (name != led && name != obs)
                continue;
            for (int c = 0; c < category->childCount(); ++c)
                category->child(c)->setHidden(true);
            category->setHidden(true);
        }
    }
    // Emitted once all rows and categories are settled, so receivers see the final visibility.
    emit tree->sigUpdateMyself();
}

// Replaces the push button's own painting entirely: the checked state is a text, the unchecked one
// a picture that depends on the pointer.
void ImagebtnBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isChecked()) {
        QFont font(QStringLiteral("Arial"), 10);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(QColor(0, 120, 255));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("OK"));
    } else {
        painter.drawPixmap(rect(), QPixmap(hovered ? QStringLiteral(":/images/treestatenofc.png")
                                                   : QStringLiteral(":/images/treestatefc.png")));
    }
}

void ImagebtnBox::enterEvent(QEnterEvent *event)
{
    // The flag must be set before the repaint, as paintEvent picks the picture by it.
    hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void ImagebtnBox::leaveEvent(QEvent *event)
{
    hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

// ---- Bar ----------------------------------------------------------------------------------------

KXSearchNotice::KXSearchNotice(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("searchNotice"));
    setStyleSheet(QStringLiteral("QLabel { background-color: rgb(165, 45, 45); font-size: 16px; }"));
    setAlignment(Qt::AlignCenter);
    // Starts hidden; showWhen decides from then on.
    hide();
}

void KXSearchNotice::showWhen(bool nothingMatched, const QString &text)
{
    // The text is replaced even when the band is about to hide, so it never reappears with an
    // older message.
    setText(text);
    setVisible(nothingMatched);
}

KXSearchWidget::KXSearchWidget(QWidget *parent, bool showHiddenToggle)
    : QWidget(parent)
    , showToggle(showHiddenToggle)
{
    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    // The general sheet serves every edition not named below.
    QString sheet = QStringLiteral(":/qss/ActionSearchWidget.qss");
    if (edition == QLatin1String("SKEGROV_DECK"))
        sheet = QStringLiteral(":/qss/ActionSearchWidget_SKEGROV_DECK.qss");
    else if (edition == QLatin1String("Kvotot"))
        sheet = QStringLiteral(":/qss/ActionSearchWidget_Kvotot.qss");
    QFile file(sheet);
    // If the sheet can't be opened, the bar simply gets no style sheet of its own.
    if (file.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(file.readAll()));

    searchBox = new KXSearchBox(this);
    searchBox->setFixedHeight(25);
    connect(searchBox, &KXSearchBox::sigCancelSearch, this, &KXSearchWidget::sigCancelSearch);
    connect(searchBox, &KXSearchBox::sigSearchContentChanged, this, &KXSearchWidget::sigSearchContentChanged);

    controllerTabs = new KXControllerSelectionInterface(this);
    // The bar's signal drives the tabs here, so a controller can be chosen from outside by
    // emitting sigOnclickController. The connection below carries the tabs' answer back out.
    connect(this, &KXSearchWidget::sigOnclickController, controllerTabs,
            &KXControllerSelectionInterface::onclickController);
    connect(controllerTabs, &KXControllerSelectionInterface::sigControllerChanged, this,
            &KXSearchWidget::sigControllerChanged);

    toggle = new ImagebtnBox(this);
    toggle->setToolTip(LanguageUtilities::instance()->getTranslation(QStringLiteral("HideActionsToggle"),
                                                                     QStringLiteral("显示或隐藏操作")));
    // The toggle is created even when it is not wanted, so the row painter can still read its
    // state and column width. A hidden widget takes no space in the row.
    if (!showHiddenToggle)
        toggle->hide();

    auto *row = new QHBoxLayout;
    row->addWidget(searchBox);
    // Here the toggle stays outside the layout at a fixed position relative to the bar, and the
    // search box has the row to itself.
    if (edition == QLatin1String("VRIHO"))
        toggle->move(400, 400);
    else
        row->addWidget(toggle);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(row);
    column->addWidget(controllerTabs);
    // Passing this installs the layout on the bar; the nested layouts added to it become its
    // children and are deleted with it.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(20, 12, 20, 8);
    outer->setSpacing(0);
    outer->addLayout(column);
}

void KXSearchWidget::paintEvent(QPaintEvent *event)
{
    // A QWidget subclass does not draw its style sheet background by itself; drawing PE_Widget
    // through the style does.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

void KXSearchWidget::onCurrentDeviceChanged(const QString &modelKey)
{
    using G = CatalogueModels::TabGroup;
    const G group = CatalogueModels::tabGroup(modelKey);
    // A model without a tab group leaves the tabs and the selection as they were.
    if (group == G::None)
        return;
    // Keypad shows for every group but the secondary-screen one. KeypadAndKnob, for example, shows
    // Keypad and Knob, hides the other two and selects Keypad.
    const bool keypad = group != G::SecondaryScreenOnly;
    const bool information = group == G::KeypadAndInformation;
    const bool knob = group == G::KeypadAndKnob || group == G::Mequal71;
    const bool secondary = group == G::SecondaryScreenOnly;
    controllerTabs->setKeypadControllerHidden(!keypad);
    controllerTabs->setInformationControllerHidden(!information);
    controllerTabs->setKnobControllerHidden(!knob);
    controllerTabs->setSecondaryScreenControllerHidden(!secondary);
    controllerTabs->setCurrentController(secondary ? QStringLiteral("SecondaryScreen") : QStringLiteral("Keypad"));
}

QString KXSearchWidget::getCurrentController() const
{
    return controllerTabs->getCurrentController();
}

// Changes one tab's visibility by its exact, case-sensitive name; an unknown name does nothing.
void KXSearchWidget::setControllerHidden(const QString &controller, bool hidden)
{
    if (controller == QLatin1String("Keypad"))
        controllerTabs->setKeypadControllerHidden(hidden);
    else if (controller == QLatin1String("Information"))
        controllerTabs->setInformationControllerHidden(hidden);
    else if (controller == QLatin1String("SecondaryScreen"))
        controllerTabs->setSecondaryScreenControllerHidden(hidden);
    else if (controller == QLatin1String("Knob"))
        controllerTabs->setKnobControllerHidden(hidden);
}

void KXSearchWidget::setControllerInterfaceHidden(bool hidden)
{
    controllerTabs->setHidden(hidden);
}

void KXSearchWidget::clearSearchInput()
{
    // An empty field has no text to clear, so the cancel is announced directly and listeners still
    // hear of it.
    if (!searchBox->text().isEmpty())
        searchBox->clear();
    else
        emit sigCancelSearch();
}
