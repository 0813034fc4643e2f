#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include "device/kxlightknolabel.h"

class QPushButton;

// The colour of one knob light: a swatch that opens the colour dialog and a button back to the
// default (off, black). The light keeps and sends the colour itself.
class KXLightSettingForm : public QWidget
{
    Q_OBJECT
public:
    explicit KXLightSettingForm(QWidget *parent = nullptr);

    // Binds the light (a null one unbinds) and shows its colour.
    void showLightSettingWidget(KXLightKnoLabel *light);

    KXLightKnoLabel *boundLight() const { return m_light; }
    QColor shownColour() const { return m_colour; }
    QPushButton *swatch() const { return m_swatch; }
    QPushButton *restoreButton() const { return m_restore; }

private:
    void pickColour();
    void restoreDefault();
    void showColour(const QColor &colour);

    QPointer<KXLightKnoLabel> m_light;
    QColor m_colour = Qt::black;
    QPushButton *m_swatch = nullptr;
    QPushButton *m_restore = nullptr;
};
