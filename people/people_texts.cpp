// The user-visible texts of the client register. Each is a literal in a translate() call of its
// own, so that lupdate finds it under the context "tormela::people".
#include "people/people_texts.h"

#include <QCoreApplication>
#include <QDir>

namespace tormela::people::texts {
namespace {

// Shows a path with the platform's own separators: "C:/a/people.sqlite" becomes
// "C:\a\people.sqlite" on Windows and stays as it is on Unix. The texts that use it look up their
// translation at each call, so a string returned earlier keeps its language when a translator is
// installed later.
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

QString readOnlyFile(const QString& path) {
    return QCoreApplication::translate(
               "tormela::people",
               "Картотека «%1» открыта только для чтения: файл защищён от записи.")
        .arg(native(path));
}

// The reason lands in the middle of the text, before a full stop that the text itself supplies, so
// it has to be a fragment with neither capital nor stop: diskFull() gives "…только для чтения: на
// диске нет места. Люди и заметки видны…".
QString readOnlyStorage(const QString& path, const QString& reason) {
    return QCoreApplication::translate(
               "tormela::people",
               "Картотека «%1» открыта только для чтения: %2. Люди и заметки видны, но "
               "изменить их нельзя, пока на диске не станет свободнее.")
        .arg(native(path), reason);
}

// Unlike readOnlyFolder(), this says that the register does not open at all: shown without its
// journal, it would lack the latest changes and nobody would notice.
QString journalUnreadable(const QString& path) {
    return QCoreApplication::translate(
               "tormela::people",
               "Картотека «%1» не открывается: рядом лежит её журнал с последними изменениями, "
               "а в папке только для чтения его нельзя прочитать. Откройте картотеку там, где "
               "её папка доступна для записи.")
        .arg(QDir::toNativeSeparators(path));
}

QString readOnlyFolder(const QString& path) {
    return QCoreApplication::translate(
               "tormela::people",
               "Картотека «%1» открыта только для чтения: папка защищена от записи.")
        .arg(native(path));
}

// Promises that reading still works, which fits a version above SchemaVersion: migrateSchema()
// leaves such a file untouched.
QString newerVersion(const QString& path, int version) {
    return QCoreApplication::translate(
               "tormela::people",
               "Картотека «%1» открыта только для чтения: она записана более новой версией "
               "программы (версия данных %2).")
        .arg(native(path))
        .arg(version);
}

QString damaged(const QString& path) {
    return QCoreApplication::translate(
               "tormela::people",
               "Файл картотеки «%1» повреждён или не является базой данных. Его можно "
               "отложить в сторону (он не будет удалён) и начать новую картотеку.")
        .arg(native(path));
}

// Fits the case that migrateSchema() reports through *foreign: a readable database with version 0
// that already holds something. damaged() is for a file that is not readable as a database.
QString notARegister(const QString& path) {
    return QCoreApplication::translate(
               "tormela::people",
               "Файл «%1» — база данных, но не картотека этой программы. Его можно отложить "
               "в сторону (он не будет удалён) и начать новую картотеку.")
        .arg(native(path));
}

QString cannotCreateFolder(const QString& folder) {
    return QCoreApplication::translate("tormela::people",
                                       "Не удалось создать папку картотеки «%1».")
        .arg(native(folder));
}

// One arg() call with both values fills %1 and %2 in a single pass, so a folder that happens to be
// named "%2" is shown as it is and does not swallow the reason.
QString cannotCreateFile(const QString& path, const QString& reason) {
    return QCoreApplication::translate("tormela::people", "Не удалось создать картотеку «%1»: %2.")
        .arg(native(path), reason);
}

QString cannotOpen(const QString& path, const QString& reason) {
    return QCoreApplication::translate("tormela::people", "Не удалось открыть картотеку «%1»: %2.")
        .arg(native(path), reason);
}

QString notAFile(const QString& path) {
    return QCoreApplication::translate("tormela::people",
                                       "Картотеку «%1» нельзя открыть: на этом месте не файл.")
        .arg(native(path));
}

// The package name is part of the translated text, so a translation has to keep it letter for
// letter.
QString driverMissing() {
    return QCoreApplication::translate(
        "tormela::people",
        "Картотека недоступна: нет драйвера SQLite для Qt (пакет libqt6sql6-sqlite).");
}

QString notOpen() {
    return QCoreApplication::translate("tormela::people", "Картотека не открыта.");
}

// Unlike newerVersion(), this says that the register cannot even be read and that the file was
// left as it is, so it must not follow a step that wrote to the file.
QString unknownVersion(const QString& path, int version) {
    return QCoreApplication::translate(
               "tormela::people",
               "Картотеку «%1» нельзя открыть: в файле записана версия %2, которой эта "
               "программа не знает. Файл оставлен как есть.")
        .arg(native(path))
        .arg(version);
}

// Ends by saying that the change was not saved, so it suits a change that was given up, not a
// failed read. The same holds for fileReplaced() and journalReplaced().
QString fileRemoved(const QString& path) {
    return QCoreApplication::translate("tormela::people",
                                       "Файл картотеки «%1» удалён или переименован, пока "
                                       "картотека была открыта. Изменение не сохранено.")
        .arg(native(path));
}

QString fileReplaced(const QString& path) {
    return QCoreApplication::translate("tormela::people",
                                       "Файл картотеки «%1» заменён другим файлом, пока "
                                       "картотека была открыта. Изменение не сохранено.")
        .arg(native(path));
}

// Takes the path of the register, not of the journal: "-wal" stands in the text right after %1,
// and a journal's path would show as "people.sqlite-wal-wal".
QString journalReplaced(const QString& path) {
    return QCoreApplication::translate("tormela::people",
                                       "Журнал картотеки «%1-wal» удалён или заменён, пока "
                                       "картотека была открыта. Изменение не сохранено.")
        .arg(native(path));
}

// Asks the user to repeat the change, so it is true only where the change was not tried again
// after reopening.
QString reopened(const QString& path) {
    return QCoreApplication::translate("tormela::people",
                                       "Картотека открыта заново из файла «%1», как он есть "
                                       "сейчас; повторите изменение.")
        .arg(native(path));
}

// "её" has no noun here and needs a sentence about the register before it, such as fileReplaced().
// No full stop follows %1, so the reason has to be a whole sentence with its own, such as
// notAFile().
QString reopenFailed(const QString& reason) {
    return QCoreApplication::translate("tormela::people", "Открыть её заново не удалось: %1")
        .arg(reason);
}

// Takes a fragment as its reason: with busy() it ends "…: картотека занята другой программой,
// попробуйте ещё раз."
QString changeRefused(const QString& path, const QString& reason) {
    return QCoreApplication::translate("tormela::people",
                                       "Изменение не сохранено в картотеке «%1»: %2.")
        .arg(native(path), reason);
}

QString readFailed(const QString& path, const QString& reason) {
    return QCoreApplication::translate("tormela::people",
                                       "Не удалось прочитать картотеку «%1»: %2.")
        .arg(native(path), reason);
}

// Takes a whole sentence, unlike changeRefused(): readOnlyFile() fits, while fileReadOnly() would
// start in lower case and end without a full stop.
QString writeRefusedReadOnly(const QString& why) {
    return QCoreApplication::translate("tormela::people", "Изменение не сохранено. %1").arg(why);
}

QString personMissing() {
    return QCoreApplication::translate("tormela::people", "Такого человека в картотеке уже нет.");
}

QString moveAsideFailed(const QString& from, const QString& to) {
    return QCoreApplication::translate("tormela::people", "Не удалось переименовать «%1» в «%2».")
        .arg(native(from), native(to));
}

// This and the reasons after it are fragments for the %2 of texts such as cannotOpen() and
// readFailed(), which add the colon before and the full stop after. A translation has to keep that
// form.
QString diskFull() {
    return QCoreApplication::translate("tormela::people", "на диске нет места");
}

// Easily confused with readOnlyFile(), which is the whole sentence with the path; this is only the
// reason inside another text. folderReadOnlyReason() and readOnlyFolder() differ in the same way.
QString fileReadOnly() {
    return QCoreApplication::translate("tormela::people", "картотека доступна только для чтения");
}

QString folderReadOnlyReason() {
    return QCoreApplication::translate("tormela::people", "папка защищена от записи");
}

QString busy() {
    return QCoreApplication::translate("tormela::people",
                                       "картотека занята другой программой, попробуйте ещё раз");
}

QString inputOutput() {
    return QCoreApplication::translate("tormela::people", "ошибка чтения или записи на диске");
}

QString damagedReason() {
    return QCoreApplication::translate("tormela::people", "файл картотеки повреждён");
}

QString cannotOpenReason() {
    return QCoreApplication::translate("tormela::people", "файл не открывается");
}

QString noPermission() {
    return QCoreApplication::translate("tormela::people", "нет прав доступа");
}

QString outOfMemory() {
    return QCoreApplication::translate("tormela::people", "не хватает памяти");
}

QString tooBig() {
    return QCoreApplication::translate("tormela::people", "слишком длинный текст");
}

// Carries the database's own wording, which is not translated here, in brackets, so that the whole
// still reads as a fragment inside changeRefused() or readFailed().
QString otherDatabaseError(const QString& databaseText) {
    return QCoreApplication::translate("tormela::people", "ошибка базы данных (%1)")
        .arg(databaseText);
}

// Becomes part of a file name, as in "people.sqlite.повреждён-YYYYMMDD-HHMMSS", so a translation
// must not hold a character that file names forbid, such as a slash.
QString damagedSuffix() {
    return QCoreApplication::translate("tormela::people", "повреждён");
}

} // namespace tormela::people::texts
