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

QString pageNotPaintedReason() {
    return tr("страницу не удалось подготовить к печати");
}

QString pageDateCaptionLine(const QString& caption) {
    return tr("Тормела текущей Сущности: %1").arg(caption);
}

QString pageNamesCaptionLine(const QString& caption) {
    return tr(".. и Личности: %1").arg(caption);
}

QString explanationTitle(const QString& date, const QString& name, const QString& patronymic,
                         const QString& surname) {
    return tr("Расшифровка: %1 %2 %3, %4").arg(name, patronymic, surname, date);
}

QString partHeading(InputPart part, const QString& text) {
    switch (part) {
    case InputPart::Date:
        return tr("Дата рождения «%1»").arg(text);
    case InputPart::FirstName:
        return tr("Имя «%1»").arg(text);
    case InputPart::Patronymic:
        return tr("Отчество «%1»").arg(text);
    case InputPart::Surname:
        return tr("Фамилия «%1»").arg(text);
    }
    return {};
}

QString partPlace(InputPart part) {
    switch (part) {
    case InputPart::Date:
        return tr("дата");
    case InputPart::FirstName:
        return tr("имя");
    case InputPart::Patronymic:
        return tr("отчество");
    case InputPart::Surname:
        return tr("фамилия");
    }
    return {};
}

QString blankCharacterName() {
    return tr("пробел");
}

QString characterCodeName(int code) {
    return tr("знак U+%1").arg(QString::number(code, 16).toUpper().rightJustified(4, u'0'));
}

QString characterGaveLine(const QString& shown, const QString& units) {
    return tr("%1 → %2").arg(shown, units);
}

QString notANodeNote() {
    return tr("(не цифра от 1 до 9: узла нет, пары с ней не рисуют)");
}

QString characterRoleLine(CharacterRole role, const QString& shown, const QString& counterpart) {
    switch (role) {
    case CharacterRole::Gave:
        return shown;
    case CharacterRole::DateSeparator:
        return tr("%1 → разделитель даты").arg(shown);
    case CharacterRole::DateCutOff:
        return tr("%1 → ничего: от месяца берутся две последние цифры, от года четыре").arg(shown);
    case CharacterRole::NameSeparator:
        return tr("%1 → разделитель групп").arg(shown);
    case CharacterRole::LowerCase:
        return tr("%1 → ничего: строчная буква, нужна заглавная «%2»").arg(shown, counterpart);
    case CharacterRole::LatinLookAlike:
        return tr("%1 → ничего: латинская буква, похожая на русскую «%2»").arg(shown, counterpart);
    case CharacterRole::OtherSign:
        return tr("%1 → ничего: этого знака нет в таблице букв").arg(shown);
    case CharacterRole::NamesIncomplete:
        return tr("%1 → ничего: заполнены не все поля ФИО").arg(shown);
    }
    return shown;
}

QString gaveNothingMark() {
    return tr("⚠ ");
}

QString moreCharactersLine(qsizetype count) {
    return tr("… и ещё знаков: %1").arg(count);
}

QString digitSequenceHeading(qsizetype length) {
    return tr("Цифровой ряд (DigitSequence), знаков: %1").arg(length);
}

QString pairsHeading() {
    return tr("Пары соседних знаков (в скобках — пары, которые ничего не рисуют)");
}

QString elementsHeading() {
    return tr("Штрихи и петли");
}

QString onlyRingsLine() {
    return tr("Ни одна пара ничего не рисует: на рисунке только кольца");
}

QString elementExplanationLine(const QString& element, qsizetype pairs, const QString& places) {
    return tr("%1 — пар: %2; %3").arg(element).arg(pairs).arg(places);
}

QString placeInPart(const QString& part, const QString& characters) {
    return tr("%1 «%2»").arg(part, characters);
}

QString placeAcrossParts(const QString& first, const QString& second) {
    return tr("%1 и %2").arg(first, second);
}

QString repeatedPlace(const QString& place, qsizetype count) {
    return tr("%1 ×%2").arg(place).arg(count);
}

QString morePlaces(qsizetype count) {
    return tr("и ещё мест: %1").arg(count);
}

QString cutText(const QString& shown, qsizetype total) {
    return tr("%1… (всего %2)").arg(shown).arg(total);
}

} // namespace tormela::gui
