// The user-visible texts of the window layer, in one place. The design's texts are marked
// for translation here and translated where the window is built (context "Form1"); the
// other texts are functions that translate under the context "tormela::widgets".
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tormela::widgets::texts {

inline constexpr const char* FormContext = "Form1";

inline constexpr const char* WindowCaption =
    QT_TRANSLATE_NOOP("Form1", "Построение тормел Личностей");
inline constexpr const char* Label1 =
    QT_TRANSLATE_NOOP("Form1", "ПРОГРАММА ПОСТРОЕНИЯ ТОРМЕЛ ЛИЧНОСТЕЙ");
inline constexpr const char* Label14 = QT_TRANSLATE_NOOP("Form1", "Версия: 1.00.3");
inline constexpr const char* Label2 =
    QT_TRANSLATE_NOOP("Form1", "Дата рождения в формате ДД.ММ.ГГГГ через точку");
inline constexpr const char* DateRoj = QT_TRANSLATE_NOOP("Form1", "25.15.2015");
inline constexpr const char* Label3 =
    QT_TRANSLATE_NOOP("Form1", "Имя - вводить без пробелов большими буквами");
inline constexpr const char* Name_1 = QT_TRANSLATE_NOOP("Form1", "ИВАН");
inline constexpr const char* Name1 = QT_TRANSLATE_NOOP("Form1", "Отчество");
inline constexpr const char* Otch = QT_TRANSLATE_NOOP("Form1", "ПЕТРОВИЧ");
inline constexpr const char* Name2 = QT_TRANSLATE_NOOP("Form1", "Фамилия");
inline constexpr const char* Fam = QT_TRANSLATE_NOOP("Form1", "СИДОРОВ");
inline constexpr const char* GetTormela =
    QT_TRANSLATE_NOOP("Form1", "<Построить нумерологическую тормелу>");
inline constexpr const char* Label8 =
    QT_TRANSLATE_NOOP("Form1", "Декодер символов нумерологии-для проверки Тормелы (см. рис)");
// The legend of the letter table; its runs of blanks place each letter under its digit.
inline constexpr const char* Label9 =
    QT_TRANSLATE_NOOP("Form1", "___1______2______3______4______5______6______7______8______9__");
inline constexpr const char* Label10 =
    QT_TRANSLATE_NOOP("Form1", "      А           Б            В            Г           Д          "
                               "  Е            Ё           Ж          З  ");
inline constexpr const char* Label11 =
    QT_TRANSLATE_NOOP("Form1", "      И           Й            К           Л           М           "
                               " Н            О           П          Р  ");
inline constexpr const char* Label12 =
    QT_TRANSLATE_NOOP("Form1", "      С            Т            У          Ф           Х           "
                               " Ц            Ч           Ш          Щ  ");
inline constexpr const char* Label13 = QT_TRANSLATE_NOOP(
    "Form1", "      Ь           Ы            Ъ            Э          Ю            Я");
inline constexpr const char* SavePic =
    QT_TRANSLATE_NOOP("Form1", "<Сохранить Тормелу в картинку и выйти из программы>");
inline constexpr const char* Label4 = QT_TRANSLATE_NOOP("Form1", "Тормела текущей Сущности..");
inline constexpr const char* Label6 = QT_TRANSLATE_NOOP("Form1", ".. и Личности");

// The Save command's question and its title.
QString savedQuestion();
QString savedQuestionTitle();
// What screen readers call the canvas.
QString canvasAccessibleName();

// The message boxes' own buttons, whatever translations are installed.
QString yesButton();
QString noButton();
QString okButton();

// The command line of the window program.
QString programDescription();
QString noDisplay();
QString displayUnusable(); // named, but it cannot be opened
QString extraArguments(const QString& arguments);
QString helpHint();
// The commands on the figure, their menu and the canvas's tooltip that names them.
QString saveAsCommand();
QString copyCommand();
QString printCommand();
QString explainCommand();
QString figureMenuName();
QString commandWithShortcut(const QString& command, const QString& shortcut);
QString canvasToolTip(const QStringList& commands);
QString noFigureMessage();
QString saveDialogTitle();
QString saveFilter(const QString& extension); // "Рисунок PNG (*.png)"
QString printDialogTitle();
QString printFailedMessage(const QString& reason);
QString copyFailedMessage();
QString explanationWindowTitle();
QString explanationTextName();

// The register's two commands in the main window.
QString addToRegisterCommand();
QString openRegisterCommand();
QString addedToRegister(const QString& person);
QString alreadyInRegister(const QString& person);
QString damagedRegisterQuestion(const QString& reason);
QString damagedRegisterTitle();
QString movedAside(const QString& newName);

// The register window.
QString registerWindowTitle();
QString readOnlyRegisterWindowTitle();
QString surnameColumn();
QString nameColumn();
QString patronymicColumn();
QString dateColumn();
QString noteColumn();
QString changedColumn();
QString searchLabel();
QString searchAccessibleName();
QString searchPlaceholder();
QString clearSearch();
QString peopleTableAccessibleName();
QString peopleCount(int shown, int all);
QString openButton();
QString compareButton();
QString removeButton();
QString exportSelectedButton();
QString exportAllButton();
QString importButton();
QString restoreButton();
// The people named, and how many more are removed with them.
QString removeQuestion(const QStringList& people, int more);
QString removeQuestionTitle();
QString exportTitle();
QString importTitle();
QString csvFileFilter();
QString suggestedCsvName();
QString importedSummary(int added, int updated);
QString importedBadRows(const QStringList& rows);
QString importRow(int line, const QString& reason);
QString importFileFailed(const QString& path, const QString& reason);
QString importNothingRead(const QString& path);

// The comparison window.
QString comparisonFigureAccessibleName();
QString comparisonLegendAccessibleName();
QString saveComparisonButton();
QString copyComparisonButton();
QString saveComparisonTitle();
QString comparisonFileFilter();
QString suggestedComparisonName();
QString unknownComparisonFormat(const QString& path);

} // namespace tormela::widgets::texts
