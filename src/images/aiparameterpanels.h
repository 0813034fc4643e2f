#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QWidget;

// The parameter panels of the AI drawing page. The page reads every input by its object name,
// so the names, value kinds, ranges and defaults set here are what a request carries.

// A switchable group of three labelled inputs inside the image-to-image panel.
class AiArgsGroup : public QWidget
{
    Q_OBJECT
public:
    explicit AiArgsGroup(QWidget *parent = nullptr);

public slots:
    void onCheckboxStateChanged(int state);

protected:
    void addRow(QWidget *label, QWidget *input);
    QCheckBox *switchBox = nullptr;
    QList<QWidget *> rows;
};

class ControlnetArgsWidget : public AiArgsGroup
{
    Q_OBJECT
public:
    explicit ControlnetArgsWidget(QWidget *parent = nullptr);
};

class StyleReferenceArgsWidget : public AiArgsGroup
{
    Q_OBJECT
public:
    explicit StyleReferenceArgsWidget(QWidget *parent = nullptr);
};

// Holds the picture a model works on, as Base64 text of a PNG.
class AiPicturePanel : public QWidget
{
    Q_OBJECT
public:
    explicit AiPicturePanel(QWidget *parent = nullptr);
    QString encodedPicture;
    // Pictures beyond this edge are scaled down before encoding; larger ones only swell the
    // request.
    static constexpr int MaxEdge = 1024;
    static QString encode(const QPixmap &picture);

public slots:
    void onOpenFileButtonClicked();
};

class volcenginePaintingCommon2L_T2I : public QWidget
{
    Q_OBJECT
public:
    explicit volcenginePaintingCommon2L_T2I(QWidget *parent = nullptr);
};

class volcenginePaintingCommonXLProI2I : public AiPicturePanel
{
    Q_OBJECT
public:
    explicit volcenginePaintingCommonXLProI2I(QWidget *parent = nullptr);
};

class volcenginePaintingSeedEdit : public AiPicturePanel
{
    Q_OBJECT
public:
    explicit volcenginePaintingSeedEdit(QWidget *parent = nullptr);
};
