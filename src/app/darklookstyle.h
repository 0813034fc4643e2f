#pragma once

#include <QColor>
#include <QProxyStyle>

// The colours of the dark look, shared by the application's palette and the style that draws
// the marks a palette alone leaves too faint.
namespace DarkLook {

inline const QColor window(45, 45, 45);
inline const QColor base(35, 35, 35);
inline const QColor button(61, 61, 61);
inline const QColor text(255, 255, 255);
// Greyed and secondary text: still 3:1 against the lightest face it meets (menus, 71 grey).
inline const QColor muted(170, 170, 170);
inline const QColor highlight(0, 120, 255);
// The frame of an empty check box, radio button or slider groove: 3:1 against the window's
// face, and against a menu's; a greyed one still 3:1 against the window.
inline const QColor markFrame(160, 160, 160);
inline const QColor greyedMarkFrame(130, 130, 130);

} // namespace DarkLook

// Draws check boxes, radio buttons (in item views too) and sliders in the dark look's own
// colours, whatever the base style: the common styles derive them from the palette and, on a
// dark one, leave an empty box a frame of grey on grey; a style sheet that makes a parent's
// background transparent takes even that away. Everything else is the base style's.
class DarkLookStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Takes the base style over.
    explicit DarkLookStyle(QStyle *base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
};
