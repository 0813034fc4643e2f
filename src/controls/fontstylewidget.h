#pragma once

#include "controls/titlestylecontrols.h"

#include <QColor>
#include <QWidget>

#include <memory>

// The pop-up in which the user styles the selected key's title. It holds only what its
// controls show: every change the user makes leaves at once as the whole title style;
// initControlState sets the controls without a signal.
class FontStyleWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FontStyleWidget(QWidget *parent = nullptr);
    ~FontStyleWidget() override;

    void initControlState(Qt::CheckState state, int flagFontPosition, QString fontFamily, int fontSize, bool isBlod,
                          bool isItalic, bool isUnderLine, QColor color);

    // The controls, for the owner's placement and for tests.
    const TitleStyleControls &controls() const { return *m_controls; }
    QColor titleColor() const { return m_color; }

signals:
    void sendChangeTitleStyle(Qt::CheckState state, int flagFontPosition, const QString &fontFamily, int fontSize,
                              bool isBlod, bool isItalic, bool isUnderLine, const QColor &color);
    void sendRestoreDefaultTitleStyle();
    void sendIsShowTitle(Qt::CheckState state);
    void sendFontPosition(int flag);
    void sendFontFamily(const QString &fontFamily);
    void sendFontSize(int fontSize);
    void sendFontBoldState(bool isBlod);
    void sendFontItalicState(bool isItalic);
    void sendFontUnderLineState(bool isUnderLine);
    void sendFontColor(const QColor &color);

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

private:
    void initWidget();
    void changedBottomCenterStytle();
    void changedCenterStytle();
    void changedTopCenterStytle();
    void changedBoldStytle();
    void changedItalicStyle();
    void changedUnderLineStyle();
    void restyleColor();

    std::unique_ptr<TitleStyleControls> m_controls;
    int m_position = TitleStyle::Bottom;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    QColor m_color = QColor(255, 255, 255);
    int m_red = 255;
    int m_green = 255;
    int m_blue = 255;
};
