// The user-visible texts of the command line, in one place; they translate under the
// context "tormela::cli".
#pragma once

#include <QString>

namespace tormela::cli::texts {

QString rowPrefix(int line);
QString fileNameRefused(const QString& name);
QString cannotOpen(const QString& path, const QString& reason);
QString fileError(const QString& path, const QString& error);
QString cannotCreateFolder(const QString& path);
QString fileTakenByRow(const QString& name, int row);
QString progress(qsizetype done, qsizetype total);
QString summary(int rows, int drawn, int warned, int failed);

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
QString jobsOption();
QString badExtension(const QString& path);
QString extraArguments(const QString& arguments);
QString onlyWithCsv(const QString& option);
QString notWithCsv(const QString& option);
QString csvNeedsOutputDir();
QString badFormat();
QString badJobs();

} // namespace tormela::cli::texts
