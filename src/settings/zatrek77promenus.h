#pragma once

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>

class KXDevice;
class QAction;
class QComboBox;
class QMenu;

// Two Device-tab controls of the Zatrek77Pro family that stay off screen: whatever visibility is
// asked of them, they hide themselves. They are built and wired so that they work as soon as
// they are let out.

// A button whose menu runs the background actions of the first key of the shown device view.
class Zatrek77ProBackgroundMenu : public QPushButton
{
    Q_OBJECT
public:
    explicit Zatrek77ProBackgroundMenu(QWidget *parent = nullptr);
    ~Zatrek77ProBackgroundMenu() override;

    void setVisible(bool visible) override;

    // The menu's entries, in order: video library, local file, recording, screenshot, reset.
    QMenu *backgroundMenu() const;
    QList<QAction *> backgroundActions() const;

private:
    struct PImpl;
    std::unique_ptr<PImpl> d;
};

// The colours of the four knob lights: a light chooser ("1" to "4", "all"), a colour button and a
// restore button. Every command carries the colours of all four lights.
class Zatrek77ProLightStripMenu : public QWidget
{
    Q_OBJECT
public:
    Zatrek77ProLightStripMenu(QPointer<KXDevice> &device, QWidget *parent);
    ~Zatrek77ProLightStripMenu() override;

    void setVisible(bool visible) override;

    QComboBox *lightSelector() const;
    QPushButton *colorButton() const;
    QPushButton *restoreButton() const;

signals:
    // One light's colour was applied (light 0 to 3).
    void colorChanged(int light, const QColor &colour);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
