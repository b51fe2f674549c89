// The user-visible texts of the drawing layer, which the window and the renderer share.
// Every text passes through Qt's translation functions under the context "tormela::gui".
#pragma once

#include "core/build_command.h"
#include "core/explanation.h"
#include "core/input_slips.h"
#include "gui/person.h"

#include <QString>

#include <exception>

namespace tormela::gui {

// The words of a message the Build shows.
QString buildMessageText(BuildMessage message);

// A run-time error that stopped a command, in the user's words; an overflow names its values.
QString runTimeErrorMessage(const std::exception& error);
QString runTimeErrorMessage(); // for an error that carries no description

QString writeFailureMessage(const QString& path, const QString& reason);
QString symbolicLinkRefusedReason();
QString folderInTheWayReason();
QString notRegularFileReason();
QString pngEncodingFailedReason();
QString notImageFormatReason(const QString& extension); // SVG or PDF asked of an image

// Why a file operation failed, from the system's error number: our own words for the
// common causes, the system's text for the rest.
QString systemErrorReason(int errorNumber);

// The figure in words: one element, and the whole list.
QString loopText(int digit);
QString strokeText(int firstDigit, int secondDigit);
QString figureText(const QStringList& elements); // "only the rings" for an empty list
QString emptyCanvasText();

// A file dialog's filter for the format of this extension: "Рисунок PNG (*.png)".
QString formatFilter(const QString& extension);

// The title and description a saved figure carries.
QString figureTitle(const QString& date, const QString& name, const QString& patronymic,
                    const QString& surname);
QString figureDetails(const QString& date, const QString& name, const QString& patronymic,
                      const QString& surname, const QString& digitSequence);
// The same texts as their parts in order, the translation's words and the values between
// them, for a writer that takes a long name piece by piece rather than joined.
QStringList figureTitleParts(const QString& date, const QString& name, const QString& patronymic,
                             const QString& surname);
QStringList figureDetailsParts(const QString& date, const QString& name, const QString& patronymic,
                               const QString& surname, const QString& digitSequence);

// Between the people a suggested file name names: « и ».
QString fileNamePeopleJoiner();

// The printed page and the PDF file.
QString pageNotPaintedReason();
QString pageDateCaptionLine(const QString& caption);
QString pageNamesCaptionLine(const QString& caption);

// The report for a client.
QString reportTitle(const QString& date, const QString& name, const QString& patronymic,
                    const QString& surname);
QString reportCutNote();
QString reportNoteHeading();
QString reportPageNumber(int page, int pages);
QString reportWithoutFigureReason();

// The explanation of a figure.
QString explanationTitle(const QString& date, const QString& name, const QString& patronymic,
                         const QString& surname);
QString partHeading(InputPart part, const QString& text);
QString partPlace(InputPart part); // "дата", "имя", …
QString blankCharacterName();
QString characterCodeName(int code);
QString characterGaveLine(const QString& shown, const QString& units);
QString notANodeNote();
QString characterRoleLine(CharacterRole role, const QString& shown, const QString& counterpart);
QString gaveNothingMark();
QString moreCharactersLine(qsizetype count);
QString digitSequenceHeading(qsizetype length);
QString pairsHeading();
QString elementsHeading();
QString onlyRingsLine();
QString elementExplanationLine(const QString& element, qsizetype pairs, const QString& places);
QString placeInPart(const QString& part, const QString& characters);
QString placeAcrossParts(const QString& first, const QString& second);
QString repeatedPlace(const QString& place, qsizetype count);
QString morePlaces(qsizetype count);
QString cutText(const QString& shown, qsizetype total);

// Two figures laid over each other: who a person is, and the legend's three entries.
QString personLabel(const QString& date, const QString& name, const QString& patronymic,
                    const QString& surname);
// The same of a person, as a title, a menu line, a tooltip or a question shows it: the marks
// that reorder or hide text are shown by their code.
QString shownPersonLabel(const Person& person);
QString comparisonTitle(const QString& first, const QString& second);
QString onlyFirstLegend(const QString& first, const QString& elements);
QString onlySecondLegend(const QString& second, const QString& elements);
QString sharedLegend(const QString& elements);
QString noElements();

} // namespace tormela::gui

namespace tormela::gui {

// The slips of the inputs. place: the slip's first character, counted from 1 (0: none);
// count: how many characters it covers; shown and other: the characters or field it names.
QString slipLine(SlipKind kind, const QString& shown, const QString& other, qsizetype place,
                 qsizetype count);
QString lowerCaseLettersLine(); // several lower-case letters in one box
QString innerBlanksLine();      // several runs of blanks inside one name
QString noSuchDayLine(const QString& day, int month, int year); // year -1: not known
QString moreSlipsLine(qsizetype count);
QString slipInPart(InputPart part, const QString& line); // "имя: строчные буквы"
QString slipKindName(SlipKind kind); // for counts: "латинские буквы", …

} // namespace tormela::gui
