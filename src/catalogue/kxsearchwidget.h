#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

class KXActionTreeWidget;
class KXControllerSelectionInterface;
class KXSearchBox;

// The hidden-actions toggle beside the search field: while it is on, every action row shows a
// box to mark it hidden; switching it off hides the marked rows and stores the marks for the
// current device model and language.
class ImagebtnBox : public QPushButton
{
    Q_OBJECT
public:
    explicit ImagebtnBox(QWidget *parent = nullptr);

    bool toggleState = false; // the state last handed to onToggled; the row painter reads it
    int markColumnWidth = 0;  // 25 while the row painter shows the boxes
    bool hovered = false;

    // The action list the toggle works on; found through the window when not set.
    void setCatalogue(KXActionTreeWidget *catalogue) { this->catalogue = catalogue; }

public slots:
    void onToggled(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    KXActionTreeWidget *findCatalogue() const;
    KXActionTreeWidget *catalogue = nullptr;
};

// The band a list searched from a search bar shows while the search matches nothing: the action
// list and the icon library say so alike, each in its own words.
class KXSearchNotice : public QLabel
{
    Q_OBJECT
public:
    explicit KXSearchNotice(QWidget *parent = nullptr);

    // Shows `text` while nothing matched; hides otherwise.
    void showWhen(bool nothingMatched, const QString &text);
};

// The bar above the action list: search field, hidden-actions toggle and controller tabs.
class KXSearchWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KXSearchWidget(QWidget *parent = nullptr, bool showHiddenToggle = true);

    // Shows the tabs of a model and selects its first tab (announced even when already selected).
    void onCurrentDeviceChanged(const QString &modelKey);
    QString getCurrentController() const;
    void setControllerHidden(const QString &controller, bool hidden);
    void setControllerInterfaceHidden(bool hidden);
    void clearSearchInput();
    bool showsToggle() const { return showToggle; }

    ImagebtnBox *toggle = nullptr;
    KXSearchBox *searchBox = nullptr;
    KXControllerSelectionInterface *controllerTabs = nullptr;

signals:
    void sigCancelSearch();
    void sigSearchContentChanged(const QString &searchContent);
    void sigControllerChanged(const QString &controller);
    void sigOnclickController(const QString &controller);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool showToggle = true;
};
