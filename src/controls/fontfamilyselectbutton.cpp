/*
 * Registers a table of font files with Qt and offers their families in a button with a menu.
 * initExternalFont fills the static list and the default font id, which the choosers share; it has
 * to run before a chooser is built, because the constructor copies the family names. On a left
 * release the button takes its own text as the current family, rebuilds the menu around it and
 * emits selectFontFamily if another family was picked.
 */
#include "controls/fontfamilyselectbutton.h"

#include "cell/titlelayout.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "edition/kxcoreconfiguration.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMenu>
#include <QMouseEvent>

// Replaced as a whole by initExternalFont. A chooser that already exists keeps the names it
// copied.
QList<FontFamilySelectButton::ExternalFont> FontFamilySelectButton::externalFonts;
int FontFamilySelectButton::defaultFontID = 0;

namespace {

const QString kNoto = QStringLiteral("/usr/share/fonts/opentype/noto/");
const QString kNotoCore = QStringLiteral("/usr/share/fonts/truetype/noto/");

const char *const kMenuStyle =
    "QMenu { background-color: rgb(71, 71, 71); padding: 4px; }QMenu::separator { height: 2px; }"
    "QMenu::item { color: rgb(255, 255, 255); background-color: rgb(71, 71, 71); padding: 3px 3px "
    "3px 3px; }QMenu::item:selected { background-color: rgb(0, 120, 255); }";
const char *const kButtonStyle =
    "QPushButton {    background-color: rgb(61, 61, 61);   background-image: "
    "url(:/images/arrow_down_icon.png);   background-origin: content;   background-position: "
    "right;   background-repeat: no-repeat;   border: 1px solid rgb(122, 122, 122);   "
    "padding-right: 4px;   padding-left: 2px;   text-align: left;   font-size: 12px;   color: "
    "rgb(255, 255, 255);}QPushButton:hover { background-color: rgb(71, 71, 71); }";

} // namespace

QList<FontFamilySelectButton::FontFile> FontFamilySelectButton::fontFiles(const QString &editionKey, int *defaultRow)
{
    // The free families nearest to the title fonts of the product; the Chinese sans family is
    // the default. Fonts without a free counterpart, and weights of a family already listed,
    // are not offered.
    QList<FontFile> files = {
        {QStringLiteral("/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf"), QStringLiteral("Quicksand")},
        {kNoto + QStringLiteral("NotoSansCJK-Regular.ttc"), QStringLiteral("Noto Sans CJK SC")},
        {QStringLiteral("/usr/share/fonts/truetype/arphic/uming.ttc"), QStringLiteral("AR PL UMing CN")},
        {QStringLiteral("/usr/share/fonts/truetype/arphic/ukai.ttc"), QStringLiteral("AR PL UKai CN")},
        {kNoto + QStringLiteral("NotoSerifCJK-Regular.ttc"), QStringLiteral("Noto Serif CJK SC")},
        {kNotoCore + QStringLiteral("NotoSans-Regular.ttf"), QStringLiteral("Noto Sans")},
        {QStringLiteral("/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf"), QStringLiteral("Comfortaa")},
        {kNotoCore + QStringLiteral("NotoSansHebrew-Regular.ttf"), QStringLiteral("Noto Sans Hebrew")},
    };
    // This row names the same collection file as row 1 but another family in it. It becomes row 8,
    // so the rows before it keep their numbers.
    if (editionKey == QLatin1String("VRIHO"))
        files.append({kNoto + QStringLiteral("NotoSansCJK-Regular.ttc"), QStringLiteral("Noto Sans CJK JP")});
    if (defaultRow) {
        const QString family = TitleLayout::defaultFamily(editionKey);
        *defaultRow = -1;
        for (int row = 0; row < files.size() && *defaultRow < 0; ++row) {
            if (files.at(row).family == family)
                *defaultRow = row;
        }
    }
    return files;
}

void FontFamilySelectButton::initExternalFont()
{
    int defaultRow = -1;
    const QList<FontFile> files = fontFiles(KXCoreConfiguration::getSoftwareUUID(), &defaultRow);
    initExternalFont(files, defaultRow);
}

void FontFamilySelectButton::initExternalFont(const QList<FontFile> &files, int defaultRow)
{
    externalFonts.clear();
    for (int row = 0; row < files.size(); ++row) {
        const FontFile &file = files.at(row);
        const int id = QFontDatabase::addApplicationFont(file.path);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // A file that could not be loaded reports no families and gets no entry, so the menu
        // offers only fonts that were registered.
        if (!families.isEmpty()) {
            const QString family = families.contains(file.family) ? file.family : families.first();
            // Prepending reverses the table: rows A, B, C are listed as C, B, A.
            externalFonts.prepend({id, family});
        }
        // Set even when loading failed. The id is then -1, which no entry carries, and
        // getDefaultFontFamilyName falls back to the application font. A defaultRow of -1 matches
        // no row and leaves the earlier id in place.
        if (row == defaultRow)
            defaultFontID = id;
    }
    // Titles laid out before these fonts were known used another face.
    TitleLayout::forgetLaidOutTitles();
}

QString FontFamilySelectButton::getDefaultFontFamilyName()
{
    for (const ExternalFont &font : std::as_const(externalFonts)) {
        if (font.fontId == defaultFontID)
            return font.family;
    }
    return QApplication::font().family();
}

int FontFamilySelectButton::getDefaultFontID()
{
    return defaultFontID;
}

void FontFamilySelectButton::showFamily(const QString &family)
{
    static const QStringList generic{QStringLiteral("sans"),       QStringLiteral("sans serif"),
                                     QStringLiteral("sans-serif"), QStringLiteral("serif"),
                                     QStringLiteral("monospace"),  QStringLiteral("mono")};
    // Trimming and lower-casing are for the comparison alone, so " Sans " counts as generic while
    // another name is shown exactly as given.
    setText(generic.contains(family.trimmed().toLower()) ? QFontInfo(QFont(family)).family() : family);
}

FontFamilySelectButton::FontFamilySelectButton(QWidget *parent)
    : QPushButton(parent)
    , m_parent(parent)
    , m_menu(new QMenu)
    , m_selectedIcon(QStringLiteral(":/images/selected.png"))
{
    m_menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
    for (const ExternalFont &font : std::as_const(externalFonts))
        m_families.append(font.family);
    // With no registered fonts the menu lists the system's families for Simplified Chinese
    // instead.
    if (m_families.isEmpty())
        m_families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    m_currentFamily = getDefaultFontFamilyName();
    setStyleSheet(QString::fromLatin1(kButtonStyle));
    setToolTip(LanguageUtilities::instance()->getTranslation(QStringLiteral("FontFamily"), QStringLiteral("字体族")));
    setText(m_currentFamily);
}

FontFamilySelectButton::~FontFamilySelectButton()
{
    m_menu->clear();
    delete m_menu;
}

void FontFamilySelectButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_menu->width() != width())
        m_menu->setMinimumWidth(width());
}

void FontFamilySelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The text may have been set from outside through setText or showFamily, which leave
    // m_currentFamily behind. Reading it back here marks the family the user sees.
    m_currentFamily = text();
    refreshMenuBar();
}

void FontFamilySelectButton::refreshMenuBar()
{
    m_menu->clear();
    bool marked = false;
    for (const QString &family : std::as_const(m_families)) {
        QAction *action = m_menu->addAction(family);
        // Only the first match is marked, even if a family is listed twice. A family that is not
        // in the list leaves the menu without a mark.
        if (!marked && family == m_currentFamily) {
            action->setIcon(m_selectedIcon);
            m_menu->setDefaultAction(action);
            marked = true;
        }
    }
    m_menu->adjustSize();
    QAction *picked = UiPrompts::execMenu(m_menu, mapToGlobal(QPoint(0, height())));
    bool changed = false;
    if (picked && picked->text() != m_currentFamily) {
        m_currentFamily = picked->text();
        changed = true;
    }
    // The text has to change before the signal goes out: FontStyleGlobalWidget reads the family
    // from this button's text while it handles selectFontFamily, and would otherwise draw its
    // preview with the old one.
    setText(m_currentFamily);
    if (changed)
        emit selectFontFamily(m_currentFamily);
}
