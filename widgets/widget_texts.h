// The user-visible texts of the window layer, in one place, as functions that translate
// under the context "tormela::widgets". The design's texts stand in core/form_design and are
// translated where the window is built (context "Form1").
#pragma once

#include <QString>
#include <QStringList>

namespace tormela::widgets::texts {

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
// The fix of the slips in the input boxes.
QString fixInputCommand();
QString nothingToFix();
QString cannotFix(const QStringList& slips); // the slips that have no fix, one a line
QString figureMenuName();
QString commandWithShortcut(const QString& command, const QString& shortcut);
QString canvasToolTip(const QStringList& commands);
QString noFigureMessage();
QString saveDialogTitle();
// Before replacing a file the user chose to write.
QString replaceFileQuestion(const QString& path);
QString replaceFileTitle();
QString printDialogTitle();
QString printFailedMessage(const QString& reason);
QString copyFailedMessage();
QString reportCommand();
QString printReportCommand();
QString reportDialogTitle();
QString reportFileFilter();
QString reportFileLabel(); // after the person's name in the suggested file name
QString explanationWindowTitle();
QString explanationTextName();

// The register's two commands in the main window.
QString addToRegisterCommand();
QString openRegisterCommand();
QString recentPeopleCommand();
QString addedToRegister(const QString& person);
QString alreadyInRegister(const QString& person);
QString damagedRegisterQuestion(const QString& reason);
QString damagedRegisterTitle();
QString movedAside(const QString& newName);

// Keeping people whose texts hold slips.
QString fixAndAddButton();
QString addAsTypedButton();
QString cancelButton();
QString addSlipsQuestion(const QStringList& slips, bool fixable);
QString importSlipsQuestion(const QStringList& slips, bool fixable); // "строка N: …" each
QString lookAlikeQuestion(const QString& kept, const QString& person);
QString tooManySlippedRows(int kept); // the reason of a row with slips beyond those kept aside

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
QStringList csvFileFilters();
// The export's two forms, in this order: for spreadsheets, and the renderer's plain CSV.
QStringList exportFileFilters();
QString exportedWithoutMissing(qsizetype written, qsizetype missing);
QString suggestedCsvName();
QString importedSummary(int added, int updated);
QString importWindowTitle(const QString& fileName);
QString importProgressAccessibleName();
QString badLinesAccessibleName();
QString stopImportButton();
QString saveImportReportButton();
QString closeButton();
QString importReading(qint64 rows);
QString importStopped();
QString importInterrupted(const QString& reason);
QString importBadLineCount(qint64 lines);
QString importReportHeading(const QString& path);
QString saveImportReportTitle();
QString importReportFilter();
QString suggestedImportReportName();
QString importedNotesJoined(int count);
QString importUnknownColumns(const QStringList& names);
QString importRow(qint64 line, const QString& reason);
QString importFileFailed(const QString& path, const QString& reason);
QString importNothingRead(const QString& path);

// The comparison window.
QString comparisonFigureAccessibleName();
QString comparisonLegendAccessibleName();
QString saveComparisonButton();
QString copyComparisonButton();
QString saveComparisonTitle();

} // namespace tormela::widgets::texts
