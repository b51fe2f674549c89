// The user-visible texts of the drawing layer.
#include "gui/gui_texts.h"

#include "core/checked_int16.h"
#include "gui/text_conversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cerrno>

namespace tormela::gui {
// Turns message kinds, error codes, slips and digits into the sentences the user reads. The
// Russian literals are both the text shown when no translation is loaded and the keys of the
// translations, looked up in the context "tormela::gui", so rewording one parts it from its
// translation. Values enter through QString::arg: texts that belong together mostly go into one
// call, which fills their places in a single pass, while numbers are added by further calls that
// fill the lowest place left. Nearly all functions keep no state and look their text up at each
// call, so they may be called in any order. The longer texts are built from the shorter ones here,
// so a phrase such as the place of an input part is worded once.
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
    // Reached only by a value outside the cases above. The switch has no default label, so a
    // compiler that checks switches can point out an enumerator added without a text.
    return {};
}

// For a failure that comes with no std::exception to ask. The inner words are translated on their
// own and put into the same frame as in the overload below, so both messages read alike.
QString runTimeErrorMessage() {
    return QCoreApplication::translate("tormela::gui", "Ошибка выполнения: %1")
        .arg(QCoreApplication::translate("tormela::gui", "неизвестная ошибка"));
}

QString runTimeErrorMessage(const std::exception& error) {
    QString what;
    // The pointer form of dynamic_cast gives null for any other exception instead of throwing,
    // which leads to the else branch. An overflow is worded from its two factors: 300 and 200 give
    // "300 × 200", since their product 60000 is above 32767, the largest 16-bit value.
    if (const auto* overflow = dynamic_cast<const OverflowError*>(&error))
        what = QCoreApplication::translate("tormela::gui",
                                           "Переполнение: %1 × %2 не помещается в 16-битное целое")
                   .arg(overflow->First)
                   .arg(overflow->Second);
    else
        what = QString::fromUtf8(error.what());
    // The reason is put in last and by a single call, so a percent sign inside an exception's own
    // text is not taken for a place to fill.
    return QCoreApplication::translate("tormela::gui", "Ошибка выполнения: %1").arg(what);
}

// Path and reason go into one arg call. With two chained calls, a path such as "a%2b" would have
// the reason written into its middle. The separators are converted first, so the path is shown as
// the platform writes it.
QString writeFailureMessage(const QString& path, const QString& reason) {
    return QCoreApplication::translate("tormela::gui", "Не удалось записать файл «%1»: %2")
        .arg(visibleText(QDir::toNativeSeparators(path)), reason);
}

QString symbolicLinkRefusedReason() {
    return QCoreApplication::translate(
        "tormela::gui", "это символическая ссылка, запись через ссылки не выполняется");
}

QString folderInTheWayReason() {
    return QCoreApplication::translate("tormela::gui", "на этом месте стоит папка");
}

// Takes an errno value that the caller has already saved, since later library calls may change
// errno. The result is a clause without a capital or a full stop, ready to follow the colon in
// writeFailureMessage.
QString systemErrorReason(int errorNumber) {
    switch (errorNumber) {
    case ENOENT:
        return QCoreApplication::translate("tormela::gui", "нет такого файла или папки");
    // Both codes read as a refusal. makeFolder also passes EACCES when a folder could not be made
    // but errno stayed 0, so this text covers failures without a code of their own.
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("tormela::gui", "отказано в доступе");
    case ENOSPC:
        return QCoreApplication::translate("tormela::gui", "диск заполнен");
#ifdef EDQUOT
    // Not every platform defines EDQUOT, hence the preprocessor guard. It is kept apart from
    // ENOSPC because the disk itself may still have room when the user's quota is used up.
    case EDQUOT:
        return QCoreApplication::translate("tormela::gui",
                                           "диск заполнен: превышена дисковая квота");
#endif
    case EROFS:
        return QCoreApplication::translate("tormela::gui",
                                           "файловая система доступна только для чтения");
    // Shares its text with folderInTheWayReason, so the user reads the same words whether the
    // system reported the folder or a caller asks for that reason directly.
    case EISDIR:
        return folderInTheWayReason();
    case ENOTDIR:
        return QCoreApplication::translate("tormela::gui", "часть пути — не папка, а файл");
    case ENAMETOOLONG:
        return QCoreApplication::translate("tormela::gui", "слишком длинное имя");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("tormela::gui", "открыто слишком много файлов");
    case EIO:
        return QCoreApplication::translate("tormela::gui", "ошибка ввода-вывода");
    case EFBIG:
        return QCoreApplication::translate("tormela::gui", "файл слишком велик");
    }
    // Any code not listed gets the system's own description, so an unusual error still has a
    // reason, though its wording and language are not controlled here.
    return qt_error_string(errorNumber);
}

QString notRegularFileReason() {
    return QCoreApplication::translate(
        "tormela::gui",
        "на этом месте не обычный файл (канал, устройство или сокет); он оставлен как есть");
}

QString pngEncodingFailedReason() {
    return QCoreApplication::translate("tormela::gui", "не удалось закодировать PNG");
}

// The extension comes without its full stop and is shown in capitals: "pdf" is named as PDF.
QString notImageFormatReason(const QString& extension) {
    return QCoreApplication::translate("tormela::gui", "в формате %1 рисунок из точек не пишется")
        .arg(extension.toUpper());
}

QString loopText(int digit) {
    return QCoreApplication::translate("tormela::gui", "петля у %1").arg(digit);
}

// The digits are shown in the order given, without sorting: 2 and 7 give "штрих 2–7", 7 and 2 give
// "штрих 7–2". Chained calls are enough because a number never contains a place marker.
QString strokeText(int firstDigit, int secondDigit) {
    return QCoreApplication::translate("tormela::gui", "штрих %1–%2")
        .arg(firstDigit)
        .arg(secondDigit);
}

// Expects finished phrases, such as those of loopText and strokeText, and keeps their order. The
// elements "петля у 5" and "штрих 2–7" give "Тормела: кольца 1–9; петля у 5, штрих 2–7". An empty
// list has its own sentence, as the other pattern would end in a bare semicolon.
QString figureText(const QStringList& elements) {
    if (elements.isEmpty())
        return QCoreApplication::translate("tormela::gui", "Тормела: только кольца 1–9");
    return QCoreApplication::translate("tormela::gui", "Тормела: кольца 1–9; %1")
        .arg(elements.join(QStringLiteral(", ")));
}

QString emptyCanvasText() {
    return QCoreApplication::translate("tormela::gui", "Холст пуст");
}

// The comparison is case-sensitive, so the extension is expected in lower case and without a full
// stop. It appears twice in a picture's filter, in capitals for reading and unchanged in the mask:
// "png" gives "Рисунок PNG (*.png)".
QString formatFilter(const QString& extension) {
    if (extension == QLatin1String("pdf"))
        return QCoreApplication::translate("tormela::gui", "Страница PDF (*.pdf)");
    return QCoreApplication::translate("tormela::gui", "Рисунок %1 (*.%2)")
        .arg(extension.toUpper(), extension);
}

namespace {

// Kept in one place because figureTitle and figureTitleParts must give the same words. The places
// stand for name, patronymic, surname and date, in that order. A translation may move them, as
// both users go by number and not by position.
QString titlePattern() {
    return QCoreApplication::translate("tormela::gui", "Тормела: %1 %2 %3, %4");
}

// Shared by figureDetails and figureDetailsParts. Here %1 is the date and %5 the digit sequence,
// an order different from the title's, so the value lists of the two patterns cannot be exchanged.
QString detailsPattern() {
    return QCoreApplication::translate(
        "tormela::gui", "Дата рождения: %1\nИмя: %2\nОтчество: %3\nФамилия: %4\nЦифры: %5");
}

// A pattern's words and its values in order, as arg() would join them: each %1 to %9 is
// the value of that number, and what a value holds is never looked into.
QStringList partsOf(const QString& pattern, const QList<const QString*>& values) {
    // The result alternates between words and values, starting and ending with words, so values
    // stand at the odd indexes. The title pattern with its four places gives nine parts: "Тормела:
    // ", name, " ", patronymic, " ", surname, ", ", date and an empty end.
    QStringList parts;
    qsizetype from = 0;
    // Stopping one short of the end keeps the look at the next character in range. A percent sign
    // at the very end therefore stays ordinary text, and an empty pattern gives one empty part.
    for (qsizetype at = 0; at + 1 < pattern.size(); ++at) {
        // digitValue gives -1 for a character that is no digit, so the test for numbers below 1
        // rejects letters and zero alike. One digit is read, which limits a pattern to nine
        // values.
        const int number = pattern[at + 1].digitValue();
        // Skipping leaves the start of the pending words where it was, so a percent sign that
        // marks no value remains part of the text around it.
        if (pattern[at] != u'%' || number < 1 || number > values.size())
            continue;
        // The words are added even when empty, as between two adjoining places, because dropping
        // them would break the alternation of words and values. The value is copied, so the parts
        // do not depend on the pointers after the return.
        parts << pattern.sliced(from, at - from) << *values[number - 1];
        // In "Тормела: %1" the sign is at index 9, so the words are the 9 characters before it and
        // the next words start at 11. The extra step here and the loop's own move on to 11 as
        // well, past the digit.
        from = at + 2;
        ++at;
    }
    // The start is never beyond the pattern's size, so this is valid even when a place ends the
    // pattern. It then adds an empty part.
    parts << pattern.sliced(from);
    return parts;
}

} // namespace

// The parameters start with the date, but the pattern starts with the name, so the values are
// reordered here. All four go in at once, so a name typed as "%4" appears as typed and is not
// replaced by the date.
QString figureTitle(const QString& date, const QString& name, const QString& patronymic,
                    const QString& surname) {
    return titlePattern().arg(name, patronymic, surname, date);
}

QString figureDetails(const QString& date, const QString& name, const QString& patronymic,
                      const QString& surname, const QString& digitSequence) {
    return detailsPattern().arg(date, name, patronymic, surname, digitSequence);
}

// Joined without a separator, the parts give the text of figureTitle. The list must keep the order
// of the arg call there, because a value's position in it is its place number.
QStringList figureTitleParts(const QString& date, const QString& name, const QString& patronymic,
                             const QString& surname) {
    return partsOf(titlePattern(), {&name, &patronymic, &surname, &date});
}

// The same split for the details. The line breaks belong to the pattern's words, so a line break
// inside a value part can only have come from the input.
QStringList figureDetailsParts(const QString& date, const QString& name, const QString& patronymic,
                               const QString& surname, const QString& digitSequence) {
    return partsOf(detailsPattern(), {&date, &name, &patronymic, &surname, &digitSequence});
}

// The blanks on both sides are part of the text: suggestedFileName joins the people's names with
// it directly and adds none of its own.
QString fileNamePeopleJoiner() {
    return QCoreApplication::translate("tormela::gui", " и ");
}

QString pageNotPaintedReason() {
    return QCoreApplication::translate("tormela::gui", "страницу не удалось подготовить к печати");
}

QString pageDateCaptionLine(const QString& caption) {
    return QCoreApplication::translate("tormela::gui", "Тормела текущей Сущности: %1").arg(caption);
}

QString pageNamesCaptionLine(const QString& caption) {
    return QCoreApplication::translate("tormela::gui", ".. и Личности: %1").arg(caption);
}

QString reportTitle(const QString& date, const QString& name, const QString& patronymic,
                    const QString& surname) {
    return QCoreApplication::translate("tormela::gui", "Отчёт: %1 %2 %3, %4")
        .arg(name, patronymic, surname, date);
}

QString reportCutNote() {
    return QCoreApplication::translate(
        "tormela::gui", "Входные тексты длинные, поэтому списки ниже сокращены; полностью "
                        "расшифровка открывается в программе (Ctrl+Shift+E).");
}

QString reportNoteHeading() {
    return QCoreApplication::translate("tormela::gui", "Заметка из картотеки");
}

QString reportPageNumber(int page, int pages) {
    return QCoreApplication::translate("tormela::gui", "Страница %1 из %2").arg(page).arg(pages);
}

QString reportWithoutFigureReason() {
    return QCoreApplication::translate("tormela::gui",
                                       "рисунка нет: построение остановилось на дате");
}

QString explanationTitle(const QString& date, const QString& name, const QString& patronymic,
                         const QString& surname) {
    return QCoreApplication::translate("tormela::gui", "Расшифровка: %1 %2 %3, %4")
        .arg(name, patronymic, surname, date);
}

// The text is quoted exactly as passed in, so any shortening or marking of characters has to be
// done by the caller, for instance with cutText.
QString partHeading(InputPart part, const QString& text) {
    switch (part) {
    case InputPart::Date:
        return QCoreApplication::translate("tormela::gui", "Дата рождения «%1»").arg(text);
    case InputPart::FirstName:
        return QCoreApplication::translate("tormela::gui", "Имя «%1»").arg(text);
    case InputPart::Patronymic:
        return QCoreApplication::translate("tormela::gui", "Отчество «%1»").arg(text);
    case InputPart::Surname:
        return QCoreApplication::translate("tormela::gui", "Фамилия «%1»").arg(text);
    }
    return {};
}

// The lower-case short form of the part names, meant to stand inside or at the start of another
// phrase, as slipInPart uses it. partHeading has the capitalised form with the text itself.
QString partPlace(InputPart part) {
    switch (part) {
    case InputPart::Date:
        return QCoreApplication::translate("tormela::gui", "дата");
    case InputPart::FirstName:
        return QCoreApplication::translate("tormela::gui", "имя");
    case InputPart::Patronymic:
        return QCoreApplication::translate("tormela::gui", "отчество");
    case InputPart::Surname:
        return QCoreApplication::translate("tormela::gui", "фамилия");
    }
    return {};
}

QString blankCharacterName() {
    return QCoreApplication::translate("tormela::gui", "пробел");
}

// Writes the code in the usual Unicode notation, with at least four hexadecimal digits: 160
// becomes "a0", then "A0", then "00A0", giving "знак U+00A0". Padding never cuts, so a code above
// FFFF keeps all its digits, as in U+1F600.
QString characterCodeName(int code) {
    return QCoreApplication::translate("tormela::gui", "знак U+%1")
        .arg(QString::number(code, 16).toUpper().rightJustified(4, u'0'));
}

QString characterGaveLine(const QString& shown, const QString& units) {
    return QCoreApplication::translate("tormela::gui", "%1 → %2").arg(shown, units);
}

QString notANodeNote() {
    return QCoreApplication::translate("tormela::gui",
                                       "(не цифра от 1 до 9: узла нет, пары с ней не рисуют)");
}

// Says what became of one character. The counterpart is read for LowerCase and LatinLookAlike
// alone, where it is the letter that was needed, and the other roles ignore it.
QString characterRoleLine(CharacterRole role, const QString& shown, const QString& counterpart) {
    switch (role) {
    // A character that gave something has no reason to explain, so it comes back bare. The line
    // with its result is worded by characterGaveLine.
    case CharacterRole::Gave:
        return shown;
    case CharacterRole::DateSeparator:
        return QCoreApplication::translate("tormela::gui", "%1 → разделитель даты").arg(shown);
    case CharacterRole::DateCutOff:
        return QCoreApplication::translate(
                   "tormela::gui",
                   "%1 → ничего: от месяца берутся две последние цифры, от года четыре")
            .arg(shown);
    case CharacterRole::NameSeparator:
        return QCoreApplication::translate("tormela::gui", "%1 → разделитель групп").arg(shown);
    case CharacterRole::LowerCase:
        return QCoreApplication::translate("tormela::gui",
                                           "%1 → ничего: строчная буква, нужна заглавная «%2»")
            .arg(shown, counterpart);
    case CharacterRole::LatinLookAlike:
        return QCoreApplication::translate("tormela::gui",
                                           "%1 → ничего: латинская буква, похожая на русскую «%2»")
            .arg(shown, counterpart);
    case CharacterRole::OtherSign:
        return QCoreApplication::translate("tormela::gui",
                                           "%1 → ничего: этого знака нет в таблице букв")
            .arg(shown);
    case CharacterRole::NamesIncomplete:
        return QCoreApplication::translate("tormela::gui", "%1 → ничего: заполнены не все поля ФИО")
            .arg(shown);
    }
    // An unknown role still shows the character, so a line in a list does not turn up empty.
    return shown;
}

// Ends in a blank, so it can be set directly before a line.
QString gaveNothingMark() {
    return QCoreApplication::translate("tormela::gui", "⚠ ");
}

QString moreCharactersLine(qsizetype count) {
    return QCoreApplication::translate("tormela::gui", "… и ещё знаков: %1").arg(count);
}

QString digitSequenceHeading(qsizetype length) {
    return QCoreApplication::translate("tormela::gui", "Цифровой ряд, знаков: %1").arg(length);
}

QString pairsHeading() {
    return QCoreApplication::translate(
        "tormela::gui", "Пары соседних знаков (в скобках — пары, которые ничего не рисуют)");
}

QString elementsHeading() {
    return QCoreApplication::translate("tormela::gui", "Штрихи и петли");
}

QString onlyRingsLine() {
    return QCoreApplication::translate("tormela::gui",
                                       "Ни одна пара ничего не рисует: на рисунке только кольца");
}

// The places go in last because they may quote typed characters, and what the last call inserts is
// not searched again. The element is searched by the later calls, so it must hold no place marker.
// The phrases of loopText and strokeText hold only words and digits.
QString elementExplanationLine(const QString& element, qsizetype pairs, const QString& places) {
    return QCoreApplication::translate("tormela::gui", "%1 — пар: %2; %3")
        .arg(element)
        .arg(pairs)
        .arg(places);
}

QString placeInPart(const QString& part, const QString& characters) {
    return QCoreApplication::translate("tormela::gui", "%1 «%2»").arg(part, characters);
}

QString placeAcrossParts(const QString& first, const QString& second) {
    return QCoreApplication::translate("tormela::gui", "%1 и %2").arg(first, second);
}

QString repeatedPlace(const QString& place, qsizetype count) {
    return QCoreApplication::translate("tormela::gui", "%1 ×%2").arg(place).arg(count);
}

QString morePlaces(qsizetype count) {
    return QCoreApplication::translate("tormela::gui", "и ещё мест: %1").arg(count);
}

QString cutText(const QString& shown, qsizetype total) {
    return QCoreApplication::translate("tormela::gui", "%1… (всего %2)").arg(shown).arg(total);
}

// The surname comes first here, unlike in the titles, where the name does. Simplifying closes the
// gaps left by empty fields and turns line breaks inside a field into single blanks, so the label
// stays on one line. The comma before the date comes from the pattern and stays even when fields
// are empty.
QString personLabel(const QString& date, const QString& name, const QString& patronymic,
                    const QString& surname) {
    return QCoreApplication::translate("tormela::gui", "%1 %2 %3, %4")
        .arg(surname, name, patronymic, date)
        .simplified();
}

// visibleText gets the finished label and not each field, so line breaks and repeated blanks have
// already become single blanks before it runs.
QString shownPersonLabel(const Person& person) {
    return visibleText(personLabel(person.date, person.name, person.patronymic, person.surname));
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

namespace tormela::gui {

// Words a single slip with its details. The place is shown as an ordinal, so it counts from 1. The
// count only chooses between one blank and several, and kinds that use neither accept 0 for both.
// What shown and other hold depends on the kind.
QString slipLine(SlipKind kind, const QString& shown, const QString& other, qsizetype place,
                 qsizetype count) {
    switch (kind) {
    case SlipKind::LatinLookAlike:
        // The first call fills %1 and %2 together, then the number takes the lowest place left,
        // %3. A place of 3 reads "3-я буква".
        return QCoreApplication::translate("tormela::gui",
                                           "латинская %1 вместо русской %2 (%3-я буква)")
            .arg(shown, other)
            .arg(place);
    case SlipKind::LowerCase:
        return QCoreApplication::translate("tormela::gui", "строчная буква %1 (%2-я буква)")
            .arg(shown)
            .arg(place);
    case SlipKind::SplitLetter:
        // Names the letter in other, the one that was meant, and leaves shown unused.
        return QCoreApplication::translate("tormela::gui", "%1 набрана двумя знаками (%2-я буква)")
            .arg(other)
            .arg(place);
    case SlipKind::LeadingBlank:
        // A count of 1 or less takes the singular. No position is given, as the words already say
        // that the blanks are at the start.
        return count > 1 ? QCoreApplication::translate("tormela::gui", "пробелы в начале")
                         : QCoreApplication::translate("tormela::gui", "пробел в начале");
    case SlipKind::TrailingBlank:
        return count > 1 ? QCoreApplication::translate("tormela::gui", "пробелы в конце")
                         : QCoreApplication::translate("tormela::gui", "пробел в конце");
    case SlipKind::InnerBlank:
        return QCoreApplication::translate("tormela::gui", "пробел внутри (%1-я буква)").arg(place);
    case SlipKind::OnlyBlanks:
        return QCoreApplication::translate("tormela::gui", "только пробелы");
    case SlipKind::InvisibleSign:
        return QCoreApplication::translate("tormela::gui", "невидимый %1 (%2-я буква)")
            .arg(shown)
            .arg(place);
    case SlipKind::OtherSign:
        return QCoreApplication::translate("tormela::gui", "%1 не из таблицы букв (%2-я буква)")
            .arg(shown)
            .arg(place);
    case SlipKind::DateBlank:
        // Each wording has its own place for the position, so the number is filled in separately
        // in both branches.
        return count > 1 ? QCoreApplication::translate("tormela::gui", "лишние пробелы (%1-й знак)")
                               .arg(place)
                         : QCoreApplication::translate("tormela::gui", "лишний пробел (%1-й знак)")
                               .arg(place);
    case SlipKind::DateSeparator:
        return QCoreApplication::translate("tormela::gui", "%1 вместо точки (%2-й знак)")
            .arg(shown)
            .arg(place);
    case SlipKind::StraySeparator:
        return QCoreApplication::translate("tormela::gui", "лишний знак %1 (%2-й знак)")
            .arg(shown)
            .arg(place);
    case SlipKind::OneDigitDay:
        // Shows the day as typed and the form needed, for example "5" and "05". The month below
        // works the same way.
        return QCoreApplication::translate("tormela::gui", "день %1 из одной цифры — нужно %2")
            .arg(shown, other);
    case SlipKind::OneDigitMonth:
        return QCoreApplication::translate("tormela::gui", "месяц %1 из одной цифры — нужно %2")
            .arg(shown, other);
    case SlipKind::TwoDigitYear:
        // Asks a question and offers no corrected form, because two digits do not settle the
        // century: 85 may mean 1885 or 1985.
        return QCoreApplication::translate("tormela::gui", "год %1 из двух цифр — какой век?")
            .arg(shown);
    case SlipKind::YearLength:
        return QCoreApplication::translate("tormela::gui", "год %1 — нужны четыре цифры")
            .arg(shown);
    // Used when the day alone is wrong. A day that fails only in its month, such as 30 February,
    // is worded by noSuchDayLine.
    case SlipKind::NoSuchDay:
        return QCoreApplication::translate("tormela::gui", "день %1 — такого дня нет").arg(shown);
    case SlipKind::NoSuchMonth:
        return QCoreApplication::translate("tormela::gui", "месяц %1 — такого месяца нет")
            .arg(shown);
    case SlipKind::NoSuchYear:
        return QCoreApplication::translate("tormela::gui", "год %1 — такого года нет").arg(shown);
    case SlipKind::DateFormat:
        return QCoreApplication::translate("tormela::gui", "%1 — не в виде ДД.ММ.ГГГГ").arg(shown);
    }
    return shown;
}

// Names the slip as a whole, without the letter and position that slipLine gives. The text equals
// that of slipKindName for LowerCase, so both share one translation.
QString lowerCaseLettersLine() {
    return QCoreApplication::translate("tormela::gui", "строчные буквы");
}

QString innerBlanksLine() {
    return QCoreApplication::translate("tormela::gui", "пробелы внутри");
}

QString noSuchDayLine(const QString& day, int month, int year) {
    // The table holds untranslated source texts, and the macro only marks them for the translation
    // tools. That is why it can be static: the lookup happens at each call and follows the current
    // language. The names are in the genitive, as they follow a day number.
    static const char* const months[] = {
        QT_TRANSLATE_NOOP("tormela::gui", "января"),   QT_TRANSLATE_NOOP("tormela::gui", "февраля"),
        QT_TRANSLATE_NOOP("tormela::gui", "марта"),    QT_TRANSLATE_NOOP("tormela::gui", "апреля"),
        QT_TRANSLATE_NOOP("tormela::gui", "мая"),      QT_TRANSLATE_NOOP("tormela::gui", "июня"),
        QT_TRANSLATE_NOOP("tormela::gui", "июля"),     QT_TRANSLATE_NOOP("tormela::gui", "августа"),
        QT_TRANSLATE_NOOP("tormela::gui", "сентября"), QT_TRANSLATE_NOOP("tormela::gui", "октября"),
        QT_TRANSLATE_NOOP("tormela::gui", "ноября"),   QT_TRANSLATE_NOOP("tormela::gui", "декабря"),
    };
    // This check must come before the table is read, since the month less one is the index.
    // Without a valid month there is no name to show, so the line falls back to the day alone.
    if (month < 1 || month > 12)
        return slipLine(SlipKind::NoSuchDay, day, {}, 0, 0);
    const QString monthName = QCoreApplication::translate("tormela::gui", months[month - 1]);
    // A negative year means that none is given, and the line then ends with the month. Year 0
    // counts as given and is shown as 0000.
    if (year < 0)
        return QCoreApplication::translate("tormela::gui", "%1 %2 — такого дня нет")
            .arg(day, monthName);
    // The day is text and stays as typed, while the year is padded with zeros to four digits:
    // "30", 2 and 987 give "30 февраля 0987 года — такого дня нет".
    return QCoreApplication::translate("tormela::gui", "%1 %2 %3 года — такого дня нет")
        .arg(day, monthName)
        .arg(year, 4, 10, QLatin1Char('0'));
}

QString moreSlipsLine(qsizetype count) {
    return QCoreApplication::translate("tormela::gui", "… и ещё: %1").arg(count);
}

// Puts the part's short name before a finished line, as in "имя: строчные буквы". Both go in with
// one call, so typed characters quoted in the line are left alone.
QString slipInPart(InputPart part, const QString& line) {
    return QCoreApplication::translate("tormela::gui", "%1: %2").arg(partPlace(part), line);
}

// Names a whole kind of slip, mostly in the plural and without values, whereas slipLine describes
// one case. A new kind needs a text in both switches.
QString slipKindName(SlipKind kind) {
    switch (kind) {
    case SlipKind::LatinLookAlike:
        return QCoreApplication::translate("tormela::gui", "латинские буквы");
    case SlipKind::LowerCase:
        return QCoreApplication::translate("tormela::gui", "строчные буквы");
    case SlipKind::SplitLetter:
        return QCoreApplication::translate("tormela::gui", "Й или Ё из двух знаков");
    case SlipKind::LeadingBlank:
        return QCoreApplication::translate("tormela::gui", "пробелы в начале");
    case SlipKind::TrailingBlank:
        return QCoreApplication::translate("tormela::gui", "пробелы в конце");
    case SlipKind::InnerBlank:
        return QCoreApplication::translate("tormela::gui", "пробелы внутри");
    case SlipKind::OnlyBlanks:
        return QCoreApplication::translate("tormela::gui", "только пробелы");
    case SlipKind::InvisibleSign:
        return QCoreApplication::translate("tormela::gui", "невидимые знаки");
    case SlipKind::OtherSign:
        return QCoreApplication::translate("tormela::gui", "знаки не из таблицы букв");
    case SlipKind::DateBlank:
        return QCoreApplication::translate("tormela::gui", "пробелы в дате");
    case SlipKind::DateSeparator:
        return QCoreApplication::translate("tormela::gui", "разделители даты не точки");
    case SlipKind::StraySeparator:
        return QCoreApplication::translate("tormela::gui", "лишние разделители даты");
    case SlipKind::OneDigitDay:
        return QCoreApplication::translate("tormela::gui", "день из одной цифры");
    case SlipKind::OneDigitMonth:
        return QCoreApplication::translate("tormela::gui", "месяц из одной цифры");
    case SlipKind::TwoDigitYear:
        return QCoreApplication::translate("tormela::gui", "год из двух цифр");
    case SlipKind::YearLength:
        return QCoreApplication::translate("tormela::gui", "год не из четырёх цифр");
    case SlipKind::NoSuchDay:
        return QCoreApplication::translate("tormela::gui", "несуществующий день");
    case SlipKind::NoSuchMonth:
        return QCoreApplication::translate("tormela::gui", "несуществующий месяц");
    case SlipKind::NoSuchYear:
        return QCoreApplication::translate("tormela::gui", "год 0000");
    case SlipKind::DateFormat:
        return QCoreApplication::translate("tormela::gui", "дата не в виде ДД.ММ.ГГГГ");
    }
    // With no value passed in to fall back on, an unknown kind gives an empty text here, unlike in
    // slipLine, which returns what was typed.
    return {};
}

} // namespace tormela::gui
