#pragma once

#include "controls/titlestylecontrols.h"

#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

// The settings page of the global title style, the style every key uses for each value its
// own state does not carry. It owns the group "titleStyle" of the settings file: Apply writes
// what the controls show, Restore writes the built-in defaults, and each write ends with
// sigFontStyleGlobalChanged, after the file is written. A live preview shows the style.
class FontStyleGlobalWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FontStyleGlobalWidget(QWidget *parent = nullptr);
    ~FontStyleGlobalWidget() override;

    void getFontStyleGlobal();
    void initControlState(Qt::CheckState state, int flagFontPosition, QString fontFamily, int fontSize, bool isBlod,
                          bool isItalic, bool isUnderLine, QColor color);
    void applyGlobalFontStyle();
    void RecoveryDefautGlobalFontStyle();
    bool isCanClickedApply() const;
    bool isCanClickedDefault() const;

    void drawTextToPixmap(QPixmap &pixmap, bool outline);
    QPainterPath addPathText(const QRect &rect, const QFont &font, const QString &text, const QString &alignment);
    void addRoundedCorners(QPixmap &pixmap, double xRadius, double yRadius);

    static void setButtonStyle(QPushButton *button, bool enabled);

    const TitleStyleControls &controls() const { return *m_controls; }
    TitleStyle currentValues() const { return m_current; }
    TitleStyle appliedValues() const { return m_applied; }
    TitleStyle defaultValues() const { return m_default; }
    QPixmap previewPixmap() const;
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *restoreButton() const { return m_restore; }

signals:
    void sigFontStyleGlobalChanged();

public slots:
    void clickedNoShowTitle(int state);
    void clickedFontPositionButton();
    void changedFontFamily(const QString &fontFamily);
    void changedFontSize(int value);
    void clickedBoldButton();
    void clickedItalicButton();
    void clickedUnderLineButton();
    void changedFontColor();
    void changeTitleStyle();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void writeKeys(bool showTitleOutright);

    TitleStyle m_current;
    TitleStyle m_applied;
    TitleStyle m_default;
    QLabel *m_caption = nullptr;
    QWidget *m_block = nullptr;
    QLabel *m_preview = nullptr;
    QPixmap m_previewBase;
    QPushButton *m_apply = nullptr;
    QPushButton *m_restore = nullptr;
    std::unique_ptr<TitleStyleControls> m_controls;
    int m_red = 255;
    int m_green = 255;
    int m_blue = 255;
};
