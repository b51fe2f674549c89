// The user-visible texts of the drawing layer.
#include "gui/gui_texts.h"

#include "core/checked_int16.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace tormela::gui {
QString buildMessageText(BuildMessage message) {
    switch (message) {
    case BuildMessage::EmptyDate:
        return QCoreApplication::translate("tormela::gui", "Дата рождения пуста!");
    case BuildMessage::DateFormat:
        return QCoreApplication::translate(
            "tormela::gui", "Дата рождения должна быть в формате ДД.ММ.ГГГГ через точку!");
    case BuildMessage::IncompleteNames:
        return QCoreApplication::translate(
            "tormela::gui", "Внимание! Не заполнены поля ФИО - тормела будет недостроена");
    }
    return {};
}

QString runTimeErrorMessage() {
    return QCoreApplication::translate("tormela::gui", "Ошибка выполнения: %1")
        .arg(QCoreApplication::translate("tormela::gui", "неизвестная ошибка"));
}

QString runTimeErrorMessage(const std::exception& error) {
    QString what;
    if (const auto* overflow = dynamic_cast<const OverflowError*>(&error))
        what = QCoreApplication::translate("tormela::gui",
                                           "Переполнение: %1 × %2 не помещается в 16-битное целое")
                   .arg(overflow->First)
                   .arg(overflow->Second);
    else
        what = QString::fromUtf8(error.what());
    return QCoreApplication::translate("tormela::gui", "Ошибка выполнения: %1").arg(what);
}

QString writeFailureMessage(const QString& path, const QString& reason) {
    return QCoreApplication::translate("tormela::gui", "Не удалось записать файл «%1»: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

QString symbolicLinkRefusedReason() {
    return QCoreApplication::translate(
        "tormela::gui", "это символическая ссылка, запись через ссылки не выполняется");
}

QString folderInTheWayReason() {
    return QCoreApplication::translate("tormela::gui", "на этом месте стоит папка");
}

QString loopText(int digit) {
    return QCoreApplication::translate("tormela::gui", "петля у %1").arg(digit);
}

QString strokeText(int firstDigit, int secondDigit) {
    return QCoreApplication::translate("tormela::gui", "штрих %1–%2")
        .arg(firstDigit)
        .arg(secondDigit);
}

QString figureText(const QStringList& elements) {
    if (elements.isEmpty())
        return QCoreApplication::translate("tormela::gui", "Тормела: только кольца 1–9");
    return QCoreApplication::translate("tormela::gui", "Тормела: кольца 1–9; %1")
        .arg(elements.join(QStringLiteral(", ")));
}

QString emptyCanvasText() {
    return QCoreApplication::translate("tormela::gui", "Холст пуст");
}

QString figureTitle(const QString& date, const QString& name, const QString& patronymic,
                    const QString& surname) {
    return QCoreApplication::translate("tormela::gui", "Тормела: %1 %2 %3, %4")
        .arg(name, patronymic, surname, date);
}

QString figureDetails(const QString& date, const QString& name, const QString& patronymic,
                      const QString& surname, const QString& digitSequence) {
    return QCoreApplication::translate(
               "tormela::gui", "Дата рождения: %1\nИмя: %2\nОтчество: %3\nФамилия: %4\nЦифры: %5")
        .arg(date, name, patronymic, surname, digitSequence);
}

QString personLabel(const QString& date, const QString& name, const QString& patronymic,
                    const QString& surname) {
    return QCoreApplication::translate("tormela::gui", "%1 %2 %3, %4")
        .arg(surname, name, patronymic, date)
        .simplified();
}

QString comparisonTitle(const QString& first, const QString& second) {
    return QCoreApplication::translate("tormela::gui", "Сравнение тормел: %1 и %2")
        .arg(first, second);
}

QString onlyFirstLegend(const QString& first, const QString& elements) {
    return QCoreApplication::translate("tormela::gui", "Синим — только у первого (%1): %2")
        .arg(first, elements);
}

QString onlySecondLegend(const QString& second, const QString& elements) {
    return QCoreApplication::translate("tormela::gui", "Оранжевым — только у второго (%1): %2")
        .arg(second, elements);
}

QString sharedLegend(const QString& elements) {
    return QCoreApplication::translate("tormela::gui", "Зелёным — у обоих: %1").arg(elements);
}

QString noElements() {
    return QCoreApplication::translate("tormela::gui", "нет");
}

} // namespace tormela::gui
