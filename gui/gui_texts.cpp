// The user-visible texts of the drawing layer.
#include "gui/gui_texts.h"

#include "core/checked_int16.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace tormela::gui {
namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("tormela::gui", text);
}

} // namespace

QString buildMessageText(BuildMessage message) {
    switch (message) {
    case BuildMessage::EmptyDate:
        return tr("Дата рождения пуста!");
    case BuildMessage::DateFormat:
        return tr("Дата рождения должна быть в формате ДД.ММ.ГГГГ через точку!");
    case BuildMessage::IncompleteNames:
        return tr("Внимание! Не заполнены поля ФИО - тормела будет недостроена");
    }
    return {};
}

QString runTimeErrorMessage() {
    return tr("Ошибка выполнения: %1").arg(tr("неизвестная ошибка"));
}

QString runTimeErrorMessage(const std::exception& error) {
    QString what;
    if (const auto* overflow = dynamic_cast<const OverflowError*>(&error))
        what = tr("Переполнение: %1 × %2 не помещается в 16-битное целое")
                   .arg(overflow->First)
                   .arg(overflow->Second);
    else
        what = QString::fromUtf8(error.what());
    return tr("Ошибка выполнения: %1").arg(what);
}

QString writeFailureMessage(const QString& path, const QString& reason) {
    return tr("Не удалось записать файл «%1»: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString symbolicLinkRefusedReason() {
    return tr("это символическая ссылка, запись через ссылки не выполняется");
}

QString folderInTheWayReason() {
    return tr("на этом месте стоит папка");
}

QString notRegularFileReason() {
    return tr("на этом месте не обычный файл (канал, устройство или сокет); он оставлен как есть");
}

QString pngEncodingFailedReason() {
    return tr("не удалось закодировать PNG");
}

QString loopText(int digit) {
    return tr("петля у %1").arg(digit);
}

QString strokeText(int firstDigit, int secondDigit) {
    return tr("штрих %1–%2").arg(firstDigit).arg(secondDigit);
}

QString figureText(const QStringList& elements) {
    if (elements.isEmpty())
        return tr("Тормела: только кольца 1–9");
    return tr("Тормела: кольца 1–9; %1").arg(elements.join(QStringLiteral(", ")));
}

QString emptyCanvasText() {
    return tr("Холст пуст");
}

QString figureTitle(const QString& date, const QString& name, const QString& patronymic,
                    const QString& surname) {
    return tr("Тормела: %1 %2 %3, %4").arg(name, patronymic, surname, date);
}

QString figureDetails(const QString& date, const QString& name, const QString& patronymic,
                      const QString& surname, const QString& digitSequence) {
    return tr("Дата рождения: %1\nИмя: %2\nОтчество: %3\nФамилия: %4\nЦифры: %5")
        .arg(date, name, patronymic, surname, digitSequence);
}

} // namespace tormela::gui
