// The texts of failures the window and the renderer report alike.
#pragma once

#include <QDir>
#include <QString>

#include <exception>

namespace tormela::ui {

inline QString writeFailureMessage(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось записать файл «%1»: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

inline QString runTimeErrorMessage(const QString& what = QStringLiteral("неизвестная ошибка")) {
    return QStringLiteral("Ошибка выполнения: %1").arg(what);
}

inline QString runTimeErrorMessage(const std::exception& error) {
    return runTimeErrorMessage(QString::fromUtf8(error.what()));
}

} // namespace tormela::ui
