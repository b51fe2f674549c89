// The user-visible texts of the client register.
#include "people/people_texts.h"

#include <QCoreApplication>
#include <QDir>

namespace tormela::people::texts {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("tormela::people", text);
}

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

} // namespace

QString readOnlyFile(const QString& path) {
    return tr("Картотека «%1» открыта только для чтения: файл защищён от записи.")
        .arg(native(path));
}

QString readOnlyFolder(const QString& path) {
    return tr("Картотека «%1» открыта только для чтения: папка защищена от записи.")
        .arg(native(path));
}

QString newerVersion(const QString& path, int version) {
    return tr("Картотека «%1» открыта только для чтения: она записана более новой версией "
              "программы (версия данных %2).")
        .arg(native(path))
        .arg(version);
}

QString damaged(const QString& path) {
    return tr("Файл картотеки «%1» повреждён или не является базой данных. Его можно "
              "отложить в сторону (он не будет удалён) и начать новую картотеку.")
        .arg(native(path));
}

QString notARegister(const QString& path) {
    return tr("Файл «%1» — база данных, но не картотека этой программы. Его можно отложить "
              "в сторону (он не будет удалён) и начать новую картотеку.")
        .arg(native(path));
}

QString cannotCreateFolder(const QString& folder) {
    return tr("Не удалось создать папку картотеки «%1».").arg(native(folder));
}

QString cannotCreateFile(const QString& path, const QString& reason) {
    return tr("Не удалось создать картотеку «%1»: %2.").arg(native(path), reason);
}

QString cannotOpen(const QString& path, const QString& reason) {
    return tr("Не удалось открыть картотеку «%1»: %2.").arg(native(path), reason);
}

QString notAFile(const QString& path) {
    return tr("Картотеку «%1» нельзя открыть: на этом месте не файл.").arg(native(path));
}

QString driverMissing() {
    return tr("Картотека недоступна: нет драйвера SQLite для Qt (пакет libqt6sql6-sqlite).");
}

QString notOpen() {
    return tr("Картотека не открыта.");
}

QString changeRefused(const QString& path, const QString& reason) {
    return tr("Изменение не сохранено в картотеке «%1»: %2.").arg(native(path), reason);
}

QString readFailed(const QString& path, const QString& reason) {
    return tr("Не удалось прочитать картотеку «%1»: %2.").arg(native(path), reason);
}

QString writeRefusedReadOnly(const QString& why) {
    return tr("Изменение не сохранено. %1").arg(why);
}

QString personMissing() {
    return tr("Такого человека в картотеке уже нет.");
}

QString moveAsideFailed(const QString& from, const QString& to) {
    return tr("Не удалось переименовать «%1» в «%2».").arg(native(from), native(to));
}

QString diskFull() {
    return tr("на диске нет места");
}

QString fileReadOnly() {
    return tr("картотека доступна только для чтения");
}

QString folderReadOnlyReason() {
    return tr("папка защищена от записи");
}

QString busy() {
    return tr("картотека занята другой программой, попробуйте ещё раз");
}

QString inputOutput() {
    return tr("ошибка чтения или записи на диске");
}

QString damagedReason() {
    return tr("файл картотеки повреждён");
}

QString cannotOpenReason() {
    return tr("файл не открывается");
}

QString noPermission() {
    return tr("нет прав доступа");
}

QString outOfMemory() {
    return tr("не хватает памяти");
}

QString tooBig() {
    return tr("слишком длинный текст");
}

QString otherDatabaseError(const QString& databaseText) {
    return tr("ошибка базы данных (%1)").arg(databaseText);
}

QString damagedSuffix() {
    return tr("повреждён");
}

} // namespace tormela::people::texts
