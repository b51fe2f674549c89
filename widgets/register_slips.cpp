// What the register asks before it keeps people whose texts hold slips.
#include "widgets/register_slips.h"

#include "core/input_slips.h"
#include "gui/text_conversion.h"
#include "widgets/message_boxes.h"
#include "widgets/widget_texts.h"

#include <array>

namespace tormela::widgets {
namespace {

using Folded = std::array<std::u16string, 4>;

// Asks what to do with a person whose texts hold slips, and finds someone already kept who looks
// the same. Two people look alike when all four of their folded texts are equal, the date
// included, so both sides go through this one function.
Folded folded(const gui::Person& person) {
    return {LookAlikeFolded(gui::toU16String(person.date)),
            LookAlikeFolded(gui::toU16String(person.name)),
            LookAlikeFolded(gui::toU16String(person.patronymic)),
            LookAlikeFolded(gui::toU16String(person.surname))};
}

} // namespace

SlipsAnswer askAboutSlips(MessageBoxes& messageBoxes, QWidget* parent, const QString& question,
                          bool fixable) {
    QStringList buttons;
    if (fixable)
        buttons << texts::fixAndAddButton();
    buttons << texts::addAsTypedButton() << texts::cancelButton();
    const int chosen = messageBoxes.choose(parent, question, {}, buttons);
    // Cancel is the last button, so its place is size - 1. With a fix the places are 0 fix, 1 as
    // typed, 2 cancel; without one, 0 is as typed and 1 cancel. A negative result counts as
    // cancel.
    if (chosen < 0 || chosen >= buttons.size() - 1)
        return SlipsAnswer::Cancel;
    return fixable && chosen == 0 ? SlipsAnswer::Fix : SlipsAnswer::AsTyped;
}

std::optional<people::Entry> lookAlikeOf(const QList<people::Entry>& kept,
                                         const gui::Person& person) {
    // The same four texts are kept once already: adding them again only moves the time.
    for (const people::Entry& entry : kept)
        if (entry.person == person)
            return std::nullopt;
    const Folded wanted = folded(person);
    for (const people::Entry& entry : kept)
        if (folded(entry.person) == wanted)
            return entry;
    return std::nullopt;
}

} // namespace tormela::widgets
