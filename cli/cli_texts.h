// The user-visible texts of the command line, in one place; they translate under the
// context "tormela::cli".
#pragma once

#include <QString>
#include <QStringList>

namespace tormela::cli::texts {

// Declares functions that return the command line's messages, option descriptions and progress
// lines as QString, with the varying parts passed in. Printing is left to the callers:
// parseRenderArguments carries usage texts back in its request, and ProgressBar::text picks one of
// the three bar forms. printMessage puts the program's name in front of what it prints, so a text
// meant for it need not carry the name.
QString rowPrefix(qint64 line);
QString fileNameRefused(const QString& name);
QString cannotOpen(const QString& path, const QString& reason);
QString fileError(const QString& path, const QString& error);
QString cannotCreateFolder(const QString& path, const QString& reason);
QString fileTakenByRow(const QString& name, qint64 row);
QString fileNameNotRepresentable(const QString& name);
QString isAFolder();
QString progress(qint64 done, int sharePercent); // a percentage, or a ReadShare
// The form for input of unknown size, such as a pipe: there is no share and no time left to give.
QString progressBar(qint64 rows, double rowsPerSecond);
QString progressBarGrowing(qint64 rows, double rowsPerSecond);
// secondsLeft is negative when there is no estimate: ProgressBar::text passes -1 while the share
// read is 0.
QString progressBar(qint64 rows, double rowsPerSecond, int sharePercent, double secondsLeft);
QString captionsNotWritten(const QString& reason);
QString answerNotWritten(const QString& reason); // --help or --version
QString standardOutputIsClosed();
QString argumentNotInSystemEncoding(const QString& shown);
QString noArguments();
QString helpOption();
QString versionOption();
QString delimiterOption();
QString encodingOption();
QString badDelimiter();
QString badEncoding();
QString emptyOutputDir();
QString summary(qint64 rows, qint64 drawn, qint64 warned, qint64 failed);
QString strictOption();
QString slipWarning(const QString& slip); // "предупреждение: имя: строчные буквы"
QString slipError(const QString& slip);                     // the same under --strict
QString strictRefused();                                    // why no file was written
QString slipSummary(qint64 rows, const QStringList& kinds); // kinds: "строчные буквы — 3", …
QString slipKindCount(const QString& kind, qint64 count);

QString description();
QString helpHint();
QString dateOption();
QString nameOption();
QString patronymicOption();
QString surnameOption();
QString outputOption();
QString csvOption();
QString outputDirOption();
QString formatOption();
QString jobsOption(int maximum);
QString badExtension(const QString& path);
QString extraArguments(const QString& arguments);
QString onlyWithCsv(const QString& option);
QString notWithCsv(const QString& option);
QString csvNeedsOutputDir();
QString badFormat();
QString badJobs(int maximum);
// The option comes without dashes, as its last registered name: "date" for --date.
QString repeatedOption(const QString& option);

} // namespace tormela::cli::texts
