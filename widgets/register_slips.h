// What the register asks before it keeps people whose texts hold slips, and the kept person
// who looks the same as another once Latin look-alikes and case are folded.
#pragma once

#include "gui/person.h"
#include "people/person.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace tormela::widgets {

class MessageBoxes;

enum class SlipsAnswer { Fix, AsTyped, Cancel };

// Asks «Исправить и добавить», «Добавить как есть» or «Отмена» (without the first where
// nothing has a fix). question names the slips.
SlipsAnswer askAboutSlips(MessageBoxes& messageBoxes, QWidget* parent, const QString& question,
                          bool fixable);

// A kept person whose four texts read as the person's once look-alikes and case are folded,
// though they differ as typed; none where there is no such person, or where the very same
// four texts are kept.
std::optional<people::Entry> lookAlikeOf(const QList<people::Entry>& kept,
                                         const gui::Person& person);

} // namespace tormela::widgets
