// The slips of the inputs in words: one line per slip of a box, as the window's marks, the
// register's questions and the renderer's warnings say them.
#pragma once

#include "core/input_slips.h"
#include "gui/person.h"

#include <QString>
#include <QStringList>

namespace tormela::gui {

// The lines for the slips of one input text; date gives the words of a day no month holds (the
// check's answer for it). Several lower-case letters, or several blanks inside a name, are one
// line; at most a dozen lines, then how many more.
QStringList slipLines(const QString& text, const std::vector<Slip>& slips,
                      const DateReading& date = {});

// The check of a person's four texts.
InputSlips checkPerson(const Person& person);
// Every slip of the person, each line naming its field: "имя: строчные буквы".
QStringList personSlipLines(const Person& person, const InputSlips& slips);

// The texts with every fixable slip fixed; the same texts when there is nothing to fix.
Person fixedPerson(const Person& person);

} // namespace tormela::gui
