#pragma once

#include <QIcon>
#include <QList>
#include <QPushButton>
#include <QString>

class QMenu;

// The title fonts: registered once at start from the installed free font files, and the font
// family chooser of the title style editors, a button whose menu lists those families.
class FontFamilySelectButton : public QPushButton
{
    Q_OBJECT
public:
    // One registered font file: its font id and the family it stands for.
    struct ExternalFont
    {
        int fontId = -1;
        QString family;
    };
    // One row of the font table: the file and the family wanted from it (a collection file
    // holds several; the first reported is taken when the wanted one is absent).
    struct FontFile
    {
        QString path;
        QString family;
    };

    explicit FontFamilySelectButton(QWidget *parent = nullptr);
    ~FontFamilySelectButton() override;

    // Registers the title fonts; the edition picks the default file.
    static void initExternalFont();
    static void initExternalFont(const QList<FontFile> &files, int defaultRow);
    static QString getDefaultFontFamilyName();
    static int getDefaultFontID();
    static QList<ExternalFont> externalFonts;
    static int defaultFontID;

    // Shows a family by the name of the face it draws with where the name is a generic one the
    // system resolves ("Sans", "Serif", "Monospace"), as the shipped scenes store it, so a key's
    // style and the Style tab name one face alike; any other name as it is.
    void showFamily(const QString &family);

    // The font table for an edition key, and the row of its default font.
    static QList<FontFile> fontFiles(const QString &editionKey, int *defaultRow);

    void refreshMenuBar();
    QMenu *menu() const { return m_menu; }

signals:
    void selectFontFamily(QString family);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *m_parent = nullptr;
    QString m_currentFamily;
    QMenu *m_menu = nullptr;
    QList<QString> m_families;
    QIcon m_selectedIcon;
};
